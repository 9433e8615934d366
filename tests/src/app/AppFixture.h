#pragma once

// The hub's tests run the whole game in the test process: each test starts
// with an empty local save, reads the packed content that lies beside the
// programs as in an installed game, and draws into an offscreen window of
// the shape the test names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/App.h"
// The hub's services and parts the tests reach through it (its header only declares them).
#include "app/AppFreeCoins.h"
#include "app/AppShop.h"
#include "app/GlobalTimer.h"
#include "app/LevelRoad.h"
#include "app/SystemDialogsHub.h"
#include "app/TotemController.h"
#include "backend/BackendServer.h"
#include "core/network/NetworkManager.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "map/MainLayer.h"
#include "payment/PaymentService.h"
#include "player/Player.h"
#include "screen/audio/AudioEngine.h"
#include "screen/layers/LayerManager.h"
#include "screen/resources/ResourceManager.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/inbox/InboxDialog.h"
#include "display/DisplayHost.h"
#include "display/DisplayObject.h"
#include "display/DisplayObjectContainer.h"
#include "display/Window.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "screen/stage3d/GameButton.h"

namespace game::test {

// The first object of that name in the tree below `object`, depth first.
inline display::DisplayObject* findNamed(display::DisplayObject* object, const std::string& name) {
    if (!object) return nullptr;
    if (object->name() == name) return object;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(object))
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto* found = findNamed(container->getChildAt(i).get(), name)) return found;
    return nullptr;
}

// Closes the friends' inbox, which a first start's gifts open over the map, by
// its close button as a player closes it: waits for its show to end, clicks,
// and runs frames until it has gone. False when no inbox is open (nothing done)
// or when it stays. `click` clicks the middle of an object through the window;
// `runUntil` runs frames until its condition holds, within its guard against a hang.
template <class Click, class RunUntil>
bool closeTheInbox(LayerManager& layers, Click&& click, RunUntil&& runUntil) {
    auto inbox = std::dynamic_pointer_cast<InboxDialog>(layers.currentDialog());
    if (!inbox || !inbox->closeButton()) return false;
    if (!runUntil([&] { return inbox->shown; })) return false;
    click(inbox->closeButton()->target().get());
    const auto& open = layers.currentDialogs();
    return runUntil([&] { return std::find(open.begin(), open.end(), inbox) == open.end(); });
}

struct AppFixture : ::testing::Test {
    // `resizable`: a window the test resizes live (the offscreen surface keeps
    // the size it was opened with, so open it at the largest shape the test uses).
    AppFixture(int width, int height, bool resizable = false) : width_(width), height_(height), resizable_(resizable) {}

    TempFolder home;  // the local save of each test starts empty
    std::unique_ptr<display::DisplayHost> host;
    // The hub of the document the test has made: the test and these steps reach
    // the game's services through it.
    App* hub = nullptr;
    App& hubOf(MainMobile& document) {
        hub = &document.app();
        return *hub;
    }

    void SetUp() override {
        runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        Config::reset();
        ASSERT_TRUE(Config::loadPacked());
        if (!openWindow()) GTEST_SKIP() << "no OpenGL ES context";
    }
    // A new window of the fixture's shape in place of the last; false when no
    // OpenGL ES context can be made.
    bool openWindow() {
        host.reset();
        display::DisplayHostOptions options;
        options.window.width = width_;
        options.window.height = height_;
        options.window.vsync = false;
        options.window.highDpi = false;
        options.window.resizable = resizable_;
        frameClock_.reset();
        windowClock_ = std::make_unique<WindowClock>(runtime::Clock::instance());
        host = display::DisplayHost::create(options, *windowClock_);
        return host != nullptr;
    }
    void TearDown() override {
        useTheWallClock();
        host.reset();
        IslandsStorage::reset();
        Constants::reset();
        Config::reset();
    }
    // Frames until `done`, with a bound. A guard against a hang, not a deadline:
    // loading waits on worker threads, so how many frames it takes depends on how
    // busy the machine is (700 to 1500 on an idle one).
    template <typename Done>
    bool runUntil(Done done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // One frame of the game; on the frame clock, the clock moves a display frame first.
    void step() {
        if (frameClock_ && !clockHeld_) frameClock_->clock.advance(FRAME_MS);
        host->step();
    }
    // From here to the test's end (or `useTheWallClock`), the game's time moves
    // a display frame each step of the test, whatever the wall's clock does: the
    // window's frames and timers and the process's clock all read the test's
    // clock. What runs on time (a text's time on screen, a clip that skips
    // frames to keep its length, an animation) then plays the same a step on a
    // loaded machine as on a quiet one. It starts at the wall clock's time.
    void useTheFrameClock() {
        if (frameClock_) return;
        frameClock_ = std::make_unique<FrameClock>();
        windowClock_->frames = &frameClock_->clock;
    }
    void useTheWallClock() {
        if (windowClock_) windowClock_->frames = nullptr;
        frameClock_.reset();
        clockHeld_ = false;
    }
    // On the frame clock: while held, frames go on and the game's time stands
    // still, so what waits for time (a timer, a tween, a delayed step) waits
    // while what runs a frame later (the local server's answers) goes on.
    void holdTheClock(bool held) {
        useTheFrameClock();
        clockHeld_ = held;
    }
    static constexpr int64_t FRAME_MS = 17;
    // The offline server's answer to a first start's login; null when it cannot be read.
    static runtime::Json firstStartAnswer() {
        auto packed = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/server/first_start.json");
        return packed ? runtime::Json::parse(std::string(packed->begin(), packed->end())) : runtime::Json();
    }
    // The level catalogue as a first start's login fills it: 13 islands of 18 levels.
    void useTheFirstStartsCatalogue() {
        const runtime::Json answer = firstStartAnswer();
        ASSERT_TRUE(answer.contains("data")) << "the first start's answer cannot be read";
        Constants::init(runtime::Json{{"islands_count", 13}});
        IslandsStorage::init(answer["data"]["islands"]);
    }
    // The boot screen's Play, clicked through the window once the game has
    // loaded and Play takes taps.
    ::testing::AssertionResult pressPlay() {
        if (!runUntil([&] { return hub->state() == App::State::Loaded && hub->loadingLayer(); }))
            return ::testing::AssertionFailure() << "the game did not load";
        GameButton* play = hub->loadingLayer()->playButton();
        if (!play || !runUntil([&] { return play->enabled(); })) return ::testing::AssertionFailure() << "Play takes no taps";
        click(play->hitArea() ? play->hitArea() : play->target().get());
        return ::testing::AssertionSuccess();
    }
    // From the boot screen's Play to the map, the first start's inbox closed as a
    // player closes it (the hub of a document made with the tutorial off).
    ::testing::AssertionResult toTheMap() {
        if (auto played = pressPlay(); !played) return played;
        if (!runUntil([&] {
                return hub->mainLayer() && hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(hub->mainLayer());
            }))
            return ::testing::AssertionFailure() << "Play did not lead to the map";
        if (!waitForTheInboxThenCloseIt()) return ::testing::AssertionFailure() << "the first start's inbox did not close";
        return ::testing::AssertionSuccess();
    }
    // A first start's inbox, which the start-up queue shows some frames after
    // the map: waited for, then closed as a player closes it.
    bool waitForTheInboxThenCloseIt() {
        if (!runUntil([&] { return std::dynamic_pointer_cast<InboxDialog>(hub->layerManager().currentDialog()) != nullptr; }))
            return false;
        return closeTheInbox();
    }
    bool closeTheInbox() {
        return test::closeTheInbox(hub->layerManager(), [this](display::DisplayObject* o) { click(o); },
                                   [this](auto done) { return runUntil(done); });
    }
    // The window point of an object's middle.
    std::pair<float, float> windowPointOf(display::DisplayObject* object) {
        const display::Rectangle b = object->getBounds(&host->stage());
        const float kx = float(host->window().width()) / host->stage().stageWidth();
        const float ky = float(host->window().height()) / host->stage().stageHeight();
        return {(b.x + b.width / 2) * kx, (b.y + b.height / 2) * ky};
    }
    // A click in the middle of `object`, as the window reports it: pressed, a frame, let go, a frame.
    void click(display::DisplayObject* object) {
        const auto [x, y] = windowPointOf(object);
        display::InputEvent press;
        press.type = display::InputEvent::Type::PointerDown;
        press.x = x;
        press.y = y;
        host->handleInput(press);
        step();
        display::InputEvent release = press;
        release.type = display::InputEvent::Type::PointerUp;
        host->handleInput(release);
        step();
    }

private:
    struct FrameClock {
        runtime::ManualClock clock{runtime::Clock::instance().monotonicMs(),
                                   runtime::Clock::instance().epochMs()};
        runtime::ScopedClock installed{clock};
    };
    // The clock the window runs its frames and timers on: the one in place
    // when the window was made, or the frame clock while the test uses it.
    struct WindowClock final : runtime::Clock {
        explicit WindowClock(const runtime::Clock& base) : base(base) {}
        int64_t monotonicMs() const override { return frames ? frames->monotonicMs() : base.monotonicMs(); }
        int64_t epochMs() const override { return frames ? frames->epochMs() : base.epochMs(); }
        const runtime::Clock& base;
        const runtime::ManualClock* frames = nullptr;
    };
    std::unique_ptr<WindowClock> windowClock_;
    std::unique_ptr<FrameClock> frameClock_;
    bool clockHeld_ = false;
    int width_;
    int height_;
    bool resizable_;
};

}  // namespace game::test
