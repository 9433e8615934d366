/*
 * Feeds level files, good and bad, to LevelData and checks the values, warnings or errors that
 * come out. Faults fall into two groups: some make the file unusable and throw a LevelFileError
 * whose key() names the place, others are mended and leave a text in warnings(). Tests start from
 * a ready Json value or from raw text through fromText, and several write the level back with
 * toObject to compare both directions. A short test of LevelId sits among them.
 */
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

#include "game_management/levels/LevelData.h"
#include "model/LevelId.h"

using namespace game;
using runtime::Json;

namespace {
// Matches on part of a warning, so a test needs to quote only the telling words, and further
// warnings do no harm.
bool hasWarning(const LevelData& level, const std::string& text) {
    for (const auto& w : level.warnings())
        if (w.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(LevelFile, DefaultsOfAnEmptyFile) {
    LevelData level(Json::object());
    EXPECT_EQ(level.time(), 60u);  // milliseconds: the default comes after the multiplication
    EXPECT_EQ(level.price(), 100u);
    EXPECT_EQ(level.maxScore(), 1000u);
    EXPECT_FALSE(level.isHard());
    EXPECT_EQ(level.deckCardsCount(), 1u);
    EXPECT_EQ(level.goodGameBonus(), 1);
    EXPECT_EQ(level.cardsPriceOnFinish(), 1u);
    EXPECT_EQ(level.smBonus(), 1);
    EXPECT_TRUE(level.cards().empty());
    // A file without layers still gets one, and it is empty; the list itself is not.
    EXPECT_EQ(level.layers(), (Layers{{}}));
    EXPECT_EQ(level.availableBoosters(), (std::vector<std::string>{"HunterVictimCardRemover", "SealedCardRemover", "TimerCardRemover"}));
    EXPECT_EQ(level.bonusCardsData(), LevelData::defaultBonusCardsData());
    EXPECT_TRUE(level.keyCardPositionInDeck().empty());
    EXPECT_TRUE(level.warnings().empty());
    const Json written = level.toObject();
    // Written back in seconds: 60 ms / 1000 = 0.06.
    EXPECT_DOUBLE_EQ(written["time_ss"].get<double>(), 0.06);
    EXPECT_EQ(written["key_card_position"], "");
}

TEST(LevelFile, ValuesAsTheParserReadsThem) {
    LevelData level(Json::parse(R"({"time_ss": 180.5, "price": 0, "max_score": 4200.9, "is_hard": true,
        "deck_cards_count": 24, "sm_bonus": 2728, "good_game_bonus": 300, "boosters": ["SealedCardRemover", "MagicEye", "StreakDoubler"],
        "key_card_position": "3-7", "cards": [{"id": 1, "x": 10.7, "y": -3.2, "rotate": 15}, {"id": 2, "locked_by": [1]}],
        "layers": [[2], [1]]})"));
    // Fractions of a second survive, because the multiplication comes before the cut to whole
    // numbers: 180.5 * 1000 = 180500.
    EXPECT_EQ(level.time(), 180500u);
    // A price of 0 counts as not given and falls back to the default of 100.
    EXPECT_EQ(level.price(), 100u);
    EXPECT_EQ(level.maxScore(), 4200u);
    EXPECT_TRUE(level.isHard());
    EXPECT_EQ(level.deckCardsCount(), 24u);
    EXPECT_EQ(level.smBonus(), 2728);
    // The order is not that of the file: SealedCardRemover is listed first there and comes out
    // last.
    EXPECT_EQ(level.availableBoosters(), (std::vector<std::string>{"MagicEye", "StreakDoubler", "SealedCardRemover"}));
    EXPECT_EQ(level.keyCardPositionInDeck(), (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(level.toObject()["key_card_position"], "3-7");
    ASSERT_EQ(level.cards().size(), 2u);
    // Coordinates are cut towards zero, not rounded down: 10.7 gives 10, and -3.2 gives -3 where a
    // floor would give -4.
    EXPECT_EQ(level.cards()[0]->x(), 10);
    EXPECT_EQ(level.cards()[0]->y(), -3);
    EXPECT_FALSE(level.cards()[0]->isLocked());
    EXPECT_TRUE(level.cards()[1]->isLockedBy(1));
    // The index follows the "cards" list. The layers name card 2 first, so counting by layers
    // would give 0.
    EXPECT_EQ(level.getCardIndexById(2), 1);
    EXPECT_EQ(level.getCardIndexById(99), -1);
    EXPECT_EQ(level.getCardById(99), nullptr);
    // Written back and parsed again, the level is the same.
    EXPECT_EQ(level.clone().toObject(), level.toObject());
    // An empty list means no boosters, while a missing key brings in the three defaults.
    EXPECT_TRUE(LevelData(Json::parse(R"({"boosters": []})")).availableBoosters().empty());
}

TEST(LevelFile, BadInputs) {
    // Files the round cannot use: the error names the key.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"[1, 2]", "(file)"},
        {"not json", "(file)"},
        {R"({"cards": {"id": 1}})", "cards"},
        {R"({"cards": [5]})", "cards[0]"},
        {R"({"cards": [{"x": 1}]})", "cards[0].id"},
        {R"({"cards": [{"id": "1"}]})", "cards[0].id"},
        {R"({"cards": [{"id": 1, "locked_by": 2}]})", "cards[0].locked_by"},
        {R"({"cards": [{"id": 1, "x": "left"}]})", "cards[0].x"},
        {R"({"price": "100"})", "price"},
        {R"({"time_ss": [1]})", "time_ss"},
        {R"({"layers": [1, 2]})", "layers[0]"},
        {R"({"layers": 3})", "layers"},
        {R"({"generation_rules": {}})", "generation_rules"},
        {R"({"bonus_cards": 0.5})", "bonus_cards"},
        {R"({"boosters": "MagicEye"})", "boosters"},
        {R"({"is_hard": "yes"})", "is_hard"},
    };
    // A wrong JSON type is refused and not converted: the id "1" in quotes fails although it reads
    // as a number. The key is a path such as cards[0].id, or (file) when the text is not JSON or
    // its top level is not an object.
    for (const auto& [text, key] : refused) {
        try {
            LevelData::fromText(text);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const LevelFileError& e) {
            EXPECT_EQ(e.key(), key) << text << ": " << e.what();
        }
    }
    // Faults that are mended: the level is used, with a warning.
    struct Mended { std::string text, warning; };
    // Here the type is mostly right and the value is not: a price of -50 is mended, where the
    // string "100" was refused above. In key_card_position, "7-3" draws a warning because the
    // range runs backwards, and numbers past 2147483647 are reported too.
    const std::vector<Mended> mended{
        {R"({"cards": [{"id": 1}, {"id": 1}]})", "cards[1].id: duplicate id 1"},
        {R"({"layers": [[1], [2, "x"]]})", "layers[1]: dropped \"x\""},
        {R"({"generation_rules": [{"ruleName": "CardRangesRule", "data": [{"layers": [0]}, {"layers": [0, -1]}]}]})",
         "CardRangesRule.data[1].layers: dropped -1"},
        {R"({"generation_rules": [{"ruleName": "CardRangesRule", "data": [{"layers": [0], "card_ranges": [{"card_values": ["q"]}]}]}]})",
         "CardRangesRule.data[0].card_values: dropped \"q\""},
        {R"({"cards": [{"id": -4}]})", "not a valid id"},
        {R"({"cards": [{"id": 1, "locked_by": [9]}]})", "names no other card"},
        {R"({"cards": [{"id": 1, "locked_by": [1]}]})", "names no other card"},
        {R"({"cards": [{"id": 1, "locked_by": [-2]}]})", "locked_by: dropped"},
        {R"({"price": -50})", "price: negative"},
        {R"({"deck_cards_count": -3})", "deck_cards_count: negative"},
        {R"({"key_card_position": "7-3"})", "key_card_position"},
        {R"({"key_card_position": "a-b"})", "key_card_position"},
        {R"({"key_card_position": "1-2-3"})", "key_card_position"},
        {R"({"key_card_position": 5})", "key_card_position"},
        {R"({"key_card_position": "99999999999999999999"})", "past 2147483647"},
        {R"({"key_card_position": "3-99999999999999999999"})", "past 2147483647"},
        {R"({"generation_rules": [{"ruleName": "NoSuchRule"}]})", "unknown ruleName"},
        {R"({"generation_rules": [{"ruleName": "RandomFillRule"}]})", "unknown ruleName"},
        {R"({"generation_rules": [{"ruleName": "CoinsCardRule", "data": {"probability": 1, "layers": [4]}}]})", "skipped layer 4"},
        {R"({"generation_rules": [{"ruleName": "CardValueMappingRule", "data": [{"card_id": 1, "value": 14}]}]})", "value 1 to 13"},
        {R"({"generation_rules": [{"ruleName": "CardTypeMappingRule", "data": [{"card_id": 1, "type": "GhostCard"}]}]})", "known type"},
        {R"({"generation_rules": [{"ruleName": "CardRangesRule", "data": [{"card_ranges": []}]}]})", "needs a \"layers\" list"},
        {R"({"boosters": ["MagicEye", 3]})", "boosters: dropped"},
    };
    for (const auto& row : mended) {
        LevelData level = LevelData::fromText(row.text);
        EXPECT_TRUE(hasWarning(level, row.warning)) << row.text;
    }
    LevelData dup = LevelData::fromText(R"({"cards": [{"id": 1, "x": 1}, {"id": 1, "x": 2}, {"id": 2, "locked_by": [1, 9]}]})");
    ASSERT_EQ(dup.cards().size(), 2u);
    // The first card with an id wins: x is 1, not 2, and the second entry is gone.
    EXPECT_EQ(dup.cards()[0]->x(), 1);
    // Cover 9 names no card in the level and is removed, while the valid cover beside it stays.
    EXPECT_EQ(dup.cards()[1]->lockedBy(), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(LevelData::fromText(R"({"key_card_position": "4"})").keyCardPositionInDeck() == std::vector<std::string>{"4"});
    // An unknown rule is left out on its own; the level still loads.
    EXPECT_TRUE(LevelData::fromText(R"({"generation_rules": [{"ruleName": "NoSuchRule"}]})").generationRules().empty());
}

TEST(LevelFile, FixtureFilesParseWithoutWarnings) {
    for (const char* name : {"small.json", "card_kinds.json"}) {
        std::ifstream in(std::string(VELKARO_TEST_DATA) + "/levels/" + name);
        // Stops at a file that did not open, so the failure names it and does not show up later as
        // a parse error on empty text.
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        LevelData level = LevelData::fromText(text.str());
        EXPECT_TRUE(level.warnings().empty()) << name << ": " << (level.warnings().empty() ? "" : level.warnings()[0]);
        EXPECT_FALSE(level.cards().empty());
    }
}

TEST(LevelIdentity, ObjectFormAndEquality) {
    EXPECT_EQ(LevelId(1, 5).toObject(), (Json{{"island", 1}, {"level", 5}}));
    // The "expert" key is written when the flag is set; the line above shows it absent otherwise.
    EXPECT_EQ(LevelId(1, 5, true).toObject()["expert"], true);
    // The flag is part of the identity, so the same island and level with and without it are two
    // different levels.
    EXPECT_FALSE(LevelId(1, 5, true).isEqualTo(LevelId(1, 5)));
    EXPECT_TRUE(LevelId(2, 3).isEqualTo(LevelId(2, 3)));
}

// Outside files nested beyond the bound are refused while they are read,
// before a copy or a walk of the tree could exhaust the stack.
TEST(LevelFile, DeepNestingIsRefusedWhereverItSits) {
    // The brackets balance, which makes this valid JSON apart from its depth.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The first three texts put the nesting under different keys. The last is flat, but 1e999 is
    // beyond the range of a double, and it has to be refused in the same way.
    for (const std::string& text : {R"({"generation_rules": [{"ruleName": "X", "data": )" + deep + "}]}",
                                    R"({"bonus_cards": )" + deep + "}", R"({"layers": [)" + deep + "]}",
                                    std::string(R"({"cards": [{"id": 1, "x": 1e999}]})")}) {
        try {
            LevelData::fromText(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 40);
        } catch (const LevelFileError& e) {
            // The key is (file) and not, say, bonus_cards, which shows that the refusal comes
            // before the separate keys are looked at.
            EXPECT_EQ(e.key(), "(file)") << e.what();
        }
    }
}

TEST(LevelFile, FieldCardsAndTheirCoversAreCapped) {
    auto warned = [](const LevelData& level, const std::string& what) {
        for (const auto& w : level.warnings())
            if (w.find(what) != std::string::npos) return true;
        return false;
    };
    runtime::Json file = {{"cards", runtime::Json::array()}};
    for (int id = 1; id <= 16000; ++id) file["cards"].push_back({{"id", id}, {"x", id % 700}, {"y", 0}});
    runtime::Json covers = runtime::Json::array();
    // Gives the first card 4999 covers, all of them ids that exist in the file, so the cap and not
    // a missing card is what cuts the list.
    for (int id = 2; id <= 5000; ++id) covers.push_back(id);
    file["cards"][0]["locked_by"] = covers;
    const LevelData level = LevelData::fromText(file.dump());
    // An ASSERT, because back() and front() below need a list that is not empty.
    ASSERT_EQ(level.cards().size(), LevelData::MAX_FIELD_CARDS);
    // Ids rise with the index, so a last id equal to the cap shows that the first 1000 cards were
    // kept, in order.
    EXPECT_EQ(level.cards().back()->id(), LevelData::MAX_FIELD_CARDS);
    // The count is of what was cut: 16000 - 1000 = 15000.
    EXPECT_TRUE(warned(level, "more than 1000 cards, the 15000 from cards[1000] on are dropped"));
    EXPECT_TRUE(warned(level, "cards[0].locked_by: more than 1000 covers"));
    EXPECT_LE(level.cards().front()->lockedBy().size(), LevelData::MAX_FIELD_CARDS);
}
