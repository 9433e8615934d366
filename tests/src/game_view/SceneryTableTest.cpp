/*
 * Checks which scenery a level gets, what its descriptor holds and when its art is loaded and
 * freed. GameBackgroundDataStorage keeps its document, resource loader and current provider in
 * static state, so the fixture resets them around each test and installs a fake loader. The table
 * tests compare the storage's answers with names worked out separately from the level number. The
 * lifecycle test prepares two providers, completes their loads by hand and checks who receives
 * what and which resource is disposed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_view/background/GameBackgroundDataStorage.h"

using namespace game;

namespace {

// Records the loads and disposals; loads complete when the test says so.
class FakeResources : public ISceneryResources {
public:
    // Only queues the callback, so a test can look at the state between the request and the end of
    // the load.
    void load(const std::string& name, std::function<void()> ready) override {
        loads.push_back(name);
        pending.push_back(std::move(ready));
    }
    void dispose(const std::string& name) override { disposed.push_back(name); }
    // The queue is moved out before the callbacks run, so a callback that starts another load adds
    // to an empty list and does not disturb the one being walked.
    void completeAll() {
        auto p = std::move(pending);
        pending.clear();
        for (auto& f : p) f();
    }
    std::vector<std::string> loads, disposed;
    std::vector<std::function<void()>> pending;
};

class SceneryTable : public ::testing::Test {
protected:
    // A provider left from an earlier test is dropped before the new fake is installed, so its
    // disposal cannot show up in this test's log.
    void SetUp() override {
        GameBackgroundDataStorage::setDocument("");  // the packed file
        GameBackgroundDataStorage::destroyBgDataProvider();
        resources = std::make_shared<FakeResources>();
        GameBackgroundDataStorage::setResources(resources);
    }
    void TearDown() override {
        // The provider goes first, while the fake is still installed, because destroying it
        // disposes of its resource through the loader.
        GameBackgroundDataStorage::destroyBgDataProvider();
        GameBackgroundDataStorage::setResources(nullptr);
        GameBackgroundDataStorage::setDocument("");
    }
    std::shared_ptr<FakeResources> resources;
};

// Index 0 is island 1. The first scene of a pair serves levels 1 to 9, the second the levels from
// 10 on.
const std::vector<std::pair<std::string, std::string>> ISLAND_SCENES = {
    {"canyon", "jump"},     {"underwater", "waterhouse"}, {"boat", "forest"},  {"lions", "valley"},
    {"bridges", "hearts"},  {"volcano", "beach"},         {"ship", "beginning"}, {"waterfall", "jungle"},
    {"hovel", "eruption"}, {"treasures", "bay"},         {"totem", "grot"},   {"secret", "hut"}};

// Works out the name by a rule instead of the table under test: three levels make a step, and the
// steps run day, sunset, night within a scene. Island must be 1 to 13 and level at least 1,
// because the unsigned subtractions wrap at 0.
std::string expectedName(uint32_t island, uint32_t level) {
    static const char* TIMES[] = {"day", "sunset", "night"};
    if (island == 13) {
        // Twelve steps, six for each scene: level 28 is step 9, so cliff, and 9 % 3 = 0 gives day.
        // From level 34 on the step stays at 11, cliff_night.
        const uint32_t step = std::min<uint32_t>((level - 1) / 3, 11);
        return std::string(step < 6 ? "bamboo" : "cliff") + "_" + TIMES[step % 3];
    }
    // Six steps: level 10 gives step 3, the second scene by day. Level 25 would give 8 but is held
    // at 5, the second scene by night.
    const uint32_t step = std::min<uint32_t>((level - 1) / 3, 5);
    const auto& scenes = ISLAND_SCENES[island - 1];
    return (step < 3 ? scenes.first : scenes.second) + "_" + TIMES[step % 3];
}

}  // namespace

TEST_F(SceneryTable, EveryIslandLevelAndExpertGetsItsScenery) {
    for (uint32_t island = 1; island <= 13; ++island)
        for (uint32_t level = 1; level <= 40; ++level)
            EXPECT_EQ(GameBackgroundDataStorage::levelResName(LevelId(island, level)), expectedName(island, level))
                << island << "-" << level;
    for (uint32_t island : {1u, 2u, 6u, 13u, 40u})
        for (uint32_t level : {1u, 5u, 17u, 300u})
            EXPECT_EQ(GameBackgroundDataStorage::levelResName(LevelId(island, level, true)), "volcano_day");
    // Spot checks of the table's own steps.
    const std::vector<std::tuple<uint32_t, uint32_t, const char*>> samples = {
        {1, 3, "canyon_day"},  {1, 4, "canyon_sunset"}, {1, 9, "canyon_night"}, {1, 10, "jump_day"},
        {1, 16, "jump_night"}, {1, 25, "jump_night"},   {13, 18, "bamboo_night"}, {13, 19, "cliff_day"},
        {13, 28, "cliff_day"}, {13, 33, "cliff_sunset"}, {13, 40, "cliff_night"}, {6, 1, "volcano_day"}};
    for (const auto& [island, level, name] : samples)
        EXPECT_EQ(GameBackgroundDataStorage::levelResName(LevelId(island, level)), name) << island << "-" << level;
}

TEST_F(SceneryTable, DescriptorsCarryTheirClipPivotAndStart) {
    struct Case {
        const char* res;
        const char* mc;
        int x, y;
        std::optional<std::string> start;
        uint32_t frames;
    };
    const std::vector<Case> cases = {
        {"canyon_sunset", "CanyonSunset", -450, -335, "start_animation", 1},
        {"volcano_day", "VolcanoDayAnimation", -12, -30, "start_animation", 55},
        {"volcano_night", "VolcanoNight", -9, -29, "start_animation", 55},
        {"grot_sunset", "GrotSunsetAnimation", 0, -3, "start", 1},
        {"waterfall_day", "WaterfallDay", -378, -344, "start_animation", 1},
        {"waterfall_night", "WaterfallNight", -378, -344, "start_animation", 80},
        {"lions_day", "LionsDay", 1, 0, std::nullopt, 0},
        {"cliff_night", "CliffNight", 14, -40, std::nullopt, 1},
        {"waterhouse_night", "WaterhouseNight", -450, -182, "start_animation", 1},
    };
    for (const auto& c : cases) {
        auto d = GameBackgroundDataStorage::descriptorByName(c.res);
        // Stops the test here, since the checks below dereference the descriptor.
        ASSERT_TRUE(d) << c.res;
        EXPECT_EQ(d->res, c.res);
        EXPECT_EQ(d->mc, c.mc) << c.res;
        EXPECT_EQ(d->x, c.x) << c.res;
        EXPECT_EQ(d->y, c.y) << c.res;
        EXPECT_EQ(d->startAnimation, c.start) << c.res;
        EXPECT_EQ(d->framesCount, c.frames) << c.res;
    }
}

TEST_F(SceneryTable, ResourcesListHoldsEverySceneryOnce) {
    const auto names = GameBackgroundDataStorage::resourcesList();
    const std::set<std::string> distinct(names.begin(), names.end());
    // Twelve islands with two scenes each, plus bamboo and cliff, make 26 scenes; at three times
    // of day that is 78.
    EXPECT_EQ(names.size(), 78u);
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_TRUE(distinct.count("volcano_day"));
    for (const auto& n : names) EXPECT_TRUE(GameBackgroundDataStorage::descriptorByName(n)) << n;
}

TEST_F(SceneryTable, LevelsOutsideTheTableFallBackToTheVolcano) {
    for (const auto& id : {LevelId(0, 3), LevelId(14, 1), LevelId(1, 0), LevelId(200, 7)}) {
        auto provider = GameBackgroundDataStorage::prepareBgDataProvider(id, true, {});
        EXPECT_EQ(provider->res(), "volcano_day");
        EXPECT_EQ(provider->mc(), "VolcanoDayAnimation");
    }
    // A document that cannot be read still gives a scenery.
    for (const char* text : {"{not json", "[]", "{\"descriptors\": 5}"}) {
        GameBackgroundDataStorage::setDocument(text);
        EXPECT_EQ(GameBackgroundDataStorage::levelResName(LevelId(1, 1)), "volcano_day") << text;
        // The list is empty while the line above still gets a name, so the volcano does not depend
        // on the document.
        EXPECT_TRUE(GameBackgroundDataStorage::resourcesList().empty()) << text;
    }
    // A malformed descriptor is refused and the volcano stands in.
    GameBackgroundDataStorage::setDocument(
        R"({"descriptors": {"canyon_day": {"bad": "canyon_day", "mc": 3},
            "volcano_day": {"bad": "volcano_day", "mc": "VolcanoDayAnimation", "x": -12, "y": -30}},
            "islands": {"1": {"1": "canyon_day"}}})");
    EXPECT_EQ(GameBackgroundDataStorage::levelResName(LevelId(1, 2)), "volcano_day");
}

TEST_F(SceneryTable, ProviderLifecycleLoadsAndFreesTheResource) {
    std::vector<std::shared_ptr<GameBackgroundDataProvider>> received;
    auto first = GameBackgroundDataStorage::prepareBgDataProvider(LevelId(1, 1), true,
                                                                  [&](auto p) { received.push_back(p); });
    auto second = GameBackgroundDataStorage::prepareBgDataProvider(LevelId(2, 11), true,
                                                                   [&](auto p) { received.push_back(p); });
    EXPECT_EQ(resources->loads, (std::vector<std::string>{"canyon_day", "waterhouse_day"}));
    EXPECT_EQ(GameBackgroundDataStorage::current(), second);
    EXPECT_TRUE(received.empty());
    resources->completeAll();
    // The first load's callback comes late and gets the provider current then.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], second);
    EXPECT_EQ(received[1], second);
    EXPECT_TRUE(resources->disposed.empty());  // replacing does not free

    EXPECT_EQ(second->position().x, -450);
    EXPECT_EQ(second->position().y, -182);

    GameBackgroundDataStorage::destroyBgDataProvider();
    GameBackgroundDataStorage::destroyBgDataProvider();
    // The second destroy finds no provider to free, and canyon_day, which was replaced earlier, is
    // not disposed of here either.
    EXPECT_EQ(resources->disposed, (std::vector<std::string>{"waterhouse_day"}));
    EXPECT_FALSE(GameBackgroundDataStorage::current());
    (void)first;
}
