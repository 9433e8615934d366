// The map's rules that need no picture: the swipe rule, the task queue of the
// island backgrounds, the packed island documents and the hop's curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map/LimitedTaskQueue.h"
#include "map/MapController.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapPlayerMarkView.h"

using namespace game;

// The cases pin down three branches. A fast swipe moves one island in its direction once the pan
// is long enough; a slow pan needs a share of the width between 30 and 40 %; without a direction
// the target is rounded to the nearest island. The result stays within 1 to 13, the last argument.
TEST(SwipeRule, ChoosesTheIslandAPanEndsOn) {
    const double w = 1035;
    // Island n rests at strip position -(n - 1) w; a pan towards later islands has direction -1.
    struct Case {
        const char* what;
        int selected;
        double target, start, topSpeed;
        int direction;
        int expected;
    };
    // With w = 1035, island 4 rests at -3105. A slow pan 40 % onward ends at -3519 and gives 5,
    // while 30 % ends at -3415.5 and stays on 4. Without a direction, 3.49 w stays on 4 and 3.5 w
    // gives 5, so a tie goes to the later island. The speeds 100 and 20 / 0.3, about 66.7, fall on
    // either side of the limit for a fast swipe.
    const std::vector<Case> cases = {
        {"fast swipe left, last steps 10, 12, 30, moved 200", 1, -200, 0, 100, -1, 2},
        {"same pan with last steps 10, 12, 20 stays", 1, -200, 0, 20 / 0.3, -1, 1},
        {"fast but under 16 units stays", 1, -15, 0, 120, -1, 1},
        {"fast swipe right goes back", 4, -3 * w + 100, -3 * w, 95, 1, 3},
        {"fast swipe without direction stays", 4, -3 * w - 40, -3 * w, 95, 0, 4},
        {"slow pan left over 40 % selects the next", 4, -3 * w - 0.4 * w, -3 * w, 50, -1, 5},
        {"slow pan left over 30 % stays", 4, -3 * w - 0.3 * w, -3 * w, 50, -1, 4},
        {"slow pan right over 40 % selects the one before", 4, -3 * w + 0.4 * w, -3 * w, 50, 1, 3},
        {"slow pan right over 30 % stays", 4, -3 * w + 0.3 * w, -3 * w, 50, 1, 4},
        {"a tap rounds to the nearest island", 4, -3 * w - 0.49 * w, -3 * w, 0, 0, 4},
        {"a held pan past half way rounds up", 4, -3 * w - 0.5 * w, -3 * w, 0, 0, 5},
        {"pulled right beyond the first island settles on it", 1, w / 3, 0, 40, 1, 1},
        {"fast swipe left from the last island is clamped", 13, -12 * w - 300, -12 * w, 200, -1, 13},
        {"fast swipe right from the first island is clamped", 1, 300, 0, 200, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwipeConstants::islandAfterPan(c.selected, c.target, c.start, w, c.topSpeed, c.direction, 13),
                  c.expected)
            << c.what;
}

TEST(LimitedTaskQueue, RunsOneTaskAtATimeAndTheNewestWaitingWins) {
    EXPECT_THROW(LimitedTaskQueue(1), std::invalid_argument);
    // The limit counts waiting tasks and not the running one: a runs, b and c wait, and d then
    // replaces c, the newest in line, which leaves two waiting.
    LimitedTaskQueue queue(2);
    std::vector<LimitedTaskQueue::Resolve> resolves;
    std::vector<LimitedTaskQueue::Reject> rejects;
    std::vector<std::string> log;
    auto task = [&](const std::string& name) {
        // A started task only stores its callbacks, so it stays running until the test calls one.
        // Indexes in resolves and rejects follow the order of starting: a is 0, b is 1 and d is 2,
        // because c never starts.
        return [&, name](LimitedTaskQueue::Resolve resolve, LimitedTaskQueue::Reject reject) {
            log.push_back("start " + name);
            resolves.push_back(resolve);
            rejects.push_back(reject);
        };
    };
    auto done = [&](const std::string& name) { return [&, name] { log.push_back("done " + name); }; };
    const int a = queue.addTask(task("a"), done("a"));
    queue.addTask(task("b"), done("b"));
    const int c = queue.addTask(task("c"), done("c"));
    const int d = queue.addTask(task("d"), done("d"));  // takes c's place
    EXPECT_EQ(a, 1);
    // Ids are handed out per added task, from 1, and are not reused: c keeps 3 although d
    // overwrites it, so d gets 4.
    EXPECT_EQ(d, 4);
    EXPECT_EQ(queue.waitingCount(), 2);
    EXPECT_FALSE(queue.cancelTask(a)) << "the running task cannot be cancelled";
    EXPECT_TRUE(queue.cancelTask(c)) << "an overwritten task's id is still known";
    // The first cancel forgets the id, so a second one finds nothing.
    EXPECT_FALSE(queue.cancelTask(c));
    resolves[0]();
    resolves[0]();  // a second resolve of a finished task is not heard
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "done a", "start b"}));
    rejects[1]();  // b fails: its callback never runs, d starts
    EXPECT_EQ(log.back(), "start d");
    EXPECT_EQ(queue.runningTaskId(), d);
    // Unlike cancelTask, removeTask also takes out the running task, and the queue is then idle
    // without d's callback having run.
    EXPECT_TRUE(queue.removeTask(d));
    EXPECT_EQ(queue.runningTaskId(), 0);
    resolves[2]();  // the removed task's late answer is dropped
    EXPECT_EQ(log.back(), "start d");
    EXPECT_FALSE(queue.removeTask(99));

    // A task added while none runs starts at once; clearQueue keeps the running one.
    const int e = queue.addTask(task("e"), done("e"));
    queue.addTask(task("f"), done("f"));
    queue.clearQueue();
    EXPECT_FALSE(queue.cancelTask(e));
    // The last stored resolve belongs to e, since f was dropped by clearQueue before it could
    // start. Had f survived, "start f" would now end the log.
    resolves.back()();
    EXPECT_EQ(log.back(), "done e");
    EXPECT_EQ(queue.waitingCount(), 0);
}

TEST(IslandDocuments, ThePackedDocumentsNameEveryIslandsArt) {
    // With no records set, lookups answer from the packed documents. Setting the empty list here
    // keeps records left by another test in the process from deciding the result.
    MapIslandViewDataContainer::setRecords({});
    EXPECT_EQ(MapIslandViewDataContainer::getIslandData(1)["bad"], "lake_island");
    EXPECT_EQ(MapIslandViewDataContainer::getIslandData(13)["bad"], "pandaria_island");
    // An island number past the last document gets the last one, so 20 answers like 13.
    EXPECT_EQ(MapIslandViewDataContainer::getIslandData(20)["bad"], "pandaria_island");
    const auto names = MapIslandViewDataContainer::resourcesList();
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names.front(), "lake_island");
    EXPECT_EQ(names.back(), "pandaria_island");
    EXPECT_EQ(MapIslandViewDataContainer::backgroundClipName("lake_island"), "LakeIslandBg");
    EXPECT_FALSE(MapIslandViewDataContainer::getIslandData(13).contains("intermediateObjects"));
    for (uint32_t i = 1; i < 13; ++i)
        EXPECT_TRUE(MapIslandViewDataContainer::getIslandData(i)["intermediateObjects"].is_array()) << i;
    // The crab's key keeps its Cyrillic es (U+0441, bytes D1 81).
    const auto& lake = MapIslandViewDataContainer::getIslandData(1)["interactive"];
    // A hex escape in C++ takes in every hex digit that follows. The letter r is not one, so \x81
    // ends where it should and the literal needs no split.
    EXPECT_TRUE(lake.contains("interactive_\xD1\x81rabInt"));
    EXPECT_FALSE(lake.contains("interactive_crabInt"));
    EXPECT_EQ(MapIslandViewDataContainer::getIslandData(4)["interactive"]["interactive_templeInt"]["enabled"], 0);
}

TEST(IslandDocuments, ABadDocumentIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is paired with a fragment of its message, not the whole of it, so the wording
    // around the fragment may change without breaking the test.
    const std::vector<Case> cases = {
        {"{", "not JSON"},
        {"[]", "must be an object"},
        {R"({"route": "R"})", "\"bad\" must be a non-empty text"},
        {R"({"bad": "", "route": "R"})", "\"bad\" must be a non-empty text"},
        {R"({"bad": "b", "route": 3})", "\"route\" must be a non-empty text"},
        {R"({"bad": "b", "route": "R", "intermediateObjects": {}})", "must be a list"},
        {R"({"bad": "b", "route": "R", "intermediateObjects": [{"x": 1}]})", "needs a text \"id\""},
        {R"({"bad": "b", "route": "R", "intermediateObjects": [{"id": "a", "z": "1"}]})", "\"z\" must be a number"},
        {R"({"bad": "b", "route": "R", "interactive": []})", "\"interactive\" must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal shows in two ways: the returned value is null and the message is written
        // through the pointer.
        EXPECT_TRUE(MapIslandViewDataContainer::parseDocument(c.text, &error).is_null()) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
    }
    // Each of the 300 entries is valid by itself, so only the length of the list can be refused,
    // and the message has to name the limit of 256. The comma goes before each entry except the
    // first.
    std::string big = R"({"bad": "b", "route": "R", "intermediateObjects": [)";
    for (int i = 0; i < 300; ++i) big += std::string(i ? "," : "") + R"({"id": "a"})";
    big += "]}";
    std::string error;
    EXPECT_TRUE(MapIslandViewDataContainer::parseDocument(big, &error).is_null());
    EXPECT_NE(error.find("256"), std::string::npos);
    // The two names alone make a valid document; "intermediateObjects" and "interactive" may be
    // left out.
    EXPECT_FALSE(MapIslandViewDataContainer::parseDocument(R"({"bad": "b", "route": "R"})", &error).is_null());
}

TEST(Placeholders, AreEighteenFreeLevelsNumberedAfterTheirPlace) {
    NotAvailableIsland island(5, true);
    ASSERT_EQ(island.getLevelsAmount(), 18u);
    EXPECT_TRUE(island.isFirstUnavailableIsland());
    EXPECT_EQ(island.levelsData().front()->id(), 1u);
    EXPECT_EQ(island.levelsData().back()->id(), 18u);
    EXPECT_EQ(island.levelsData().front()->price().amount, 0);
    // Level ids restart at 1 on the placeholder, while the ordinal runs on across islands: four
    // islands of 18 come before island 5, so its first level is 72 + 1 = 73 and its last 72 + 18 =
    // 90.
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(5, 1), 73u);
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(5, 18), 90u);
    EXPECT_FALSE(NotAvailableIsland(6, false).isFirstUnavailableIsland());
}

TEST(PlayerMarkHop, TheCurvePassesTwentySevenAndThreeQuartersAboveTheLineAtItsMiddle) {
    const display::Point s{100, 200}, target{300, 200};
    // y grows downwards, so a higher point has a smaller y. The rise at the middle is three
    // quarters of the height given: 37 * 0.75 = 27.75, which puts the mark at 202.5 - 27.75 =
    // 174.75.
    const display::Point mid = PlayerMarkAnimatorDefault::curvePoint(s, target, 37, 0.5);
    EXPECT_NEAR(mid.x, 200, 1e-4);
    // The line ends 5 below the target: its middle is at 202.5.
    EXPECT_NEAR(202.5 - mid.y, 27.75, 1e-4);
    // The same point measured from the level's own y of 200 rather than from the sloping line: 200
    // - 174.75 = 25.25.
    EXPECT_NEAR(200 - mid.y, 25.25, 1e-4);
    // At 1 the curve ends at 200 + 5 = 205, not on the target itself, while at 0 it starts exactly
    // at s.
    const display::Point end = PlayerMarkAnimatorDefault::curvePoint(s, target, 37, 1);
    EXPECT_NEAR(end.y, 205, 1e-4);
    const display::Point begin = PlayerMarkAnimatorDefault::curvePoint(s, target, 37, 0);
    EXPECT_NEAR(begin.x, 100, 1e-4);
    EXPECT_NEAR(begin.y, 200, 1e-4);
}
