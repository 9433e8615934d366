/*
 * Deals small levels, most of them written as inline JSON, and checks what each rule leaves in the
 * slots. Many tests go through deal(), which parses a level, seeds a random source, builds a deck
 * on it and passes both to GenerateRulesApplier; others drive a deck, a rule or a range component
 * by hand. The deck carries state from one step to the next: what one draw takes or gives back
 * decides what a later draw can find. Seeds are fixed, so a failing run repeats.
 */
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

#include <set>

#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/levels/LevelData.h"

using namespace game;
using runtime::Json;

namespace {

// Bare cards with ids from 1, so index i holds id i + 1. They have no suit or value until a rule
// swaps them for a UsualCard.
CardList slots(uint32_t count) {
    CardList cards;
    for (uint32_t id = 1; id <= count; ++id) cards.push_back(std::make_shared<Card>(id, 0, 0, 0, std::vector<uint32_t>{}));
    return cards;
}

// Cards come back in the order of the file's "cards" list, and the tests index the result on that
// basis.
CardList deal(const std::string& levelText, uint64_t seed = 1) {
    LevelData level = LevelData::fromText(levelText);
    runtime::SeededRandom random(seed);
    CardsDeck deck(random);
    return GenerateRulesApplier::applyRules(deck, level.cards(), level.layers(), level.generationRules());
}

// Needs a UsualCard or a type derived from it, such as the LockedCard read in TypeMappingKinds.
// For another kind the cast yields null, so check the kind first if it is in doubt.
uint32_t valueOf(const CardPtr& card) { return std::dynamic_pointer_cast<UsualCard>(card)->value(); }

}  // namespace

TEST(CardsDeckSource, PackOrderRefillAndGivingBack) {
    runtime::SeededRandom random(3);
    CardsDeck deck(random);
    ASSERT_EQ(deck.size(), 52u);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    SuitValue last{};
    for (int i = 0; i < 52; ++i) {
        last = deck.nextCard();
        seen.insert({last.suit, last.value});
    }
    EXPECT_EQ(seen.size(), 52u);  // the whole pack, each card once
    EXPECT_EQ(deck.size(), 52u);  // and a fresh pack behind it
    deck.moveCardBack(3, 7);
    EXPECT_EQ(deck.nextCard(), (SuitValue{3, 7}));
    // One ten goes here and three in the loop, 1 + 3 = 4, so the fifth request comes back empty. A
    // search by value therefore does not open a fresh pack, while nextCard does.
    auto ten = deck.nextCardWithValueIn({10});
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->value, 10u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(deck.nextCardWithValue(10));
    EXPECT_FALSE(deck.nextCardWithValue(10));  // all four tens are out
}

TEST(DealRules, RandomFillUsesThePackThenAFreshOne) {
    runtime::SeededRandom random(5);
    CardsDeck deck(random);
    // One slot more than a pack holds: the last can be filled only if the deck refills itself. The
    // rule list is empty, so the filling has to happen without being asked for.
    CardList cards = slots(53);
    GenerateRulesApplier::applyRules(deck, cards, {{}}, {});
    std::set<std::pair<uint32_t, uint32_t>> first;
    for (int i = 0; i < 52; ++i) {
        // The kind is checked before the cast because static_pointer_cast does no check at run
        // time.
        ASSERT_EQ(cards[i]->kind(), CardKind::UsualCard);
        auto u = std::static_pointer_cast<UsualCard>(cards[i]);
        first.insert({u->suit(), u->value()});
    }
    EXPECT_EQ(first.size(), 52u);
    EXPECT_EQ(cards[52]->kind(), CardKind::UsualCard);
}

TEST(DealRules, ValueMappingLaterEntryWins) {
    auto cards = deal(R"({"cards": [{"id": 5}, {"id": 6}], "generation_rules": [{"ruleName": "CardValueMappingRule",
        "data": [{"card_id": 5, "value": 3}, {"card_id": 5, "value": 9}, {"card_id": 6, "value": 0}]}]})");
    EXPECT_EQ(valueOf(cards[0]), 9u);
    CardValueMappingRule rule;
    rule.addMapping(4, 2);
    // Zero overwrites like any other value: card 4 maps to 2, then to 0, and reads back as 0.
    rule.addMapping(4, 0);
    EXPECT_EQ(rule.valueForCard(4), 0u);
}

TEST(DealRules, RangesPerLayerAndDefault) {
    // Layer 1 always gets 1-3; layer 2 falls to the default: 12 or 13 only (eight in the pack).
    std::string level = R"({"cards": [)";
    // The std::string wrapper is needed: without it the comma and the literal would be two char
    // pointers, which cannot be added.
    for (int id = 1; id <= 16; ++id) level += (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + "}";
    // Rules count layers from 1, so "layers": [1] means the first list, ids 1 to 8, found at
    // indexes 0 to 7 below.
    level += R"(], "layers": [[1,2,3,4,5,6,7,8], [9,10,11,12,13,14,15,16]], "generation_rules": [{"ruleName": "CardRangesRule", "data": [
        {"layers": [1], "card_ranges": [{"card_values": [1, 2, 3], "probability": 1}]},
        {"layers": [], "card_ranges": [{"card_values": [12, 13], "probability": 1}]}]}]})";
    auto cards = deal(level);
    for (int i = 0; i < 8; ++i) EXPECT_LE(valueOf(cards[i]), 3u);
    // Two values in four suits make exactly the eight cards these slots need, so one 12 or 13
    // spent elsewhere would leave a slot short.
    for (int i = 8; i < 16; ++i) EXPECT_GE(valueOf(cards[i]), 12u);
}

TEST(DealRules, RangeSelectionWalksProbabilities) {
    runtime::SeededRandom random(9);
    CardRangeRuleComponent half({}, {{{1, 2, 3}, 0.5}});
    int low = 0;
    for (int i = 0; i < 2000; ++i) {
        auto set = half.selectValues(random);
        if (set == std::vector<uint32_t>{1, 2, 3}) ++low;
        else EXPECT_EQ(set, (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    }
    // With 2000 draws at 0.5 the standard deviation is about 22, so 120 leaves more than five of
    // them on either side. Keep that margin if the number of draws changes.
    EXPECT_NEAR(low, 1000, 120);
    // Every value named, chances summing to 0.6: the rest of the time nothing is left.
    CardRangeRuleComponent all({}, {{{1, 2, 3, 4, 5, 6}, 0.3}, {{7, 8, 9, 10, 11, 12, 13}, 0.3}});
    int none = 0;
    for (int i = 0; i < 2000; ++i) none += all.selectValues(random).empty();
    // The chance left over is 1 - 0.6 = 0.4, and 0.4 * 2000 = 800 empty sets.
    EXPECT_NEAR(none, 800, 120);
    // With no ranges given, nothing is ruled out and all 13 values stay open.
    EXPECT_EQ(CardRangeRuleComponent().selectValues(random).size(), 13u);
}

TEST(DealRules, TypeMappingKinds) {
    auto cards = deal(R"({"cards": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}, {"id": 6}, {"id": 7}],
        "generation_rules": [{"ruleName": "CardTypeMappingRule", "data": [
        {"card_id": 1, "type": "TimerCard"}, {"card_id": 2, "type": "BombCard"}, {"card_id": 3, "type": "SealedCard"},
        {"card_id": 3, "type": "UsualCard"}, {"card_id": 4, "type": "HunterCard"}, {"card_id": 5, "type": "LockedCard"},
        {"card_id": 6, "type": "RemoverCard"}, {"card_id": 7, "type": "BonusCoinsCard"}]},
        {"ruleName": "CardValueMappingRule", "data": [{"card_id": 5, "value": 11}]}]})");
    // Two entries do not come out as first written: "TimerCard" gives a BombCard, and id 3, listed
    // as sealed and then as usual, follows its later entry.
    const std::vector<CardKind> kinds{CardKind::BombCard, CardKind::BombCard, CardKind::UsualCard, CardKind::HunterCard,
                                      CardKind::LockedCard, CardKind::RemoverCard, CardKind::BonusCoinsCard};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(cards[i]->kind(), kinds[i]) << i;
    EXPECT_EQ(valueOf(cards[4]), 11u);  // kept the value dealt by the mapping
}

TEST(DealRules, HunterGivesItsCardBackToThePack) {
    LevelData level = LevelData::fromText(R"({"cards": [{"id": 1}], "generation_rules": [{"ruleName": "CardTypeMappingRule", "data": [{"card_id": 1, "type": "HunterCard"}]}]})");
    runtime::SeededRandom random(4);
    CardsDeck deck(random);
    CardList dealt = level.cards();
    // The fill has to run first, since the type rule needs a dealt card in the slot to give back.
    RandomFillRule().apply(deck, dealt, level.layers());
    // Holding this pointer keeps the dealt card readable after the rule has put a HunterCard in
    // its slot.
    auto usual = std::static_pointer_cast<UsualCard>(dealt[0]);
    level.generationRules()[0]->apply(deck, dealt, level.layers());
    EXPECT_EQ(dealt[0]->kind(), CardKind::HunterCard);
    EXPECT_EQ(deck.nextCard(), (SuitValue{usual->suit(), usual->value()}));
}

TEST(DealRules, CoinsCard) {
    // Layer 2 holds a single card, so with probability 1 the pick is certain whatever the seed.
    auto fires = deal(R"({"cards": [{"id": 1}, {"id": 2}], "layers": [[1], [2]], "generation_rules": [{"ruleName": "CoinsCardRule", "data": {"probability": 1, "layers": [2]}}]})");
    EXPECT_EQ(fires[0]->kind(), CardKind::UsualCard);
    EXPECT_EQ(fires[1]->kind(), CardKind::BonusCoinsCard);
    // Three ways for the rule to do nothing: no layers listed, no probability given, and layer 7
    // in a level that has one.
    for (const char* data : {R"({"probability": 1, "layers": []})", R"({"layers": [1]})", R"({"probability": 1, "layers": [7]})"}) {
        auto none = deal(std::string(R"({"cards": [{"id": 1}], "layers": [[1]], "generation_rules": [{"ruleName": "CoinsCardRule", "data": )") + data + "}]}");
        EXPECT_EQ(none[0]->kind(), CardKind::UsualCard) << data;
    }
    // A pick that lands on a special card changes nothing.
    auto sealed = deal(R"({"cards": [{"id": 1}], "layers": [[1]], "generation_rules": [{"ruleName": "CoinsCardRule", "data": {"probability": 1, "layers": [1]}},
        {"ruleName": "CardTypeMappingRule", "data": [{"card_id": 1, "type": "SealedCard"}]}]})");
    EXPECT_EQ(sealed[0]->kind(), CardKind::SealedCard);
}

TEST(DealRules, RulesWriteTheirFileForm) {
    const Json rules = Json::parse(R"([
        {"ruleName": "CardValueMappingRule", "data": [{"card_id": 5, "value": 3}]},
        {"ruleName": "CardRangesRule", "data": [{"layers": [], "card_ranges": []}, {"layers": [2], "card_ranges": [{"card_values": [1, 2], "probability": 0.5}]}]},
        {"ruleName": "CardTypeMappingRule", "data": [{"card_id": 2, "type": "BombCard"}]},
        {"ruleName": "CoinsCardRule", "data": {"probability": 0.25, "layers": [1]}}])");
    LevelData level(Json{{"cards", Json::parse(R"([{"id": 2}, {"id": 5}])")}, {"layers", Json::parse("[[2], [5]]")}, {"generation_rules", rules}});
    // Comparing the whole array also pins the order of the rules and keeps the empty "layers" and
    // "card_ranges" lists from being left out.
    EXPECT_EQ(level.toObject()["generation_rules"], rules);
    // This rule can write its name, but a file may not ask for it: the parser reports
    // RandomFillRule as an unknown ruleName.
    EXPECT_EQ(RandomFillRule().toObject(), (Json{{"ruleName", "RandomFillRule"}}));
}

TEST(DealRules, SameSeedSameDeal) {
    std::ifstream in(std::string(VELKARO_TEST_DATA) + "/levels/card_kinds.json");
    std::stringstream text;
    text << in.rdbuf();
    // Each call parses the text again and builds its own generator and deck, so the two deals
    // share nothing but the seed.
    auto a = deal(text.str(), 77), b = deal(text.str(), 77);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->toFullObject(), b[i]->toFullObject());
}
