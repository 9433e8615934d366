// A round is dealt from a set-up value: the parsed level stays as it came, so
// the same level plays again the same way.
#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/levels/Level13HardCode.h"
#include "game_management/levels/RoundSetup.h"

using namespace game;
using namespace game::testing;

namespace {
// A 5 open over a covered 7, with a 6 open on the deck.
std::shared_ptr<const LevelData> coveredLevel() {
    auto level = std::make_shared<LevelData>(
        LevelData::fromText(levelText({{1, 5, "", {}, 2}, {2, 7, "", {1}, 1}, {3, 0, "Bomb", {}, 2}})));
    level->setDeck({6});
    return level;
}

struct Dealt {
    std::vector<runtime::Json> cards;
    uint32_t inDeck = 0;
};

Dealt playOnce(const RoundSetup& setup) {
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    runtime::SeededRandom random(7);
    GameModel model(RoundServices{clock, timers, random}, nullptr);
    model.prepareLevel(setup);
    Dealt dealt;
    for (const auto& card : model.cards()) dealt.cards.push_back(card->toFullObject());
    dealt.inDeck = model.cardsInDeck();
    model.start();
    EXPECT_TRUE(model.useCard(1));  // uncovers the 7 in the round's copy
    return dealt;
}
}  // namespace

TEST(RoundSetupTest, TheLevelStaysAsParsedAndPlaysAgainTheSame) {
    const auto level = coveredLevel();
    const runtime::Json parsed = level->toObject();
    auto lucky = [](CardList& cards) { cards[0] = std::make_shared<LuckyCard>(cards[0].get()); };
    const Dealt first = playOnce(RoundSetup::of(level, LevelId(2, 5), 0, lucky));
    const Dealt again = playOnce(RoundSetup::of(level, LevelId(2, 5), 0, lucky));
    EXPECT_EQ(first.cards, again.cards);
    EXPECT_EQ(level->toObject(), parsed);  // no lock removed, no card replaced, no deck changed
    for (const auto& card : level->cards()) EXPECT_EQ(card->kind(), CardKind::Card) << card->id();
    ASSERT_EQ(level->getCardById(2)->lockedBy(), std::vector<uint32_t>{1});
}

TEST(RoundSetupTest, TheDeckTakesTheExtraCardsOrTheLevelsOverride) {
    const auto level = coveredLevel();  // ten deck cards
    struct Row {
        LevelId id;
        int32_t extra;
        uint32_t inDeck;  // one of the deck's cards is open
    };
    const std::vector<Row> rows = {
        {LevelId(2, 5), 0, 9},
        {LevelId(2, 5), 5, 14},
        {LevelId(2, 5), -20, 0},  // never fewer than none
        {LevelId(1, 13), 5, Level13HardCode::cards() - 1},  // the override wins over the extra cards
    };
    for (const Row& row : rows) {
        const RoundSetup setup = RoundSetup::of(level, row.id, row.extra);
        runtime::ManualClock clock{0};
        runtime::Timers timers{clock};
        runtime::SeededRandom random(7);
        GameModel model(RoundServices{clock, timers, random}, nullptr);
        model.prepareLevel(setup);
        EXPECT_EQ(model.cardsInDeck(), row.inDeck) << row.id.island() << "-" << row.id.level() << " " << row.extra;
    }
    EXPECT_EQ(level->deckCardsCount(), 10u);
}
