/*
 * Checks how the service brings up its root, juggler and sizes on a given engine. Most tests hand
 * it a bare stage that is not ready and then report the context and the root themselves, in the
 * order under test. The service announces the root once both exist, and a counter registered with
 * the notification center records how often. Frames are driven by hand through the engine's
 * juggler. The last test uses a real window, where init alone is enough.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/callbacks/DelayedCall.h"
#include "core/configuration/CommonConfig.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/DisplayHost.h"
#include "display/Stage.h"
#include "display/StatsDisplay.h"
#include "runtime/Clock.h"
#include "graphics/starling/StarlingService.h"

namespace {

struct RootCreatedCounter : game::NotificationObserver {
    int count = 0;
    game::NotificationHandler notificationHandler(std::string_view method) override {
        // The handler keeps a pointer to this counter, so the counter has to be removed from the
        // notification center before it is destroyed. Other method names get an empty handler.
        if (method == "onRoot") return [this](const std::any&) { ++count; };
        return {};
    }
};

struct StarlingFixture : ::testing::Test {
    game::StarlingService service;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(870.f, 670.f);
    runtime::Juggler frames;
    RootCreatedCounter counter;
    std::vector<std::string> events;
    StarlingFixture() {
        game::NotificationCenter::addObserver(game::LayerManagerNotifications::ROOT_CREATED, counter, "onRoot");
        // The hooks are static and capture the fixture, so the destructor has to reset them.
        game::StarlingService::keepAwake = [this] { events.push_back("keepAwake"); };
        game::StarlingService::exitApplication = [this] { events.push_back("exit"); };
    }
    ~StarlingFixture() override {
        game::NotificationCenter::removeObserverForAllNotifications(&counter);
        game::StarlingService::keepAwake = nullptr;
        game::StarlingService::exitApplication = nullptr;
        service.reset();
    }
    std::shared_ptr<game::DelayedCall> calls = std::make_shared<game::DelayedCall>();
    void start() {
        game::StarlingService::Engine engine;
        engine.stage = stage;
        engine.frameJuggler = &frames;
        // Not ready means that init announces nothing, which leaves onContextCreated and
        // onRootCreated to the test.
        engine.ready = false;
        engine.nextFrameCalls = calls;
        service.init(engine);
    }
};

}  // namespace

TEST_F(StarlingFixture, RootCreatedComesOnceBothExistInEitherOrder) {
    start();
    service.onContextCreated();
    // The context alone is not enough for the announcement, but it already asks to keep the device
    // awake.
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(events, std::vector<std::string>{"keepAwake"});
    service.onRootCreated();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(service.rootCreated());

    // A lost context made again ends the application, keep-awake first.
    service.onContextCreated();
    EXPECT_EQ(events, (std::vector<std::string>{"keepAwake", "keepAwake", "exit"}));
    EXPECT_EQ(counter.count, 1);
}

TEST_F(StarlingFixture, RootFirstThenContext) {
    start();
    service.onRootCreated();
    EXPECT_EQ(counter.count, 0);
    service.onContextCreated();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(StarlingFixture, ChildrenOfTheTemporaryRootMoveOverWithItsScale) {
    start();
    // Before the real root exists, root() hands out a temporary container, so callers can add
    // children early.
    auto& temporary = service.root();
    EXPECT_EQ(&temporary, &service.root());  // the same one on later requests
    auto a = std::make_shared<display::Sprite>(), b = std::make_shared<display::Sprite>();
    temporary.addChild(a);
    temporary.addChild(b);
    temporary.setScale(0.5f);
    temporary.setX(40);
    service.onRootCreated();
    auto& root = service.root();
    EXPECT_NE(&root, &temporary);
    ASSERT_EQ(root.numChildren(), 2);
    // The children keep their order, as it decides which is drawn on top.
    EXPECT_EQ(root.getChildAt(0), a);
    EXPECT_EQ(root.getChildAt(1), b);
    EXPECT_FLOAT_EQ(root.scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(root.scaleY(), 0.5f);
    // Only the scale is carried over; the temporary root's x of 40 is dropped.
    EXPECT_FLOAT_EQ(root.x(), 0);
    EXPECT_EQ(root.parent(), stage.get());
}

TEST_F(StarlingFixture, TheEnginesJugglerRunsOnItsFramesAndSizesFollow) {
    start();
    EXPECT_EQ(game::StarlingEnv::juggler(), service.juggler());
    struct Tick : runtime::IAnimatable {
        double total = 0;
        void advanceTime(double s) override { total += s; }
    };
    auto tick = std::make_shared<Tick>();
    service.juggler()->add(tick);
    int called = 0;
    calls->call([&] { ++called; });
    // Only the engine's juggler is advanced here. The quarter second has to reach the service's
    // own juggler and the waiting calls through it.
    frames.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(tick->total, 0.25);
    EXPECT_EQ(called, 1);  // next-frame calls run on the engine's frames
    service.setStageSize(1000, 670);
    service.setViewPort(2000, 1340);
    // The two sizes are independent: the stage is 1000 units wide while the view port covers 2000,
    // so one unit takes two pixels.
    EXPECT_FLOAT_EQ(stage->stageWidth(), 1000);
    EXPECT_FLOAT_EQ(stage->viewPort().width, 2000);
    // A service already running refuses a second init.
    EXPECT_THROW(start(), std::logic_error);
}

TEST(StarlingWindow, StartsOnAWindowAndKeepsTheStatisticsBottomLeft) {
    runtime::ManualClock clock;
    display::DisplayHostOptions options;
    options.window.width = 96;
    options.window.height = 64;
    options.window.highDpi = false;
    options.window.vsync = false;
    auto host = display::DisplayHost::create(options, clock);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    game::StarlingService service;
    RootCreatedCounter counter;
    game::NotificationCenter::addObserver(game::LayerManagerNotifications::ROOT_CREATED, counter, "onRoot");
    game::StarlingService::keepAwake = [] {};
    game::StarlingService::Engine engine;
    engine.stage = host->sharedStage();
    engine.frameJuggler = &host->juggler();
    // With a host given, init needs no separate reports of the context and the root.
    engine.host = host.get();
    service.init(engine);
    EXPECT_EQ(counter.count, 1);  // a window has its root and context at once
    EXPECT_EQ(host->showStats(), game::CommonConfig::isDebug());
    // Switched on by hand, so the position can be checked whatever the debug setting is.
    host->setShowStats(true);
    service.setStageSize(96, 64);
    ASSERT_NE(host->statsDisplay(), nullptr);
    EXPECT_FLOAT_EQ(host->statsDisplay()->x(), 0);
    // The lower edge of the display meets the stage height of 64.
    EXPECT_FLOAT_EQ(host->statsDisplay()->y() + host->statsDisplay()->height(), 64);
    // The counter is a local of this test, so it must be unregistered before the test returns.
    game::NotificationCenter::removeObserverForAllNotifications(&counter);
    game::StarlingService::keepAwake = nullptr;
    service.reset();
}
