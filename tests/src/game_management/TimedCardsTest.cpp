/*
 * Drives the bomb and remover cards on a manual clock and checks when they expire, when the bomb's
 * warning sounds and what pausing does to both. TimedFixture creates a card, attaches it to the
 * clock, timers and recording sounds, and notes the time of each expiry. A test then calls
 * startTicking and moves time with run. An uncovered card counts at once; a covered one waits for
 * its last lock to go.
 */
#include <gtest/gtest.h>

#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/core/cards/TimerCards.h"

using namespace game;

namespace {

class RecordingSounds : public IPausableSounds {
public:
    int startPausableChannel(const std::string& name, double volume) override {
        // The channel number is fixed at 7, so a stop recorded as 7 shows the card kept the number
        // it was given.
        started.push_back({name, volume});
        startedAt = clock->monotonicMs();
        return 7;
    }
    // Measures from the latest start and does not stand still during a pause.
    int64_t pausableChannelPosition(int) override { return clock->monotonicMs() - startedAt; }
    void stopPausableChannel(int channel) override { stopped.push_back(channel); }
    void pausePausableChannels() override { ++pauses; }
    void resumePausableChannels() override { ++resumes; }
    const runtime::ManualClock* clock = nullptr;
    std::vector<std::pair<std::string, double>> started;
    std::vector<int> stopped;
    int64_t startedAt = 0;
    int pauses = 0, resumes = 0;
};

struct TimedFixture : ::testing::Test {
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    RecordingSounds sounds;
    std::vector<uint32_t> expiries;
    // The sounds read the clock as soon as a channel starts, so the pointer must be set before a
    // test ticks.
    void SetUp() override { sounds.clock = &clock; }
    template <typename T>
    std::shared_ptr<T> make(std::vector<uint32_t> covers = {}) {
        Card base(3, 0, 0, 0, std::move(covers));
        auto card = std::make_shared<T>(&base, CardSuit::SPADES, 5);
        card->attach(&clock, &timers, &sounds);
        card->onTimerFinished([this](TimerCard& c) { expiries.push_back(uint32_t(clock.monotonicMs())); });
        return card;
    }
    void run(int64_t ms) {
        // Timers are updated once per 250 ms, so an expiry is recorded at a multiple of 250.
        for (int64_t t = 0; t < ms; t += 250) {
            clock.advance(250);
            timers.update();
        }
    }
};

}  // namespace

TEST_F(TimedFixture, BombExpiresAfterThirtySecondsAndWarnsBefore) {
    auto bomb = make<BombCard>();
    bomb->startTicking();
    run(19000);
    EXPECT_TRUE(sounds.started.empty());
    run(250);
    ASSERT_EQ(sounds.started.size(), 1u);  // at 19,250 ms
    EXPECT_EQ(sounds.started[0].second, 0.6);
    // 19,000 + 250 + 10,750 ms is exactly the bomb's 30 seconds.
    run(10750);
    EXPECT_EQ(expiries, (std::vector<uint32_t>{30000}));
    EXPECT_EQ(bomb->timeLeft(), 0u);
    // Lost by this bomb: the explosion plays on.
    bomb->onFinish();
    EXPECT_TRUE(sounds.stopped.empty());
}

TEST_F(TimedFixture, BombPausedLateSchedulesNoWarning) {
    auto bomb = make<BombCard>();
    bomb->startTicking();
    run(22000);
    bomb->pause();
    EXPECT_EQ(bomb->timeLeft(), 8000u);
    EXPECT_EQ(sounds.pauses, 1);  // the warning was playing, it pauses with the clock
    run(60000);
    EXPECT_TRUE(expiries.empty());
    bomb->unpause();
    EXPECT_EQ(sounds.resumes, 1);
    run(8000);
    EXPECT_EQ(expiries.size(), 1u);
    // Resuming with 8,000 ms left is past the moment the warning starts, so no second one is
    // scheduled.
    EXPECT_EQ(sounds.started.size(), 1u);
}

TEST_F(TimedFixture, PlayedBombStopsClockAndWarning) {
    auto bomb = make<BombCard>();
    bomb->startTicking();
    run(20000);
    UsualCard four(nullptr, CardSuit::HEARTS, 4);
    EXPECT_EQ(bomb->interactWithCard(four), CardsInteractionResult(true, true, false));
    EXPECT_EQ(sounds.stopped, (std::vector<int>{7}));
    run(20000);
    EXPECT_TRUE(expiries.empty());
    // Playing the bomb at 20,000 ms freezes its countdown at 10,000; the time run afterwards does
    // not count.
    EXPECT_EQ(bomb->timeLeft(), 10000u);
}

TEST_F(TimedFixture, RoundWonStopsAnEarlyWarning) {
    auto bomb = make<BombCard>();
    bomb->startTicking();
    run(24250);  // warning played 5,000 ms
    bomb->onFinish();
    EXPECT_EQ(sounds.stopped, (std::vector<int>{7}));
}

TEST_F(TimedFixture, CoveredBombStartsWhenItsLastCoverGoes) {
    auto bomb = make<BombCard>({1, 2});
    // Called while covered, this starts no countdown, yet it need not be called again: removing
    // the last lock starts it.
    bomb->startTicking();
    run(5000);
    EXPECT_EQ(bomb->timeLeft(), 30000u);
    EXPECT_EQ(bomb->toFullObject()["time_left"], 30000);
    bomb->removeLockBy(1);
    run(5000);
    EXPECT_EQ(bomb->timeLeft(), 30000u);
    bomb->removeLockBy(2);
    run(5000);
    // Counting began at 10,000 ms, when lock 2 went, so 5,000 of the 30,000 are used.
    EXPECT_EQ(bomb->timeLeft(), 25000u);
}

TEST_F(TimedFixture, RemoverFiresEveryFifteenSeconds) {
    auto remover = make<RemoverCard>();
    remover->startTicking();
    run(46000);
    // The countdown starts over after an expiry, so 46 seconds hold three of them.
    EXPECT_EQ(expiries, (std::vector<uint32_t>{15000, 30000, 45000}));
    EXPECT_FALSE(remover->toFullObject().contains("time_left"));
}

TEST_F(TimedFixture, RemoverCoveredWhenItsBoosterCameNeverTicks) {
    auto remover = make<RemoverCard>({1});
    // The booster is announced while the card is still covered, so uncovering it must not start
    // the countdown.
    remover->prepareForBooster(RemoverCardRemoveBooster());
    remover->removeLockBy(1);
    run(30000);
    EXPECT_TRUE(expiries.empty());
    EXPECT_TRUE(remover->interactWithBooster(RemoverCardRemoveBooster()));
    EXPECT_FALSE(remover->interactWithBooster(BombCardRemoveBooster()));
}

TEST_F(TimedFixture, PauseAndResumeKeepElapsedTime) {
    auto remover = make<RemoverCard>();
    remover->startTicking();
    run(10000);
    remover->pause();
    remover->pause();  // a second pause changes nothing
    run(30000);
    EXPECT_EQ(remover->timeLeft(), 5000u);
    remover->unpause();
    run(5000);
    // 10,000 ms ticked, 30,000 paused and the remaining 5,000 ticked: the expiry comes at 45,000.
    EXPECT_EQ(expiries, (std::vector<uint32_t>{45000}));
}
