// The flight of coins: timing, launch order, arrivals and their callbacks.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/coins/FlyingCoins.h"
#include "graphics/particles/ParticleRenderer.h"

using namespace game;
using namespace dialogtest;

namespace {

// Checks coin flights frame by frame against fixed times and counts. Each test builds FlyingCoins
// on a sprite that hangs on the stage, sets the callbacks, calls start, then moves time with
// advance and compares what the callbacks recorded. The sprite's child count shows what a flight
// leaves behind.
class FlyingCoinsTest : public DialogTest {
protected:
    FlyingCoinsTest() : container(std::make_shared<display::Sprite>()) { dm->stage()->addChild(container); }
    std::shared_ptr<display::Sprite> container;
    // The fixed seed makes the jitter of the launch delays repeat from run to run. GoogleTest
    // builds a new fixture for each test, so no test depends on the draws of another.
    runtime::SeededRandom seeded{42};
};

}  // namespace

TEST_F(FlyingCoinsTest, SevenCoinsOver800UnitsInTwoSeconds) {
    FlyingCoins coins({0, 100}, {800, 100}, 7, container, 1, -1, &seeded);
    std::vector<std::pair<double, bool>> arrivals;
    std::vector<double> times;
    int completed = 0;
    double elapsed = 0;
    coins.onCoin = [&](double progress, bool last) {
        arrivals.push_back({progress, last});
        times.push_back(elapsed);
    };
    coins.onComplete = [&] {
        ++completed;
        EXPECT_EQ(arrivals.size(), 7u) << "after the last coin";
    };
    coins.start(2, -0.2, 80);
    // The 2 s split into one coin's flight and the spread of the arrivals: 1.25 + 0.75 = 2, where
    // 0.75 is the 6 gaps of 0.125 between 7 coins.
    EXPECT_NEAR(coins.coinTime(), 1.25, 1e-9);
    EXPECT_NEAR(coins.step(), 0.125, 1e-9);
    EXPECT_NEAR(coins.coinsArrivingTime(), 0.75, 1e-9);
    const std::vector<double>& delays = coins.coinTweenDelays();
    ASSERT_EQ(delays.size(), 7u);
    EXPECT_DOUBLE_EQ(delays[0], 0);
    EXPECT_DOUBLE_EQ(delays[6], 0.75);
    // The first and last delays are exact, which keeps the total at 2 s; those between may stray
    // by 0.3 of a step. Neighbours straying towards each other still keep 0.4 * 0.125 = 0.05 s, so
    // the launch order holds.
    for (int i = 1; i < 6; ++i) {
        EXPECT_LE(std::fabs(delays[i] - i * 0.125), 0.3 * 0.125 + 1e-9) << i;
        EXPECT_GT(delays[i], delays[i - 1]);
    }
    // 150 frames make 2.5 s, so a callback repeated after the end would be counted too. The time
    // is raised before advance because onCoin reads it during that call.
    for (int f = 0; f < 150; ++f) {
        elapsed += 1.0 / 60;
        advance(1.0 / 60);
    }
    ASSERT_EQ(arrivals.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Progress is the share of coins landed, not of time: 1/7 at the first and 1 at the last.
        EXPECT_NEAR(arrivals[i].first, (i + 1) / 7.0, 1e-9);
        EXPECT_EQ(arrivals[i].second, i == 6);
    }
    EXPECT_NEAR(times.front(), 1.25, 0.04);
    EXPECT_NEAR(times.back(), 2.0, 0.04);
    EXPECT_EQ(completed, 1);
    // Only the stopped trail is left in the container.
    ASSERT_NE(coins.particles(), nullptr);
    EXPECT_EQ(container->numChildren(), 1);
    coins.destroy();
    EXPECT_EQ(container->numChildren(), 0);
}

TEST_F(FlyingCoinsTest, EdgeCountsBendsAndDestroyInFlight) {
    {
        FlyingCoins none({0, 0}, {400, 0}, 0, container, 1, -1, &seeded);
        int calls = 0;
        none.onCoin = [&](double, bool) { ++calls; };
        none.onComplete = [&] { ++calls; };
        none.start(1, 0.16, 70);
        advance(1.5);
        // Without coins even onComplete stays silent, although 1.5 s is past the 1 s flight.
        EXPECT_EQ(calls, 0);
    }
    {
        FlyingCoins one({0, 0}, {400, 0}, 1, container, 1, -1, &seeded);
        std::vector<std::string> calls;
        one.onCoin = [&](double p, bool last) { calls.push_back(std::to_string(p) + (last ? " last" : "")); };
        one.onComplete = [&] { calls.push_back("complete"); };
        one.start(1, 0.16, 70);
        // A single coin has no gaps to spread, so its flight takes the whole second.
        EXPECT_DOUBLE_EQ(one.coinsArrivingTime(), 0);
        EXPECT_DOUBLE_EQ(one.coinTime(), 1);
        advance(1.1);
        EXPECT_EQ(calls, (std::vector<std::string>{std::to_string(1.0) + " last", "complete"}));
    }
    {
        // The same two points and opposite bends bow to opposite sides of the line.
        FlyingCoins path({0, 0}, {400, 0}, 3, container, 1, -1, &seeded);
        EXPECT_GT(path.pathFor(0.16, 0)[1].y, 0);
        EXPECT_LT(path.pathFor(-0.16, 0)[1].y, 0);
        EXPECT_NEAR(path.pathFor(0.16, 0)[1].y, 0.16 * 400, 1e-3);
        // The second argument flattens the bow by up to a fifth: 64 at 0, and 64 * 0.802 = 51.328
        // at 0.99.
        EXPECT_NEAR(path.pathFor(0.16, 0.99)[1].y, 0.16 * 400 * (1 - 0.2 * 0.99), 1e-3);
    }
    {
        // Coinciding ends neither divide by zero nor run for ever.
        FlyingCoins still({10, 10}, {10, 10}, 4, container, 1, -1, &seeded);
        int arrived = 0;
        still.onCoin = [&](double, bool) { ++arrived; };
        still.start(0.5, 0.2, 80);
        advance(0.7);
        EXPECT_EQ(arrived, 4);
        still.destroy();
    }
    {
        auto coins = std::make_unique<FlyingCoins>(display::Point{0, 0}, display::Point{600, 0}, 5, container, 1, -1, &seeded);
        int calls = 0;
        coins->onCoin = [&](double, bool) { ++calls; };
        coins->onComplete = [&] { ++calls; };
        coins->start(2, 0.2, 80);
        advance(1.4);
        // Coins may have landed by 1.4 s of 2, so the count is kept here and must not grow after
        // destroy.
        const int before = calls;
        EXPECT_GT(container->numChildren(), 0);
        coins->destroy();
        EXPECT_EQ(container->numChildren(), 0) << "coins in flight and the trail vanish";
        advance(2);
        EXPECT_EQ(calls, before);
    }
}
