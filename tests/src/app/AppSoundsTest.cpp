#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/AppSounds.h"
#include "game_view/FieldSounds.h"

using game::AppSounds;
using game::RandomUtils;

namespace {
// A source that answers a fixed sequence of [0,1) values.
struct FixedRandom : runtime::IRandomSource {
    std::vector<uint32_t> words;
    std::size_t at = 0;
    uint32_t nextU32() override { return words[at++ % words.size()]; }
    static uint32_t of(double fraction) { return uint32_t(fraction * 4294967296.0); }
};
}  // namespace

TEST(AppSounds, CatalogueOrderFamiliesAndClamps) {
    const auto& list = AppSounds::LIST();
    EXPECT_EQ(list.front(), "game_theme_1_mp3");
    EXPECT_EQ(list.back(), "card_falling_cards_3_mp3");
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << "no duplicates";
    auto at = [&](const std::string& n) { return std::find(list.begin(), list.end(), n) - list.begin(); };
    EXPECT_EQ(at("get_card_1_mp3") + 14, at("get_card_15_mp3"));
    EXPECT_LT(at("loose_mp3"), at("get_card_1_mp3"));
    EXPECT_EQ(AppSounds::family(AppSounds::LAST_CARD_SFX_FORMAT).size(), 10u);
    EXPECT_TRUE(AppSounds::family("nope_{0}").empty());

    EXPECT_EQ(AppSounds::getCardSound(20), "get_card_15_mp3");
    EXPECT_EQ(AppSounds::getCardSound(4), "get_card_4_mp3");
    EXPECT_EQ(AppSounds::getStarSound(3), "level_star_3_mp3");
    EXPECT_EQ(AppSounds::getLastCardSound(11), "last_card_10_mp3");
}

TEST(AppSounds, RandomSoundRoundsHalfUpOverTheFamily) {
    FixedRandom r;
    // Three members: [0, .25) -> 1, [.25, .75) -> 2, [.75, 1) -> 3.
    const std::pair<double, const char*> table[] = {
        {0.0, "level_star_1_mp3"}, {0.24, "level_star_1_mp3"}, {0.25, "level_star_2_mp3"},
        {0.74, "level_star_2_mp3"}, {0.75, "level_star_3_mp3"}, {0.999, "level_star_3_mp3"}};
    for (auto [fraction, expected] : table) {
        r.words = {FixedRandom::of(fraction)};
        EXPECT_EQ(AppSounds::getRandomSound(AppSounds::LEVEL_STAR_SFX_FORMAT, r), expected) << fraction;
    }
    EXPECT_FALSE(AppSounds::getRandomSound("unknown", r).has_value());
}

TEST(RandomUtils, WeightedPick) {
    struct Item {
        const char* name;
        double weight;
    };
    std::vector<Item> items{{"zero", 0}, {"five", 5}};
    auto weight = [](const Item& i) { return i.weight; };
    FixedRandom r;
    r.words = {0};
    EXPECT_STREQ(RandomUtils::getRandomItemWithWeight(items, weight, r)->name, "zero");
    r.words = {1};
    EXPECT_STREQ(RandomUtils::getRandomItemWithWeight(items, weight, r)->name, "five");

    std::vector<Item> spread{{"a", 1}, {"b", 3}};
    std::map<std::string, int> counts;
    runtime::SeededRandom seeded(5);
    for (int i = 0; i < 4000; ++i) ++counts[RandomUtils::getRandomItemWithWeight(spread, weight, seeded)->name];
    EXPECT_NEAR(counts["b"] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(RandomUtils::getRandomItemWithWeight(std::vector<Item>{}, weight, seeded), nullptr);
}

// Every effect of the level screen is in the catalogue, so the application
// loads it; a name there that the catalogue lacks would play nothing.
TEST(AppSounds, CatalogueHoldsEveryLevelScreenEffect) {
    const auto& list = AppSounds::LIST();
    for (const std::string& name : game::FieldSounds::all())
        EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
    EXPECT_EQ(game::FieldSounds::getCardSound(0), "get_card_1_mp3") << "a pair's first card has no streak below it";
    EXPECT_EQ(game::FieldSounds::getCardSound(16), AppSounds::getCardSound(16));
    // The three falling sounds at 1/4, 1/2 and 1/4, as the catalogue's own pick.
    for (double u : {0.0, 0.24, 0.26, 0.74, 0.76, 0.99}) {
        FixedRandom r;
        r.words = {FixedRandom::of(u)};
        EXPECT_EQ(game::FieldSounds::fallingSound(u), *AppSounds::getRandomSound(AppSounds::CARD_FALLING, r)) << u;
    }
}
