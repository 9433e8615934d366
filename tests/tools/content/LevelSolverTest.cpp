// The levels of island 1: every committed level file parses, grows in size and
// special cards, and is proven winnable by a search that plays the engine's own
// round, with the deck its random source deals for the seed.
#include "GeneratedContent.h"

#include "levels/LevelDesigner.h"
#include "levels/LevelSolver.h"

#include "game_management/levels/LevelData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace content::levels;

namespace {

fs::path levelFile(uint32_t level) { return fs::path(VELKARO_SOURCE_DIR) / "content" / "levels" / levelPath(1, level); }

std::string readLevel(uint32_t level) {
    content::Bytes bytes = content::fixture::readFile(levelFile(level));
    return std::string(bytes.begin(), bytes.end());
}

int specialCards(const game::LevelData& data) {
    int count = 0;
    for (const auto& rule : data.generationRules()) {
        runtime::Json form = rule->toObject();
        if (form.value("ruleName", "") == "CardTypeMappingRule") count += int(form["data"].size());
        if (form.value("ruleName", "") == "CoinsCardRule") ++count;
    }
    return count;
}

class IslandOneLevel : public ::testing::TestWithParam<uint32_t> {};

}  // namespace

TEST_P(IslandOneLevel, IsWinnable) {
    const uint32_t level = GetParam();
    ASSERT_TRUE(fs::exists(levelFile(level))) << levelFile(level);
    std::string text = readLevel(level);
    Solution solution = solveLevel(text, 1, level, 1);
    ASSERT_TRUE(solution.won) << "level 1-" << level << (solution.exhausted ? ": search gave up" : ": cannot be won")
                              << " after " << solution.nodes << " positions";
    // The moves found clear the field when played again on a fresh round.
    EXPECT_TRUE(replayWins(text, 1, level, 1, solution.moves));
}

INSTANTIATE_TEST_SUITE_P(Levels, IslandOneLevel, ::testing::Range(1u, 19u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) { return "Level" + std::to_string(info.param); });

TEST(IslandOneLevels, GrowInSizeAndSpecialCardsAndMatchTheirPlan) {
    std::size_t previousCards = 0;
    int previousSpecials = 0;
    std::size_t largest = 0;
    int mostSpecials = 0;
    for (const LevelPlan& plan : islandOnePlans()) {
        game::LevelData data = game::LevelData::fromText(readLevel(plan.level));
        EXPECT_TRUE(data.warnings().empty()) << "level 1-" << plan.level;
        EXPECT_EQ(data.deckCardsCount(), plan.deckCards) << "level 1-" << plan.level;
        // Field and deck come from one pack, so the deck is never reshuffled mid-round.
        EXPECT_LE(data.cards().size() + data.deckCardsCount(), 52u) << "level 1-" << plan.level;
        largest = std::max(largest, data.cards().size());
        mostSpecials = std::max(mostSpecials, specialCards(data));
        if (plan.level > 1) {
            // Never much smaller or plainer than the level before.
            EXPECT_GE(data.cards().size() + 12, previousCards) << "level 1-" << plan.level;
            EXPECT_GE(specialCards(data) + 3, previousSpecials) << "level 1-" << plan.level;
        }
        previousCards = data.cards().size();
        previousSpecials = specialCards(data);
        if (plan.locked > 0) {
            EXPECT_FALSE(data.keyCardPositionInDeck().empty()) << "locked cards need the key card";
        }
    }
    game::LevelData first = game::LevelData::fromText(readLevel(1));
    EXPECT_EQ(specialCards(first), 0);
    EXPECT_GT(largest, first.cards().size() * 4);
    EXPECT_GE(mostSpecials, 4);
}

TEST(LevelDesigner, LayoutCoversEachCardByTheTwoBelowIt) {
    runtime::Json level = makeLevel(LevelPlan{1, {3, 4}, 20});
    ASSERT_EQ(level["cards"].size(), 28u);
    ASSERT_EQ(level["layers"].size(), 4u);
    EXPECT_EQ(level["layers"][0].size(), 3u);
    EXPECT_EQ(level["layers"][3].size(), 10u);
    std::set<uint32_t> bottom;
    for (const auto& id : level["layers"][3]) bottom.insert(id.get<uint32_t>());
    for (const auto& card : level["cards"]) {
        bool isBottom = bottom.count(card["id"].get<uint32_t>()) > 0;
        EXPECT_EQ(card.contains("locked_by"), !isBottom) << card.dump();
        if (!isBottom) {
            EXPECT_EQ(card["locked_by"].size(), 2u) << card.dump();
        }
    }
}

TEST(LevelSolver, FindsNoWinWhenNoCardLeadsToAnotherAndRejectsMovesNotOffered) {
    // Six cards of ranks 7 and 2 and a deck of one open card: no field card is a
    // neighbour of another, so at most one card can be played.
    runtime::Json level = makeLevel(LevelPlan{1, {1, 3}, 1});
    runtime::Json values = runtime::Json::array();
    int i = 0;
    for (const auto& card : level["cards"]) values.push_back({{"card_id", card["id"]}, {"value", i++ < 4 ? 7 : 2}});
    level["generation_rules"] = runtime::Json::array({{{"ruleName", "CardValueMappingRule"}, {"data", values}}});
    for (uint64_t seed : {1, 2, 3}) {
        Solution none = solveLevel(level.dump(), 1, 1, seed);
        EXPECT_FALSE(none.won) << seed;
        EXPECT_FALSE(none.exhausted) << seed;
    }
    // A covered card is not a move.
    EXPECT_FALSE(replayWins(level.dump(), 1, 1, 1, {Move{Move::Kind::PlayCard, 1}}));
}
