/*
 * Checks the object that links the end-of-game coins animation to the star meter. It forwards
 * calls to functions handed to it and keeps the earlier stars and the finish info. The tests run
 * the same round of calls before those functions are set, while they are set and after destroy,
 * and compare both the answers and the log of calls. Outside the middle stage nothing may be
 * forwarded and the points must be zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"

using namespace game;

namespace {

struct Calls {
    std::vector<std::string> log;
};

// The lambdas refer to the caller's log, so nothing may be forwarded once that log is gone. Each
// one returns different numbers, so a mixed-up function shows in the answers.
void fill(EndGameCoinsAnimationData& data, Calls& calls) {
    data.setStarMeterMethods(
        [&](display::DisplayObjectContainer& c) {
            calls.log.push_back("moveTo");
            return ViewComponentData::createFromPoint(display::Point(7, 9), c);
        },
        [&] { calls.log.push_back("moveBack"); },
        [&](int32_t i) { calls.log.push_back("activate " + std::to_string(i)); },
        [&](int32_t i) {
            calls.log.push_back("starPivot " + std::to_string(i));
            return display::Point(float(10 * i), 5);
        },
        [&] {
            calls.log.push_back("scoresPivot");
            return display::Point(3, 4);
        },
        [&] { calls.log.push_back("scoreBlink"); });
}

// Runs every forwarding operation once and answers what they answered.
std::vector<std::string> runAll(EndGameCoinsAnimationData& data, display::DisplayObjectContainer& container) {
    std::vector<std::string> answers;
    // The order here sets the order expected in the log. It differs from the order of the
    // arguments in fill, where moveBack comes second, so swapped functions show up too. Only the
    // calls that return a point add an answer.
    const auto snapshot = data.moveStarMeterTo(container);
    answers.push_back("pivot " + std::to_string(int(snapshot.pivot().x)) + "," + std::to_string(int(snapshot.pivot().y)));
    data.activateStar(2);
    const auto star = data.getStarPivot(1);
    answers.push_back("star " + std::to_string(int(star.x)) + "," + std::to_string(int(star.y)));
    const auto scores = data.getScoresPivot();
    answers.push_back("scores " + std::to_string(int(scores.x)) + "," + std::to_string(int(scores.y)));
    data.scoreBlink();
    data.moveStarMeterBack();
    return answers;
}

}  // namespace

TEST(EndGameCoinsAnimationData, ForwardsToTheStarMeterAndAnswersDefaultsOutsideItsWindow) {
    auto container = std::make_shared<display::Sprite>();
    EndGameCoinsAnimationData data;
    Calls calls;

    // Before the HUD fills it: nothing is called, defaults come back.
    EXPECT_EQ(runAll(data, *container), (std::vector<std::string>{"pivot 0,0", "star 0,0", "scores 0,0"}));

    fill(data, calls);
    // Star 1 answers (10, 5), since the fake multiplies the index by ten.
    EXPECT_EQ(runAll(data, *container), (std::vector<std::string>{"pivot 7,9", "star 10,5", "scores 3,4"}));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"moveTo", "activate 2", "starPivot 1", "scoresPivot", "scoreBlink",
                                                   "moveBack"}));

    // After destroy (twice): nothing is called again.
    data.destroy();
    data.destroy();
    // The log still holds the earlier round and has to be emptied before silence can be checked.
    calls.log.clear();
    EXPECT_EQ(runAll(data, *container), (std::vector<std::string>{"pivot 0,0", "star 0,0", "scores 0,0"}));
    EXPECT_TRUE(calls.log.empty());
}

TEST(EndGameCoinsAnimationData, KeepsTheStarsItWasGivenUntilDestroyed) {
    EndGameCoinsAnimationData data;
    EXPECT_FALSE(data.prevStars());
    EXPECT_FALSE(data.gameFinishInfo());

    auto progress = LevelStars::createFromMask(1);
    GameFinishInfo info;
    info.won = true;
    info.starCoins = {5, 7};
    info.scoreBonusCoins = 3;
    data.setPrevStars(progress);
    data.setGameFinishInfo(info);
    // A later progress update does not reach the copy.
    progress = LevelStars::createFromMask(7);
    EXPECT_EQ(data.prevStars()->mask(), 1u);
    // The total adds both star rewards and the score bonus: 5 + 7 + 3 = 15.
    EXPECT_EQ(data.gameFinishInfo()->getTotalCoinsReward(), 15);

    // Destroying drops the kept values as well as the functions, and both read as empty again.
    data.destroy();
    EXPECT_FALSE(data.prevStars());
    EXPECT_FALSE(data.gameFinishInfo());
}
