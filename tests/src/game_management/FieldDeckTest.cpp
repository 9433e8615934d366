/*
 * Exercises the field model and the deck model on their own, with no round around them. The field
 * tests deal a small level written as JSON, then check card order and which cards get uncovered or
 * covered again. The deck tests call prepare() first, make a forced opening where they need an
 * open card, and then follow what each further opening serves. Cards are drawn from a pack on a
 * seeded generator, so runs repeat.
 */
#include <gtest/gtest.h>

#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/model/GameDeckModel.h"
#include "game_management/game/model/GameFieldModel.h"
#include "game_management/levels/LevelData.h"

using namespace game;
using runtime::Json;

namespace {

// Members are built in the order they are declared: the pack takes the generator and the timers
// take the clock, so those two must stay above their users. The field is dealt in the constructor
// body, once the level has been parsed.
struct Dealt {
    runtime::SeededRandom random{5};
    CardsDeck pack{random};
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    std::shared_ptr<LevelData> level;
    GameFieldModel field;
    explicit Dealt(const std::string& text) : level(std::make_shared<LevelData>(LevelData::fromText(text))) {
        field.prepare(pack, level->cards(), level->layers(), level->generationRules(), nullptr, nullptr, nullptr, {&clock, &timers});
    }
    std::vector<uint32_t> order() const {
        std::vector<uint32_t> ids;
        for (const auto& c : field.cards()) ids.push_back(c->id());
        return ids;
    }
};

// Works for usual cards only, since the cast gives null for other kinds. The tests that call it
// switch bonus cards off with probability 0.
uint32_t valueOf(const CardPtr& c) { return std::dynamic_pointer_cast<UsualCard>(c)->value(); }

}  // namespace

// The layer listed last is the top one. Within it the sealed 3 falls behind the plain 4 and 5,
// although the level names it first.
TEST(FieldModel, OrderIsTopLayerFirstPlainCardsFirst) {
    Dealt d(R"({"cards": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}, {"id": 6}],
        "layers": [[1, 2], [3, 4, 5]],
        "generation_rules": [{"ruleName": "CardTypeMappingRule", "data": [{"card_id": 3, "type": "SealedCard"}]}]})");
    EXPECT_EQ(d.order(), (std::vector<uint32_t>{4, 5, 3, 1, 2, 6}));  // 6 lies in no layer: last
}

TEST(FieldModel, CoveringComesOffAndBack) {
    Dealt d(R"({"cards": [{"id": 1, "locked_by": [3]}, {"id": 2, "locked_by": [3, 4]}, {"id": 3}, {"id": 4}], "layers": [[1, 2], [3, 4]]})");
    auto three = d.field.getCardById(3), four = d.field.getCardById(4);
    // Only 3 and 4 lie open at the start. The second argument caps the number of results, and 0
    // means no cap.
    EXPECT_EQ(d.field.findOpenedCardsWithRule([](const Card&) { return true; }, 0).size(), 2u);
    // removeCard() returns just the ids this removal set free. Card 2 is missing here because 4
    // still covers it, and it turns up in the next call.
    EXPECT_EQ(d.field.removeCard(three), (std::vector<uint32_t>{1}));
    EXPECT_EQ(d.field.removeCard(four), (std::vector<uint32_t>{2}));
    // Cards 1 and 2 are both open now, but the cap of 1 returns a single card.
    EXPECT_EQ(d.field.findOpenedCardsWithRule([](const Card&) { return true; }, 1).size(), 1u);
    EXPECT_EQ(d.field.undoRemoveCard(four), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(d.field.getCardById(2)->isLockedBy(4));
    EXPECT_EQ(d.order().back(), 4u);  // put back at the end, found by search
    EXPECT_EQ(d.field.getCardById(4), four);
    EXPECT_EQ(d.field.cardsLeft(), 3u);
    EXPECT_EQ(d.field.getCardById(99), nullptr);
}

// The hook gets the dealt list by reference and may swap entries. The lucky card is built from the
// card it replaces and so keeps id 2, by which the lookup finds it.
TEST(FieldModel, DeckModifierSeesTheDealtCards) {
    runtime::SeededRandom random(1);
    CardsDeck pack(random);
    auto level = std::make_shared<LevelData>(LevelData::fromText(R"({"cards": [{"id": 1}, {"id": 2}]})"));
    GameFieldModel field;
    field.prepare(pack, level->cards(), level->layers(), {}, [](CardList& cards) { cards[1] = std::make_shared<LuckyCard>(cards[1].get()); },
                  nullptr, nullptr, {});
    EXPECT_EQ(field.getCardById(2)->kind(), CardKind::LuckyCard);
}

// Each test gets a new fixture, so the seed starts over and no deck state carries across. The deck
// is not usable until the test has called prepare().
struct DeckFixture : ::testing::Test {
    runtime::SeededRandom random{21};
    CardsDeck pack{random};
    GameDeckModel deck;
    Json noBonus = Json{{"probability", 0}};
};

// The added cards come out last one first, 2 then 1, and only then does the preset 9 follow.
// Count: 10 cards, less the opened 5, plus 2 added, less three openings leaves 8. The 5, 2 and 1
// make up the three shown cards.
TEST_F(DeckFixture, PresetValuesAreServedFirstThenHelpfulCardsBeforeThem) {
    deck.prepare(&pack, 10, noBonus, {5, 9}, {});
    deck.openCard(true);
    EXPECT_EQ(valueOf(deck.openedCard()), 5u);
    deck.addCards(2, {std::make_shared<UsualCard>(nullptr, 0, 1), std::make_shared<UsualCard>(nullptr, 0, 2)});
    deck.openCard();
    EXPECT_EQ(valueOf(deck.openedCard()), 2u);
    deck.openCard();
    EXPECT_EQ(valueOf(deck.openedCard()), 1u);
    deck.openCard();
    EXPECT_EQ(valueOf(deck.openedCard()), 9u);
    EXPECT_EQ(deck.cardsCount(), 8u);
    EXPECT_EQ(deck.shownCardsCount(), 3u);
}

// Pointers are compared, so the same object must return, not just an equal card. The count goes
// from 3 back to 4 with the undo.
TEST_F(DeckFixture, UndoingAnOpeningServesTheSameCardAgain) {
    deck.prepare(&pack, 5, noBonus, {}, {});
    deck.openCard(true);
    const CardPtr first = deck.openedCard();
    deck.openCard();
    const CardPtr second = deck.openedCard();
    deck.showPreviousCard(false);
    EXPECT_EQ(deck.openedCard(), first);
    EXPECT_EQ(deck.cardsCount(), 4u);
    deck.openCard();
    EXPECT_EQ(deck.openedCard(), second);
}

TEST_F(DeckFixture, KeyCardPositionAndNoBonusOnTheLastCard) {
    for (uint64_t seed = 0; seed < 30; ++seed) {
        runtime::SeededRandom r(seed);
        CardsDeck p(r);
        GameDeckModel d;
        d.prepare(&p, 8, Json{{"probability", 0}}, {}, {"3", "5"});
        d.openCard(true);  // forced openings do not count
        int keyAt = 0;
        for (int i = 1; i <= 7; ++i) {
            d.openCard();
            if (d.openedCard()->kind() == CardKind::KeyHurricaneCard) keyAt = i;
        }
        // Positions 3 to 5 count the cards ahead of the key, so it appears as opening 4 to 6. If
        // no key turned up, keyAt would still be 0 and fail here.
        EXPECT_GE(keyAt, 4) << seed;
        EXPECT_LE(keyAt, 6) << seed;
    }
    // Every generated card may be a bonus card except the last of the deck.
    deck.prepare(&pack, 6, Json{{"probability", 1}, {"flower_card", 1}}, {}, {});
    // Six cards split into the forced opening, four flowers and the last card; the first and last
    // stay usual even at probability 1.
    deck.openCard(true);
    EXPECT_EQ(deck.openedCard()->kind(), CardKind::UsualCard);
    for (int i = 0; i < 4; ++i) {
        deck.openCard();
        EXPECT_EQ(deck.openedCard()->kind(), CardKind::BonusFlowerCard);
    }
    deck.openCard();
    EXPECT_EQ(deck.cardsCount(), 0u);
    EXPECT_EQ(deck.openedCard()->kind(), CardKind::UsualCard);
}

// Probability 1 makes each of the 400 cards a bonus, and equal weights put about 200 on each kind.
// The standard deviation is 10, so a margin of 50 is wide.
TEST_F(DeckFixture, BonusKindsByWeight) {
    deck.prepare(&pack, 1000, Json{{"probability", 1}, {"golden_card", 0.5}, {"hurricane_card", 0.5}}, {}, {});
    int golden = 0, hurricane = 0;
    for (int i = 0; i < 400; ++i) {
        auto card = deck.generateCard(false);
        golden += card->kind() == CardKind::BonusGoldenCard;
        hurricane += card->kind() == CardKind::BonusHurricaneCard;
    }
    EXPECT_EQ(golden + hurricane, 400);
    EXPECT_NEAR(golden, 200, 50);
}

TEST_F(DeckFixture, RemovingTheLastClosedCardDropsThePresetServedLast) {
    deck.prepare(&pack, 3, noBonus, {4, 6, 8}, {});
    deck.openCard(true);  // the 4; two closed cards left, both preset
    // This drops the 8, not the 6 that is next in line.
    deck.removeLastCard();
    EXPECT_EQ(deck.cardsCount(), 1u);
    deck.openCard();
    EXPECT_EQ(valueOf(deck.openedCard()), 6u);
    // The deck is already empty, so both calls must leave the unsigned count at 0 instead of
    // wrapping below it.
    deck.removeLastCard();
    deck.removeLastCard();
    EXPECT_EQ(deck.cardsCount(), 0u);
}
