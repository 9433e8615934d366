// The totem on the map and the parallax pauses, on the generated art: the
// totem stands on its level's mark only on the selected island and once the
// player has come far enough, locks that mark, rises the first time in a run
// and idles at once afterwards; the parallax runs only when every pause taken
// has been released.
#include "MapFixture.h"

#include <cmath>

#include "map/MapController.h"
#include "map/MapTotemView.h"
#include "native/DeviceMotion.h"

using namespace game;

namespace {

class MapTotem : public maptest::MapTest {
protected:
    std::unique_ptr<MapController> makeMap() {
        auto map = std::make_unique<MapController>(nullptr);
        map->createView({}, {});
        step(0.5);
        return map;
    }
    std::optional<LevelId> totem;
    uint32_t minLevel = 0;
    void SetUp() override {
        maptest::MapTest::SetUp();
        services.totemLevel = [this] { return totem; };
        services.minTotemAvailableLevel = [this] { return minLevel; };
    }
};

}  // namespace

TEST_F(MapTotem, StandsOnItsLevelOnTheSelectedIslandAndRisesOncePerRun) {
    for (uint32_t l = 1; l <= 7; ++l) progress.updateLevelScore(LevelId(1, l), 100, LevelStars::createFromMask(1));
    auto map = makeMap();
    StarlingMapIslandView& island1 = map->islandController(1)->getView();
    // No totem level: nothing shows and the callback runs at once.
    bool called = false;
    map->showTotem([&] { called = true; });
    EXPECT_TRUE(called);

    // The totem on level 5 of island 2 while island 1 is selected: nothing shows.
    totem = LevelId(2, 5);
    called = false;
    map->showTotem([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(map->islandController(2)->getView().level(5)->hasTotem());

    // On the selected island, but before the player may see it (the player stands on level 8).
    totem = LevelId(1, 5);
    minLevel = 9;
    called = false;
    map->showTotem([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(island1.level(5)->hasTotem());
    EXPECT_EQ(island1.level(5)->look(), MapIslandLevelItemView::Look::Passed);

    // Far enough: it rises (not at once), the mark under it is locked.
    minLevel = 8;
    called = false;
    map->showTotem([&] { called = true; });
    ASSERT_TRUE(island1.level(5)->hasTotem());
    EXPECT_EQ(island1.level(5)->look(), MapIslandLevelItemView::Look::Locked);
    EXPECT_FALSE(called) << "the first totem of the run rises first";
    EXPECT_TRUE(services.totemAnimationShown);
    step(1.0);
    EXPECT_TRUE(called);

    // Shown again: the old one goes, the new one idles at once.
    called = false;
    map->showTotem([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(island1.level(5)->hasTotem());
    map->hideTotem();
    EXPECT_FALSE(island1.level(5)->hasTotem());
}

TEST_F(MapTotem, TheParallaxRunsWhenEveryPauseIsReleased) {
    auto map = makeMap();
    EXPECT_TRUE(map->parallaxRunning()) << "it starts once every island view is built";
    map->pauseParallax();
    map->pauseParallax();
    map->resumeParallax();
    EXPECT_FALSE(map->parallaxRunning());
    map->resumeParallax();
    EXPECT_TRUE(map->parallaxRunning());
    map->resumeParallax();  // a release without a pause restarts it and keeps the count at 0
    EXPECT_TRUE(map->parallaxRunning());
    EXPECT_EQ(map->parallaxPauseCount(), 0);
    // A reading reaches the camera scaled by the range, only while it runs.
    map->onParallaxChange(0.5, -0.25);
    EXPECT_DOUBLE_EQ(map->view()->camera().y(), -0.25 * 1300);
    map->pauseParallax();
    map->onParallaxChange(1, 1);
    EXPECT_DOUBLE_EQ(map->view()->camera().y(), -0.25 * 1300);
}

namespace {

// A motion sensor the test turns by hand.
class HandTurnedMotion final : public native::DeviceMotion {
public:
    bool isSupported() const override { return true; }
    void registerSensor(const native::DeviceMotionOptions&) override { registered = true; }
    void unregisterSensor() override { registered = false; }
    void release() override { registered = false; }
    bool isRegistered() const override { return registered; }
    // The device turned by `angle` radians about the screen's x axis.
    void turn(double angle) { dispatchSample(std::cos(angle / 2), std::sin(angle / 2), 0, 0); }
    bool registered = false;
};

}  // namespace

// The sensor's turns reach the camera through the map's own parallax, which
// follows the sensor only while no pause is held.
TEST_F(MapTotem, TheDeviceTurningMovesTheCameraOnlyWhileTheParallaxRuns) {
    HandTurnedMotion motion;
    native::DeviceMotion::setInstance(&motion);
    auto map = makeMap();
    ASSERT_NE(map->parallax(), nullptr);
    EXPECT_TRUE(map->parallax()->started());
    EXPECT_TRUE(motion.registered) << "the sensor is asked for once every island view is built";
    const double restingX = map->view()->camera().x();
    // The first samples set the reference and the zero point; later turns move the spring.
    motion.turn(0);
    motion.turn(0);
    for (int i = 1; i <= 20; ++i) {
        motion.turn(0.02 * i);
        frame();
    }
    const double movedX = map->view()->camera().x();
    EXPECT_GT(std::fabs(movedX - restingX), 1) << "the turn moved the camera";

    map->pauseParallax();  // a dialog opens over the map
    EXPECT_FALSE(motion.registered) << "a paused parallax lets the sensor go";
    const double pausedX = map->view()->camera().x();
    for (int i = 1; i <= 20; ++i) {
        motion.turn(-0.02 * i);
        frame();
    }
    EXPECT_DOUBLE_EQ(map->view()->camera().x(), pausedX) << "no turn reaches a paused map";
    map->resumeParallax();
    EXPECT_TRUE(motion.registered);
    map.reset();
    native::DeviceMotion::setInstance(nullptr);
}
