// The tappable decor of an island's background, built from the generated
// backgrounds through the background view: the label sets read as states,
// taps and automatic transitions, and the settings of the island documents.
#include "MapFixture.h"

#include "anim/MovieClip.h"
#include "map/InteractiveObject.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/StarlingMapIslandBgView.h"

using namespace game;

namespace {

class InteractiveDecor : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        ASSERT_EQ(maptest::loadArchive("lion_island_"), "");
        MapIslandViewDataContainer::setRecords({});
    }
    void TearDown() override {
        if (bg) bg->dispose();
        maptest::MapTest::TearDown();
    }
    // The full background of an island, with its decor objects by instance name.
    std::map<std::string, InteractiveObject*> build(uint32_t island) {
        bg = std::make_shared<StarlingMapIslandBgView>(MapIslandViewDataContainer::getIslandData(island), false);
        bg->requestView();
        step(0.3);
        std::map<std::string, InteractiveObject*> found;
        if (!bg->clip()) return found;
        auto* holder = bg->clip()->clip("island");
        for (int i = 0; holder && i < holder->numChildren(); ++i)
            if (auto* object = dynamic_cast<InteractiveObject*>(holder->getChildAt(i).get()))
                found[object->getChildAt(0)->name()] = object;
        return found;
    }
    // Frames until the object is back in a loop, with a bound.
    void untilLoop(InteractiveObject& object) {
        for (int i = 0; i < 200 && object.isInTransitionState(); ++i) frame();
    }
    std::shared_ptr<StarlingMapIslandBgView> bg;
};

}  // namespace

TEST_F(InteractiveDecor, TapsLeadFromLoopToLoopAndTheAutomationReturnsToTheSameLoop) {
    auto decor = build(1);
    ASSERT_EQ(decor.size(), 3u);
    InteractiveObject* crab = decor.at("interactive_\xD1\x81rabInt");  // the name keeps its Cyrillic es
    InteractiveObject* toucan = decor.at("interactive_toucanInt");
    // The first decor has loop1, transition1, auto_transition1, loop2 and transition2.
    EXPECT_EQ(crab->numStates(), 2);
    EXPECT_TRUE(crab->hasLoop(2) && crab->hasTransition(2) && !crab->hasAutoTransition(2));
    EXPECT_EQ(toucan->numStates(), 1);
    EXPECT_EQ(crab->currentStateId(), 1);

    crab->onTap();
    EXPECT_TRUE(crab->isInTransitionState());
    untilLoop(*crab);
    EXPECT_EQ(crab->currentStateId(), 2);
    crab->autoSwitchState();
    EXPECT_FALSE(crab->isInTransitionState()) << "loop 2 has no automatic transition";
    crab->onTap();
    untilLoop(*crab);
    EXPECT_EQ(crab->currentStateId(), 1) << "from the last loop back to the first";
    crab->autoSwitchState();
    EXPECT_TRUE(crab->isInTransitionState());
    untilLoop(*crab);
    EXPECT_EQ(crab->currentStateId(), 1) << "an automatic transition returns to its loop";

    // One state: a tap plays its transition and comes back to loop 1.
    toucan->onTap();
    untilLoop(*toucan);
    EXPECT_EQ(toucan->currentStateId(), 1);
}

TEST_F(InteractiveDecor, TheDocumentsSettingsDecideTheAutomation) {
    auto lake = build(1);
    ASSERT_FALSE(lake.empty());
    // The toucan stirs first after 6.25 s.
    InteractiveObject* toucan = lake.at("interactive_toucanInt");
    ASSERT_TRUE(toucan->hasAutomation());
    step(6.1);
    EXPECT_FALSE(toucan->isInTransitionState());
    step(0.3);
    EXPECT_TRUE(toucan->isInTransitionState());
    bg->dispose();
    bg.reset();
    // "enabled": 0 leaves the lion island's temple automated.
    auto lion = build(4);
    ASSERT_EQ(lion.size(), 2u);
    EXPECT_TRUE(lion.at("interactive_templeInt")->hasAutomation());
    EXPECT_TRUE(lion.at("interactive_lionInt")->hasAutomation());
}

TEST(InteractiveDecorSettings, AreReadAsTheDocumentsWriteThem) {
    struct Case {
        const char* json;
        bool config, enabled, random;
    };
    const std::vector<Case> cases = {
        {R"({"random": {"firstDelay": 2, "averageInterval": 10, "intervalDeviation": 1}})", true, true, true},
        {R"({"random": {"firstDelay": 2, "averageInterval": 10, "intervalDeviation": 1}, "enabled": 0})", true, true, true},
        {R"({"random": {"firstDelay": 2, "averageInterval": 10, "intervalDeviation": 1}, "enabled": false})", true, false, true},
        {R"({"random": {"firstDelay": 2, "averageInterval": 10}})", true, true, false},
        {R"({"random": {"firstDelay": "2", "averageInterval": 10, "intervalDeviation": 1}})", true, true, false},
        {R"({"touchableStates": ["transition1", "auto_transition1"]})", true, true, false},
        {R"(null)", false, true, false},
    };
    for (const Case& c : cases) {
        const auto config = InteractiveObjectConfig::fromObject(runtime::Json::parse(c.json));
        ASSERT_EQ(config.has_value(), c.config) << c.json;
        if (!config) continue;
        EXPECT_EQ(config->enabled, c.enabled) << c.json;
        EXPECT_EQ(config->random.has_value(), c.random) << c.json;
    }
    // A pause after a loop is drawn from [average − deviation, average + deviation).
    InteractiveAutomationController automation({0, 20, 4});
    EXPECT_DOUBLE_EQ(automation.delayFor(0), 16);
    EXPECT_DOUBLE_EQ(automation.delayFor(0.5), 20);
    EXPECT_LT(automation.delayFor(0.9999999), 24);
}
