/*
 * Drives a LearningController through player progress, lesson reports and simulated restarts, and
 * checks which tutorial levels and lessons it then counts as done. Fetched progress and reported
 * wins set the passed levels, while one-time lessons are stored as flags through
 * ClientValuesStorage, which hands them to a fake server. The fixture's startRun() builds storage
 * and controller anew from that server's copy, so a lesson still seen afterwards must have been
 * stored. ClientValuesStorage is reached through static calls and outlives a single test, so it is
 * reset before each start and after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configuration/IslandsStorage.h"
#include "core/save/ClientValuesStorage.h"
#include "game_management/module/GameFacade.h"
#include "game_management/module/GameModuleServices.h"
#include "learning/LearningController.h"
#include "learning/game/LearningGameFacade.h"
#include "player/Player.h"
#include "player/PlayerProgress.h"

using namespace game;

namespace {

// Keeps every value the storage hands over, as the server would, so a later
// run can start from them.
class ServerValues : public IClientValuesProxy {
public:
    void valueUpdated(const std::vector<ClientValue>& values, const std::vector<std::string>&) override {
        // A key sent again replaces its old value, so the map holds the newest value of each key.
        for (const auto& v : values) stored[v.key] = v.value;
    }
    runtime::Json cookies() const {
        // Made an array up front, so that an empty store still gives an empty list rather than
        // null.
        runtime::Json list = runtime::Json::array();
        for (const auto& [key, value] : stored) list.push_back({{"key", key}, {"value", value}});
        return list;
    }
    std::map<std::string, runtime::Json> stored;
};

// The progress of a player standing on island-level (the level after the
// last starred one), with scores of other passed levels.
PlayerProgress progressAt(uint32_t island, uint32_t level, std::vector<std::pair<LevelId, uint32_t>> scores = {}) {
    runtime::Json table = runtime::Json::object();
    // For 2-5 this stars 2-4. At level 1 the island has no earlier level to star, so progressAt(1,
    // 1) starts from an empty table, a new player.
    if (level > 1) table[std::to_string(island)][std::to_string(level - 1)] = {{"score", 100}, {"stars", 1}};
    for (const auto& [id, score] : scores)
        table[std::to_string(id.island())][std::to_string(id.level())] = {{"score", score}, {"stars", 1}};
    PlayerProgress progress;
    progress.init(table);
    // Checks the helper itself: with another current level the caller's expectations would mean
    // nothing. It is EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(progress.currentLevel(), LevelId(island, level));
    return progress;
}

struct Bookkeeping : ::testing::Test {
    // startRun() does not replace the server, the player or the step list, so all three carry over
    // from one run to the next.
    std::shared_ptr<ServerValues> server = std::make_shared<ServerValues>();
    Player player;
    std::vector<std::string> steps;
    // Declared last and so destroyed first: its Env points to player and writes to steps.
    std::unique_ptr<LearningController> controller;

    void SetUp() override { startRun(); }
    void TearDown() override { ClientValuesStorage::reset(); }

    // A new run of the program: the client values come back from the server's copy.
    void startRun() {
        // Drops what the previous run held in memory, so the new run starts from the server's copy
        // alone.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(server->cookies(), server);
        LearningController::Env env;
        env.player = &player;
        env.steps = [this](uint32_t, const std::string& step, uint32_t, uint32_t) { steps.push_back(step); };
        controller = std::make_unique<LearningController>(env);
    }
};

}  // namespace

TEST_F(Bookkeeping, TheCurrentLevelDecidesWhichTutorialLevelsArePassedAndWhichRoundALevelGets) {
    // The first two flags are the expected passed levels; the last two tell whether 1-1 and 1-2
    // should get a LearningGameFacade rather than an ordinary round.
    struct Case {
        uint32_t island, level;
        bool first, second;
        bool tutorialRoundFor11, tutorialRoundFor12;
    };
    const Case cases[] = {
        {1, 1, false, false, true, true},    // a new player
        {1, 2, true, false, false, true},    // a replay of 1-1 is an ordinary round
        {1, 3, true, true, false, false},    // both passed
        {2, 2, true, true, false, false},
        {13, 18, true, true, false, false},
    };
    GameModuleServices services;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.island) + "-" + std::to_string(c.level));
        // One controller takes all the rows in turn, so each fetch has to bring its flags up to
        // the new level.
        controller->fetch(progressAt(c.island, c.level));
        EXPECT_EQ(controller->isFirstLevelPassed(), c.first);
        EXPECT_EQ(controller->isSecondLevelPassed(), c.second);
        EXPECT_EQ(controller->isLearningPassed(), c.first && c.second);
        EXPECT_EQ(controller->hasActiveLearning(LevelId(1, 1)), !c.first);
        EXPECT_EQ(controller->hasActiveLearning(LevelId(1, 2)), !c.second);
        // Levels outside the tutorial have no active learning even for a new player, and the
        // expert level 1-1 is not taken for the ordinary one.
        EXPECT_FALSE(controller->hasActiveLearning(LevelId(2, 1)));
        EXPECT_FALSE(controller->hasActiveLearning(LevelId(1, 1, true)));
        auto first = controller->createGameFacade(LevelId(1, 1), services);
        auto second = controller->createGameFacade(LevelId(1, 2), services);
        // The facade's type is what tells the rounds apart: the cast gives null for an ordinary
        // one. At 1-2 the first facade is ordinary and the second is a LearningGameFacade.
        EXPECT_EQ(dynamic_cast<LearningGameFacade*>(first.get()) != nullptr, c.tutorialRoundFor11);
        EXPECT_EQ(dynamic_cast<LearningGameFacade*>(second.get()) != nullptr, c.tutorialRoundFor12);
        first->destroy();
        second->destroy();
    }
}

TEST_F(Bookkeeping, WinningTheSecondLevelCompletesTheTutorialOnce) {
    controller->fetch(progressAt(1, 1));
    controller->sessionStarted();
    // The win itself moves the flag; no new fetch() is needed.
    controller->onLevelPassed(LevelId(1, 1));
    EXPECT_TRUE(controller->isFirstLevelPassed());
    EXPECT_FALSE(controller->isSecondLevelPassed());
    controller->onLevelPassed(LevelId(2, 2));  // another island changes nothing
    EXPECT_FALSE(controller->isSecondLevelPassed());
    controller->onLevelPassed(LevelId(1, 2));
    controller->onLevelPassed(LevelId(1, 2));
    controller->sessionStarted();
    EXPECT_TRUE(controller->isLearningPassed());
    // The repeated win of 1-2 and the session started after completion add no step, so each name
    // stands here once.
    EXPECT_EQ(steps, (std::vector<std::string>{"session_started", "learning_complete"}));
}

TEST_F(Bookkeeping, ANewDeviceFarAheadCountsTheLessonsOfPassedLevelsAsSeen) {
    // No lesson is reported as shown in this test: what counts as seen below follows from this
    // progress, with 2-4, 1-10 and 2-1 passed.
    controller->fetch(progressAt(2, 5, {{LevelId(1, 10), 900}, {LevelId(2, 1), 700}}));
    EXPECT_TRUE(controller->isLearningPassed());
    EXPECT_TRUE(controller->isWildCardLearningPassed());
    EXPECT_TRUE(controller->isSkipAvailable("SealedCard"));
    EXPECT_TRUE(controller->isSkipAvailable("HunterCard"));
    EXPECT_FALSE(controller->isSkipAvailable("TimerCard"));  // 2-9 is still to come
    // 2-5 has the ordinal 18 + 5 = 23 and 2-9 has 18 + 9 = 27, so this card lies ahead.
    EXPECT_EQ(controller->specialCardLearningInLevel(LevelId(2, 9), {}), "TimerCard");
    // Level 1-10 still introduces its card, now skippable.
    EXPECT_EQ(controller->specialCardLearningInLevel(LevelId(1, 10), {}), "SealedCard");
    EXPECT_EQ(controller->specialCardLearningInLevel(LevelId(1, 11), {}), std::nullopt);
    // And the flags reached the server, so the next device sees them too.
    EXPECT_EQ(server->stored.count("SealedCardSpecialCardLearningShown"), 1u);
    EXPECT_EQ(server->stored.count("WildCardLearningShown"), 1u);
}

TEST_F(Bookkeeping, EveryOneTimeLessonIsStillSeenAfterARestart) {
    // The profile lives in player, which the restart keeps. The lessons that are no longer needed
    // afterwards are therefore gone because of stored flags, not for want of wild cards or
    // boosters.
    player.updateProfile({{"wildCards", 2}, {"boosters", {"TimerCardRemover", "MagicEye"}}});
    controller->fetch(progressAt(1, 3));
    EXPECT_TRUE(controller->needWildCardLearning(LevelId(1, 3)));
    EXPECT_TRUE(controller->needUndoLearning(LevelId(1, 3)));
    EXPECT_TRUE(controller->needBoosterLearning("TimerCardRemover"));
    EXPECT_FALSE(controller->isBonusCardLearningPassed("BonusGoldenCard"));
    EXPECT_FALSE(controller->isTotemLearningPassed());

    controller->specialCardLearningShown("SealedCard");
    controller->wildCardLearningShown();
    controller->undoLearningShown();
    controller->boosterLearningComplete("TimerCardRemover");
    controller->bonusCardLearningShown("BonusGoldenCard");
    controller->bonusCardSelectionShown("BonusGoldenCard");
    // Called twice on purpose: selections are counted, not just flagged, and the count of 2 must
    // survive the restart.
    controller->bonusCardSelectionShown("BonusGoldenCard");
    controller->totemLearningPassed();

    startRun();
    // The same level as before the restart, so progress cannot explain the changed answers.
    controller->fetch(progressAt(1, 3));
    EXPECT_TRUE(controller->isSkipAvailable("SealedCard"));
    EXPECT_FALSE(controller->needWildCardLearning(LevelId(1, 3)));
    EXPECT_FALSE(controller->needUndoLearning(LevelId(1, 3)));
    EXPECT_FALSE(controller->needBoosterLearning("TimerCardRemover"));
    EXPECT_TRUE(controller->isBonusCardLearningPassed("BonusGoldenCard"));
    EXPECT_FALSE(controller->isBonusCardLearningPassed("BonusFlowerCard"));
    EXPECT_EQ(controller->bonusCardSelectionShownCount("BonusGoldenCard"), 2);
    EXPECT_TRUE(controller->isTotemLearningPassed());
    EXPECT_TRUE(LearningStates::isTotemLearningPassed());
}

TEST_F(Bookkeeping, BoosterLessonsNeedAnOwnedRemover) {
    player.updateProfile({{"boosters", {"MagicEye", "LockedCardRemover"}}});
    EXPECT_FALSE(controller->needBoosterLearning("MagicEye"));           // no lesson for it
    EXPECT_FALSE(controller->needBoosterLearning("SealedCardRemover"));  // not owned
    EXPECT_TRUE(controller->needBoosterLearning("LockedCardRemover"));
}

TEST_F(Bookkeeping, AnExpertLevelIntroducesTheFirstUnseenCardOfItsRemovers) {
    controller->fetch(progressAt(3, 2));
    controller->specialCardLearningShown("SealedCard");
    const LevelId expert(1, 4, true);
    // The remover names lead to their cards, here TimerCard. SealedCard has been shown already, so
    // it would be passed over wherever it stood in the list.
    EXPECT_EQ(controller->specialCardLearningInLevel(expert, {"TimerCardRemover", "SealedCardRemover"}), "TimerCard");
    EXPECT_EQ(controller->specialCardLearningInLevel(expert, {"SealedCardRemover", "MagicEye"}), std::nullopt);
    controller->specialCardLearningShown("TimerCard");
    EXPECT_EQ(controller->specialCardLearningInLevel(expert, {"TimerCardRemover", "SealedCardRemover"}), std::nullopt);
    EXPECT_FALSE(controller->isSkipAvailable(""));
}

TEST_F(Bookkeeping, LessonsCountLevelsAcrossIslandsBy18) {
    // The ordinal the lessons count by: (island - 1) x 18 + level.
    EXPECT_EQ(IslandsStorage::getLevelOrdinalLevelId(LevelId(1, 18)), 18u);
    // (2 - 1) x 18 + 1 = 19, the number right after 1-18, so islands follow each other without a
    // gap.
    EXPECT_EQ(IslandsStorage::getLevelOrdinalLevelId(LevelId(2, 1)), 19u);
    EXPECT_EQ(IslandsStorage::getLevelOrdinalLevelId(LevelId(3, 18)), 54u);
    player.updateProfile({{"wildCards", 1}});
    controller->fetch(progressAt(1, 2));
    // The current level stays 1-2 throughout; the answers change with the level asked about.
    EXPECT_FALSE(controller->needUndoLearning(LevelId(1, 2)));
    EXPECT_TRUE(controller->needUndoLearning(LevelId(1, 3)));
    EXPECT_FALSE(controller->needWildCardLearning(LevelId(1, 2)));
    // Level 1 of island 2 counts as 19, past 1-2, although its own level number is the smaller
    // one.
    EXPECT_TRUE(controller->needWildCardLearning(LevelId(2, 1)));
}
