/*
 * Pins down which deck card may be played onto which field card, what a play returns and does to
 * hp, and how cards and boosters describe themselves. Field cards come from fieldCard() and deck
 * cards from partner(); both build a new object on each call, so hp spent in one table row cannot
 * leak into the next. The matching tests walk tables of those short names, and the order of
 * kPartners ties the names to the digits in the first table. The later tests follow single cards
 * through undo, covers, the coins bonus and boosters.
 */
#include <gtest/gtest.h>

#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "runtime/Random.h"

using namespace game;

namespace {

// The 7, 10, 20 and 5 come back as id, x, y and rotate in the full-object check of the locked
// card, so change them together.
Card slot(uint32_t id = 7) { return Card(id, 10, 20, 5, {}); }

// The digit in a name is the card's hp: "Sealed2" and "Locked2" keep what the constructor gives,
// "Sealed1" and "Locked1" are set to 1 by hand. The constructors receive a pointer to the local
// base, which is valid only until this function returns.
CardPtr fieldCard(const std::string& name) {
    Card base = slot();
    if (name == "Usual") return std::make_shared<UsualCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Sealed2") return std::make_shared<SealedCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Sealed1") { auto c = std::make_shared<SealedCard>(&base, CardSuit::HEARTS, 5); c->setHp(1); return c; }
    if (name == "Locked2") return std::make_shared<LockedCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Locked1") { auto c = std::make_shared<LockedCard>(&base, CardSuit::HEARTS, 5); c->setHp(1); return c; }
    if (name == "Bomb") return std::make_shared<BombCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Remover") return std::make_shared<RemoverCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Coins") return std::make_shared<BonusCoinsCard>(&base, CardSuit::HEARTS, 5);
    if (name == "Lucky") return std::make_shared<LuckyCard>(&base);
    if (name == "Hunter") return std::make_shared<HunterCard>(&base);
    if (name == "Victim") return std::make_shared<VictimCard>(&base);
    // Names not listed above give a plain card, which the "Card" row counts on; a misspelt name
    // lands here too instead of failing.
    return std::make_shared<Card>(base);
}

// Deck cards have no place on the field, hence the null slot. Against the field's 5, the 4 is a
// neighbour and the 9 is not. A name without a branch, "Lu" included, yields a lucky card.
CardPtr partner(const std::string& name) {
    if (name == "U4") return std::make_shared<UsualCard>(nullptr, CardSuit::SPADES, 4);
    if (name == "U9") return std::make_shared<UsualCard>(nullptr, CardSuit::SPADES, 9);
    if (name == "W") return std::make_shared<WildCard>();
    if (name == "G") return std::make_shared<BonusGoldenCard>();
    if (name == "F") return std::make_shared<BonusFlowerCard>();
    if (name == "H") return std::make_shared<BonusHurricaneCard>();
    if (name == "BH") return std::make_shared<BonusBlackHurricaneCard>();
    if (name == "RH") return std::make_shared<BonusRedHurricaneCard>();
    if (name == "K") return std::make_shared<KeyHurricaneCard>();
    if (name == "Hu") return std::make_shared<HunterCard>();
    if (name == "Vi") return std::make_shared<VictimCard>();
    return std::make_shared<LuckyCard>();
}

// The position here is the column in the digit strings of the next test, so adding or moving a
// name means editing those strings as well.
const std::vector<std::string> kPartners{"U4", "U9", "W", "G", "F", "H", "BH", "RH", "K", "Hu", "Vi", "Lu"};

}  // namespace

// Reading a row: "101101010000" lets U4, W, G, H and RH onto the usual card and turns the other
// seven away. A locked card with hp 2 refuses the U4 but takes the key; with hp 1 it is the other
// way round.
TEST(CardMatching, EveryFieldKindAgainstEveryPartner) {
    // One character per partner above: 1 = may be played onto it. The field card is a red 5.
    const std::vector<std::pair<std::string, std::string>> table{
        {"Usual", "101101010000"},   {"Sealed2", "101101010000"}, {"Sealed1", "101101010000"},
        {"Locked2", "001101011000"}, {"Locked1", "101101010000"}, {"Bomb", "101101010000"},
        {"Remover", "101101010000"}, {"Coins", "101101010000"},   {"Lucky", "110000000000"},
        {"Hunter", "000000000010"},  {"Victim", "000000000100"},  {"Card", "000000000000"},
    };
    // expected[i] is not bounds-checked, so a row needs 12 digits, one per partner.
    for (const auto& [kind, expected] : table)
        for (size_t i = 0; i < kPartners.size(); ++i)
            EXPECT_EQ(fieldCard(kind)->couldInteractWithCard(*partner(kPartners[i])), expected[i] == '1')
                << kind << " onto " << kPartners[i];
}

TEST(CardMatching, InteractionResults) {
    // hpAfter is the hp left once the play is done, and -1 means it is not checked. A sealed card
    // with hp 2 drops to 1 under a 4 or a golden card, but straight to 0 under a wild card.
    struct Row { std::string field, partner; CardsInteractionResult result; int hpAfter; };
    const std::vector<Row> table{
        {"Usual", "U4", {true, false, true}, -1},    {"Usual", "U9", {false, false, false}, -1},
        {"Coins", "U4", {true, false, true}, -1},    {"Sealed2", "U4", {false, true, false}, 1},
        {"Sealed1", "U4", {true, false, true}, 0},   {"Sealed2", "W", {true, false, true}, 0},
        {"Sealed2", "G", {false, true, false}, 1},   {"Locked2", "G", {true, false, true}, 0},
        {"Locked2", "W", {true, false, true}, 0},    {"Locked2", "K", {false, true, false}, 1},
        {"Locked2", "U4", {false, false, false}, 2}, {"Locked1", "U4", {true, false, true}, 0},
        {"Locked2", "H", {false, true, false}, 1},   {"Bomb", "U4", {true, true, false}, -1},
        {"Remover", "U4", {true, true, true}, -1},   {"Hunter", "Vi", {true, true, false}, -1},
        {"Victim", "Hu", {true, true, false}, -1},   {"Hunter", "U4", {false, false, false}, -1},
        {"Lucky", "U9", {true, false, false}, -1},   {"Lucky", "W", {true, false, false}, -1},
    };
    for (const auto& row : table) {
        auto card = fieldCard(row.field);
        auto other = partner(row.partner);
        EXPECT_EQ(card->interactWithCard(*other), row.result) << row.field << " onto " << row.partner;
        // The cast gives null for a card that is no HPCard, and hp() would then be called through
        // it, so rows with such cards must keep -1.
        if (row.hpAfter >= 0) {
            EXPECT_EQ(std::dynamic_pointer_cast<HPCard>(card)->hp(), uint32_t(row.hpAfter)) << row.field;
        }
    }
}

// Values run in a circle from 1 to 13, and a value is not its own neighbour. getNeighbours() puts
// the lower side first, and the vectors compare in order: 1 gives 13 then 2, 13 gives 12 then 1.
TEST(CardMatching, NeighboursWrapAceAndKing) {
    EXPECT_TRUE(CardValue::areNeighbours(1, 13));
    EXPECT_TRUE(CardValue::areNeighbours(13, 1));
    EXPECT_TRUE(CardValue::areNeighbours(1, 2));
    EXPECT_TRUE(CardValue::areNeighbours(12, 13));
    EXPECT_FALSE(CardValue::areNeighbours(1, 1));
    EXPECT_FALSE(CardValue::areNeighbours(3, 5));
    EXPECT_EQ(CardValue::getNeighbours(1), (std::vector<uint32_t>{13, 2}));
    EXPECT_EQ(CardValue::getNeighbours(13), (std::vector<uint32_t>{12, 1}));
}

// The question is asked the other way round from the table above: the hurricane is the object and
// the suited card the argument.
TEST(CardMatching, HurricanesReachTheirColours) {
    auto spade = std::make_shared<UsualCard>(nullptr, CardSuit::SPADES, 5);
    auto heart = std::make_shared<UsualCard>(nullptr, CardSuit::HEARTS, 5);
    EXPECT_TRUE(BonusBlackHurricaneCard().couldInteractWithCard(*spade));
    EXPECT_FALSE(BonusBlackHurricaneCard().couldInteractWithCard(*heart));
    EXPECT_TRUE(BonusRedHurricaneCard().couldInteractWithCard(*heart));
    EXPECT_FALSE(BonusRedHurricaneCard().couldInteractWithCard(*spade));
    EXPECT_FALSE(BonusFlowerCard().couldInteractWithCard(*spade));
}

// Trace: hp 1, the 4 takes it to 0, the first undo lifts it to 1 and the second leaves it there.
// An undo therefore does not rebuild the full 2.
TEST(CardKinds, UndoRaisesSpentHpToOneOnly) {
    auto sealed = std::dynamic_pointer_cast<SealedCard>(fieldCard("Sealed1"));
    auto u4 = partner("U4");
    sealed->interactWithCard(*u4);
    ASSERT_EQ(sealed->hp(), 0u);
    sealed->onUndo();
    EXPECT_EQ(sealed->hp(), 1u);
    sealed->onUndo();
    EXPECT_EQ(sealed->hp(), 1u);
}

// Suited cards print suit and value, the others a name of their own. That name need not equal the
// type: the key card prints "KeyCard" but stores "KeyHurricaneCard". A bomb counts as special, a
// remover does not.
TEST(CardKinds, NamesFlagsAndFullObjects) {
    struct Row { CardPtr card; std::string type, name; bool special, bonus; };
    const std::vector<Row> table{
        {fieldCard("Usual"), "UsualCard", "Hearts5", false, false},
        {fieldCard("Locked2"), "LockedCard", "Hearts5", true, false},
        {fieldCard("Sealed2"), "SealedCard", "Hearts5", true, false},
        {fieldCard("Bomb"), "BombCard", "Hearts5", true, false},
        {fieldCard("Remover"), "RemoverCard", "Hearts5", false, false},
        {fieldCard("Coins"), "BonusCoinsCard", "Hearts5", false, true},
        {fieldCard("Hunter"), "HunterCard", "HunterCard", true, false},
        {fieldCard("Lucky"), "LuckyCard", "LuckyCard", false, false},
        {partner("K"), "KeyHurricaneCard", "KeyCard", false, false},
        {partner("G"), "BonusGoldenCard", "BonusGoldenCard", false, true},
        {partner("BH"), "BonusBlackHurricaneCard", "BonusBlackHurricaneCard", false, true},
        {partner("W"), "WildCard", "WildCard", false, true},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.card->toFullObject()["type"], row.type);
        EXPECT_EQ(row.card->toString(), row.name) << row.type;
        EXPECT_EQ(row.card->isSpecial(), row.special) << row.type;
        EXPECT_EQ(row.card->isBonus(), row.bonus) << row.type;
    }
    // Whole objects are compared, so a key added to or dropped from the saved form fails here.
    const auto locked = fieldCard("Locked2")->toFullObject();
    EXPECT_EQ(locked, (runtime::Json{{"id", 7}, {"x", 10}, {"y", 20}, {"rotate", 5}, {"locked_by", runtime::Json::array()},
                                     {"type", "LockedCard"}, {"suit", 0}, {"value", 5}, {"hp", 2}}));
    EXPECT_FALSE(partner("K")->toFullObject().contains("suit"));
    // A new bomb already carries its full 30000, while a remover writes no time_left key at all.
    EXPECT_EQ(fieldCard("Bomb")->toFullObject()["time_left"], 30000);
    EXPECT_FALSE(fieldCard("Remover")->toFullObject().contains("time_left"));
    // The bonus stays 0 until calculateBonus() has drawn it.
    EXPECT_EQ(fieldCard("Coins")->toFullObject()["bonus"], 0);
    // A card without a level record: zeros, an empty cover list, uncovered.
    Card bare;
    EXPECT_EQ(bare.toObject(), (runtime::Json{{"id", 0}, {"x", 0}, {"y", 0}, {"rotate", 0}, {"locked_by", runtime::Json::array()}}));
    EXPECT_FALSE(bare.isLocked());
}

// A removed cover is remembered in wasLockedBy(), and putting it back clears that memory. The card
// opens only when both 1 and 2 are off.
TEST(CardKinds, CoversComeOffAndBack) {
    Card card(3, 0, 0, 0, {1, 2});
    EXPECT_TRUE(card.isLocked());
    card.removeLockBy(1);
    EXPECT_TRUE(card.wasLockedBy(1));
    card.removeLockBy(2);
    EXPECT_FALSE(card.isLocked());
    card.addLockBy(2);
    EXPECT_TRUE(card.isLockedBy(2));
    EXPECT_FALSE(card.wasLockedBy(2));
}

// For a price of 100 the draw lies in 50 to 99. The card keeps its first draw, so the loop needs a
// new card each time, and the repeated call must return the same number although the generator
// could move on.
TEST(CardKinds, CoinsBonusIsDrawnOnceWithinHalfToFullPrice) {
    runtime::SeededRandom random(11);
    for (int i = 0; i < 50; ++i) {
        BonusCoinsCard card(nullptr, 0, 5);
        const uint32_t bonus = card.calculateBonus(100, random);
        EXPECT_GE(bonus, 50u);
        EXPECT_LE(bonus, 99u);
        EXPECT_EQ(card.calculateBonus(100, random), bonus);
    }
}

TEST(CardKinds, BoostersByIdAndWhatTheyTake) {
    // The id and the class name differ here: "TimerCardRemover" is the bomb booster. An unknown id
    // gives null rather than a default.
    EXPECT_NE(std::dynamic_pointer_cast<BombCardRemoveBooster>(BoostersFactory::createBooster("TimerCardRemover")), nullptr);
    EXPECT_EQ(BoostersFactory::createBooster("NoSuchBooster"), nullptr);
    std::vector<std::string> ids;
    for (auto& b : BoostersFactory::getAllBoosters()) ids.push_back(b->id());
    // The comparison includes the order in which the factory lists the boosters.
    EXPECT_EQ(ids, (std::vector<std::string>{"MagicEye", "MoreTime", "StreakDoubler", "FlipOver", "SealedCardRemover",
                                             "HunterVictimCardRemover", "TimerCardRemover", "RemoverCardRemover",
                                             "LockedCardRemover"}));
    auto booster = BoostersFactory::createBooster("MoreTime");
    EXPECT_EQ(booster->resName(), "MoreTimeBoosterIcon");
    EXPECT_FALSE(booster->isSingleUse());

    SealedCardRemoveBooster sealedRemover;
    auto sealed = fieldCard("Sealed2");
    ASSERT_TRUE(sealedRemover.couldInteractWithCard(*sealed));
    // False does not mean that nothing happened: the seal loses one hp, from 2 to 1, but the card
    // stays.
    EXPECT_FALSE(sealed->interactWithBooster(sealedRemover));
    EXPECT_FALSE(sealedRemover.couldInteractWithCard(*sealed));  // hp 1 now: taken once only
    LockedCardRemoverBooster lockedRemover;
    // Unlike the seal, a lock with hp 2 is finished in one go. The usual card below is not this
    // booster's kind, so it answers false.
    EXPECT_TRUE(fieldCard("Locked2")->interactWithBooster(lockedRemover));
    EXPECT_TRUE(fieldCard("Hunter")->interactWithBooster(HunterVictimCardRemoveBooster()));
    EXPECT_FALSE(fieldCard("Usual")->interactWithBooster(lockedRemover));
    EXPECT_TRUE(lockedRemover.isMoveRemovedCardToDeck());
}
