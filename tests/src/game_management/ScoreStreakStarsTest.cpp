/*
 * Checks the counters of a round one at a time, without a GameModel: scores, streak bonuses,
 * stars, coins, prices and the round clock. A test builds a counter, feeds it the calls a round
 * would make and compares the numbers that come out. Score steps carry a random unit, so they are
 * compared within a tolerance. PricesStorage, Constants and GameType hold state shared by the
 * whole process, so the tests that use them set or reset it around their checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "configuration/Constants.h"
#include "configuration/GameType.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_management/game/model/StreakMeter.h"
#include "game_management/levels/LevelData.h"

using namespace game;
using runtime::Json;

namespace {

// Cards carry nothing but an id from 1 to slots: the number of cards is what matters here, because
// the minimum score grows with it.
LevelData levelWith(int smBonus, int slots, int goodGame = 1) {
    Json cards = Json::array();
    for (int i = 1; i <= slots; ++i) cards.push_back({{"id", i}});
    return LevelData(Json{{"sm_bonus", smBonus}, {"cards", cards}, {"good_game_bonus", goodGame}, {"max_score", 4200}});
}

// Keeps the calls in order, as (instant, score) pairs, so a test can look at the first and the
// last notification.
struct Totals : IScoreObserver {
    void updateTotalScore(uint32_t instant, uint32_t score) override { calls.push_back({instant, score}); }
    std::vector<std::pair<uint32_t, uint32_t>> calls;
};

}  // namespace

TEST(ScoreCurve, StepsFollowTheCurve) {
    // Curve values for sm_bonus 2728 without the random unit: 29, 57, 89, 125, 168.
    const std::vector<uint32_t> curve{29, 57, 89, 125, 168};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(uint32_t(std::floor(ScoresCounter::curve(n) * 2728 / 100.0)), curve[n - 1]) << n;
    runtime::SeededRandom random(2);
    LevelData level = levelWith(2728, 54);
    ScoresCounter scores(level, random);
    // The minimum is the first step times the number of cards: 29 * 54 = 1566. The maximum is
    // max_score as given.
    EXPECT_EQ(scores.minScore(), 1566u);
    EXPECT_EQ(scores.maxScore(), 4200u);
    // The curve is cumulative and a card earns the difference to the value before it: 57 - 29 =
    // 28, 89 - 57 = 32, 125 - 89 = 36, 168 - 125 = 43.
    const std::vector<uint32_t> steps{29, 28, 32, 36, 43};
    uint32_t total = 0;
    for (uint32_t i = 0; i < 5; ++i) {
        const uint32_t step = scores.onCardUsed(0, i);
        EXPECT_LE(std::abs(int(step) - int(steps[i])), 1) << i;
        total += step;
    }
    EXPECT_EQ(scores.cardsScore(), total);
    // A listing restarts the run.
    scores.onDeckListed();
    // The sixth card would have earned more than 43; after the listing it earns the first step
    // again, 29 plus at most the random unit.
    const uint32_t again = scores.onCardUsed(0, 9);
    EXPECT_GE(again, 29u);
    EXPECT_LE(again, 30u);
}

TEST(ScoreCurve, SmallScaleFallsToOnePoint) {
    runtime::SeededRandom random(4);
    LevelData level = levelWith(100, 10);
    ScoresCounter scores(level, random);
    // At this scale the floored curve runs 1, 2, 3, 4, so a step is worth 1 and the random unit
    // may lift it to 2. The same first step times 10 cards gives the minimum of 10.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_LE(scores.onCardUsed(0, i), 2u);
    EXPECT_EQ(scores.minScore(), 10u);
}

TEST(ScoreCurve, RevealedScoreLagsTheFullScore) {
    runtime::SeededRandom random(3);
    LevelData level = levelWith(2728, 10, 500);
    ScoresCounter scores(level, random);
    Totals totals;
    scores.addObserver(&totals);
    scores.addObserver(&totals);  // once only
    // The 10 is added to the total but is not part of the returned step, hence a + 10 below. The
    // second argument is the key by which updateUseCardScoreCount later reveals this score.
    const uint32_t a = scores.onCardUsed(10, 0);
    EXPECT_EQ(scores.totalScore(), a + 10);
    // The full total counts the card at once, while the instant total waits until the card's score
    // is revealed. The good game bonus of 500 is in neither, as the round is not won.
    EXPECT_EQ(scores.totalInstantScore(), 0u);
    scores.updateUseCardScoreCount(0);
    EXPECT_EQ(scores.totalInstantScore(), a + 10);
    scores.updateUseCardScoreCount(0);  // not pending any more: nothing changes
    EXPECT_EQ(scores.totalInstantScore(), a + 10);
    // A first pair of zeros means the observer was called before the card's score was counted.
    EXPECT_EQ(totals.calls.front(), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(totals.calls.back(), (std::pair<uint32_t, uint32_t>{a + 10, a + 10}));
}

TEST(ScoreCurve, UndoTakesBackTheLastStep) {
    runtime::SeededRandom random(3);
    LevelData level = levelWith(2728, 10);
    ScoresCounter scores(level, random);
    scores.onCardUsed(0, 0);
    const uint32_t second = scores.onCardUsed(0, 1);
    const uint32_t before = scores.cardsScore();
    // The undo returns the change to the score, so it is negative and matches the step with its
    // random unit, not a newly computed one.
    EXPECT_EQ(scores.onUndo(0), -int32_t(second));
    EXPECT_EQ(scores.cardsScore(), before - second);
    // Undoing a listing gives the run back.
    scores.onDeckListed();
    // A listing earned nothing, so undoing it changes no score. It does restore the run to one
    // card, and the next card earns the second step again, 57 - 29 = 28.
    EXPECT_EQ(scores.onUndo(0), 0);
    const uint32_t third = scores.onCardUsed(0, 2);
    EXPECT_NEAR(double(third), 28.0, 1.0);
}

TEST(ScoreCurve, WinAddsSurplusesAndGoodGameBonus) {
    runtime::SeededRandom random(8);
    LevelData level = levelWith(2728, 10, 300);
    ScoresCounter scores(level, random);
    for (uint32_t i = 0; i < 4; ++i) scores.onCardUsed(0, i);
    // The 3 asks for three surpluses, which go on from the run of four cards as if three more had
    // been played.
    scores.onGameWon(5000, 3);
    ASSERT_TRUE(scores.surpluses());
    ASSERT_EQ(scores.surpluses()->size(), 3u);
    // Steps 5, 6, 7 of the run: about 43, 51, 61.
    const std::vector<int> expected{43, 51, 61};
    uint32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(int((*scores.surpluses())[i]) - expected[i]), 2) << i;
        sum += (*scores.surpluses())[i];
    }
    EXPECT_EQ(scores.completionScore(), sum + 300);
    // Winning sets the full completion score at once, but its instant part starts at 0 and takes
    // in the 300 only when the bonus is counted.
    EXPECT_EQ(scores.completionInstantScore(), 0u);
    scores.updateGoodGameBonusCount();
    EXPECT_EQ(scores.completionInstantScore(), 300u);
    ScoresCounter empty(level, random);
    // With nothing left over the list of surpluses exists but is empty, and the good game bonus is
    // still paid.
    empty.onGameWon(0, 0);
    EXPECT_EQ(empty.completionScore(), 300u);
    EXPECT_TRUE(empty.surpluses()->empty());
}

TEST(StreakMeterShares, CheckPointsPayAShareOfThePrice) {
    runtime::SeededRandom random(1);
    StreakMeter streak(3472, nullptr, random);
    std::vector<uint32_t> paid;
    for (int card = 1; card <= 20; ++card) {
        const uint32_t bonus = streak.onCardUsed();
        // A checkpoint falls on each fifth card; the cards between must pay nothing.
        if (card % 5 == 0) paid.push_back(bonus);
        else EXPECT_EQ(bonus, 0u);
    }
    // The shares of 3472 are 5, 15 and 30 per cent: 173.6, 520.8 and 1041.6, paid as 174, 521 and
    // 1042. The fourth checkpoint pays no points but still counts as a bonus.
    EXPECT_EQ(paid, (std::vector<uint32_t>{174, 521, 1042, 0}));
    EXPECT_EQ(streak.getState().bonuses, 4u);
    // Progress reads 5 at card 20, not 0, so a full meter can be told from an empty one.
    EXPECT_EQ(streak.getState().progress, 5u);  // a bonus waits
    EXPECT_EQ(streak.maxStreak(), 20u);
}

TEST(StreakMeterShares, DoublerListingAndUndo) {
    runtime::SeededRandom random(1);
    StreakMeter streak(3472, nullptr, random);
    // With two per card the second checkpoint comes at the fifth card instead of the tenth, and it
    // pays the same 521.
    streak.setStreakMultiplier(2);
    for (int i = 0; i < 4; ++i) streak.onCardUsed();  // 8
    EXPECT_EQ(streak.currentCheckpoint(), 1u);
    EXPECT_EQ(streak.onCardUsed(), 521u);  // 9 to 11 passes 10
    EXPECT_EQ(streak.currentCheckpoint(), 2u);

    StreakMeter plain(3472, nullptr, random);
    for (int i = 0; i < 7; ++i) plain.onCardUsed();
    // A listing ends the streak, but the checkpoint passed at card 5 and its bonus stay.
    plain.onDeckListed();
    EXPECT_EQ(plain.currentStreak(), 0u);
    EXPECT_EQ(plain.currentCheckpoint(), 1u);
    EXPECT_TRUE(plain.hasBonuses());

    StreakMeter undo(3472, nullptr, random);
    for (int i = 0; i < 5; ++i) undo.onCardUsed();
    // Undoing the fifth card falls back below the checkpoint, so the bonus it brought is taken
    // away as well.
    undo.onUndo();
    EXPECT_EQ(undo.currentStreak(), 4u);
    EXPECT_FALSE(undo.hasBonuses());
    EXPECT_EQ(undo.getState().progress, 4u);
}

TEST(StarsAndCoins, StarPointsAndThresholds) {
    StarMeter meter;
    meter.prepare(1566, 4200);
    // The points are the minimum, half the maximum and the maximum, in rising order. Here half of
    // 4200 lies above the minimum; in the next case half of 4000 lies below 2500 and comes first.
    EXPECT_EQ(meter.starPoints(), (std::vector<uint32_t>{1566, 2100, 4200}));
    meter.prepare(2500, 4000);
    EXPECT_EQ(meter.starPoints(), (std::vector<uint32_t>{2000, 2500, 4000}));
    // Reaching a point is enough to earn its star. The mask gains one bit per star from the lowest
    // up, so it goes 0, 1, 3, 7.
    const std::vector<std::pair<uint32_t, uint32_t>> table{{1999, 0}, {2000, 1}, {2500, 3}, {3999, 3}, {4000, 7}};
    for (const auto& [score, mask] : table) {
        meter.updateTotalScore(0, score);
        EXPECT_EQ(meter.currentStars().mask(), mask) << score;
    }
    meter.updateTotalScore(0, 100);  // stars follow the score down
    EXPECT_EQ(meter.currentStars().mask(), 0u);
}

TEST(StarsAndCoins, CoinsForNewStarsAndScore) {
    // The reset has to come first, because init does nothing once the constants are set.
    Constants::reset();
    Constants::init(Json{{"star_coins", 40}});
    CoinsCounter fresh(LevelStars{});
    fresh.updateStars({}, LevelStars::createFromMask(7));
    fresh.updateTotalScore(0, 26400);
    EXPECT_EQ(fresh.coinsTotal(), 0u);  // not won yet
    fresh.onGameWon(0);
    EXPECT_EQ(fresh.getStarsCoins(), (std::vector<uint32_t>{40, 40, 40}));
    EXPECT_EQ(fresh.scoreBonusCoins(), 25u);
    // Three new stars at 40 coins and 25 for the score: 3 * 40 + 25 = 145.
    EXPECT_EQ(fresh.coinsTotal(), 145u);

    // Mask 3 means two stars were held before this round, so only the third one pays.
    CoinsCounter held(LevelStars::createFromMask(3));
    held.updateStars({}, LevelStars::createFromMask(7));
    held.updateTotalScore(0, 999);
    held.onGameWon(0);
    EXPECT_EQ(held.totalStarsBonusCoins(), 40u);
    EXPECT_EQ(held.scoreBonusCoins(), 0u);
    Constants::reset();
}

TEST(StarsAndCoins, LevelStarsMask) {
    // The first and third flags set bits 1 and 4, giving 5. Merging in bit 1, already set, changes
    // nothing.
    auto stars = LevelStars::createFromValues(true, false, true);
    EXPECT_EQ(stars.mask(), 5u);
    EXPECT_EQ(stars.amount(), 2u);
    EXPECT_EQ(stars.toObject(), Json::parse("[true, false, true]"));
    stars.mergeWith(LevelStars::createFromMask(1));
    EXPECT_EQ(stars.mask(), 5u);
}

TEST(RoundPrices, UndoAndPlayOnPrices) {
    PricesStorage::reset();
    GameType::setCoinsGame(true);
    // An undo costs half the price times one more than the undos used, cut down to a round number:
    // 450 with two used gives 675, then 670, and 3750 gives 1875, then 1800.
    const std::vector<std::tuple<uint32_t, uint32_t, int64_t>> coinsGame{
        {100, 0, 50}, {100, 1, 100}, {100, 2, 150}, {100, 3, 200}, {450, 0, 220}, {450, 1, 450}, {450, 2, 670},
        {450, 3, 900}, {3750, 0, 1800}, {101, 0, 50}};
    for (const auto& [price, used, expected] : coinsGame)
        EXPECT_EQ(PricesStorage::calculateUndoPrice(price, used).amount, expected) << price << " " << used;
    GameType::setCoinsGame(false);
    EXPECT_EQ(PricesStorage::calculateUndoPrice(100, 0).amount, 0);
    EXPECT_EQ(PricesStorage::calculateUndoPrice(100, 2).amount, 6);
    PricesStorage::init(Json::parse(R"({"undo": [10, 20], "more_cards": [300, 600, 900], "refill_lives": [5, 9], "boosters": {"price": 120}, "booster": 90})"));
    // A configured list is indexed by the undos used, and past its end the last price holds: five
    // used still costs 20.
    for (auto [used, expected] : std::vector<std::pair<uint32_t, int64_t>>{{0, 10}, {1, 20}, {5, 20}})
        EXPECT_EQ(PricesStorage::calculateUndoPrice(100, used).amount, expected);
    GameType::setCoinsGame(true);
    // Tiers count from 1 in the list and tier 0 is free. Tier 5 takes the last entry, 900.
    for (auto [tier, expected] : std::vector<std::pair<uint32_t, int64_t>>{{0, 0}, {1, 300}, {5, 900}})
        EXPECT_EQ(PricesStorage::calculatePlayOnPrice(tier).amount, expected);
    EXPECT_EQ(PricesStorage::getBoosterPrice("MagicEye").amount, 120);
    EXPECT_EQ(PricesStorage::refillLivesPrice(0).amount, 5);  // the index never goes below 0
    EXPECT_EQ(PricesStorage::refillLivesPrice(7).amount, 9);
    // Unlike Constants, a second init here takes effect without a reset: tier 2 cost 600 under the
    // list before.
    PricesStorage::init(Json::parse(R"({"more_cards": [], "undo": [-4]})"));
    EXPECT_EQ(PricesStorage::calculatePlayOnPrice(2).amount, 0);  // an empty list costs nothing
    PricesStorage::reset();
    EXPECT_EQ(PricesStorage::calculatePlayOnPrice(2).amount, 1800);
    EXPECT_FALSE(PricesStorage::getWildCardPrice());
    // With no booster price set the answer is the largest 32-bit signed number.
    EXPECT_EQ(PricesStorage::getBoosterPrice("x").amount, 2147483647);
}

TEST(RoundPrices, RewardsAndConstantsDefaults) {
    PricesStorage::init(Json::parse(R"({"rewards": {"big_request": 4000}})"));
    // Amounts left out of the rewards object keep their defaults; only the big one changes.
    EXPECT_EQ(PricesStorage::REWARD_SMALL_AMOUNT(), 500u);
    EXPECT_EQ(PricesStorage::REWARD_BIG_AMOUNT(), 4000u);
    EXPECT_EQ(PricesStorage::REWARD_FOR_INVITE_AMOUNT(), 5000u);
    PricesStorage::reset();

    Constants::reset();
    Constants::init(Json::parse(R"({"islands_count": 0, "max_lives_count": -3, "min_level_num_for_expert_levels": 10})"));
    EXPECT_EQ(Constants::ISLANDS_COUNT(), 0u);
    EXPECT_EQ(Constants::MAX_LIVES_COUNT(), 0u);  // a negative count clamps at 0
    // This one is a plain constant, so the 10 in the settings has no effect on it.
    EXPECT_EQ(Constants::MIN_LEVEL_NUM_FOR_EXPERT_LEVELS, 300u);
    Constants::init(Json::parse(R"({"islands_count": 7})"));  // a second init changes nothing
    EXPECT_EQ(Constants::ISLANDS_COUNT(), 0u);
    Constants::reset();
    Constants::init(Json::object(), 1234);
    EXPECT_EQ(Constants::ISLANDS_COUNT(), 3u);
    EXPECT_EQ(Constants::REFILL_LIVES_TIMEOUT_MM(), 20u);
    EXPECT_EQ(Constants::INSTALLATION_DATE(), 1234.0);
    Constants::reset();
}

TEST(RoundClock, RunsPausesAndForgivesOverrun) {
    runtime::ManualClock clock(0);
    GameTimeController time(clock);
    time.prepare(10000);
    clock.advance(5000);
    EXPECT_EQ(time.timeLeft(), 10000u);  // not started
    time.start();
    clock.advance(4000);
    EXPECT_EQ(time.timeLeft(), 6000u);
    time.unpause();  // running: nothing
    time.pause();
    clock.advance(9000);
    EXPECT_EQ(time.timeLeft(), 6000u);
    time.unpause();
    clock.advance(20000);
    EXPECT_EQ(time.timeLeft(), 0u);
    // The clock ran 14,000 ms past the end, and that debt is dropped: the player gets the full
    // 30,000, not 16,000.
    time.addTime(30000);
    EXPECT_EQ(time.timeLeft(), 30000u);
    time.stop();
    time.pause();
    time.unpause();  // stopped for good
    clock.advance(1000);
    EXPECT_EQ(time.timeLeft(), 30000u);
}
