// The start-up road, headless: the hub comes up with its services, runs the
// weighted start-up loading over the packed content behind the boot layer's
// progress bar, and offers Play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "console/ConsoleOverlay.h"
#include "anim/Settings.h"
#include "common/audio/AudioEngine.h"
#include "common/save/ClientValuesStorage.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/vector/SWFStorage.h"
#include "ui/TextInput.h"
#include "display/DisplayHost.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

using namespace game;

namespace {
struct AppStartup : ::testing::Test {
    TempFolder home;  // the local save of each test starts empty
    std::unique_ptr<display::DisplayHost> host;
    void SetUp() override {
        // The packed content lies beside the programs, as in an installed game.
        runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        Config::reset();
        ASSERT_TRUE(Config::loadPacked());
        display::DisplayHostOptions options;
        options.window.width = 960;
        options.window.height = 640;
        options.window.vsync = false;
        options.window.highDpi = false;
        host = display::DisplayHost::create(options);
        if (!host) GTEST_SKIP() << "no OpenGL ES context";
    }
    void TearDown() override {
        host.reset();
        Config::reset();
    }
    // Frames until `done`, with a bound; loading reads packed files between frames.
    // A guard against a hang, not a deadline: loading waits on worker threads, so how many
    // frames it takes depends on how busy the machine is (700 to 1500 on an idle one).
    template <typename Done>
    bool runUntil(Done done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host->step();
        }
        return done();
    }
};
}  // namespace

TEST_F(AppStartup, AccessorsFailBeforeTheHubExists) {
    ASSERT_FALSE(App::isInitialized());
    for (auto accessor : {+[] { App::instance(); }, +[] { App::lm(); }, +[] { App::rm(); }, +[] { App::gt(); },
                          +[] { App::ae(); }, +[] { App::ps(); }, +[] { App::dc(); }}) {
        try {
            accessor();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "AppController is not initialized");
        }
    }
}

TEST_F(AppStartup, LoadsInOrderBehindTheProgressBarThenOffersPlay) {
    MainMobile document(*host);
    App& app = App::instance();
    EXPECT_THROW(App second(*host), std::logic_error);

    // The units, their weights and priorities, in registration order.
    const std::vector<std::tuple<const char*, double, const char*>> plan = {
        {"payment service", 1, "high"}, {"preload queue", 10, "high"},      {"social manager", 10, "high"},
        {"backend", 20, "low"},         {"main resource queue", 50, "low"}, {"post-login queue", 2, "low"},
        {"atlas creator", 4, "low"},    {"main-layer creator", 10, "low"}};
    ASSERT_EQ(app.loadingPlan().size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(app.loadingPlan()[i].name, std::get<0>(plan[i]));
        EXPECT_EQ(app.loadingPlan()[i].weight, std::get<1>(plan[i]));
        EXPECT_EQ(app.loadingPlan()[i].priority, std::get<2>(plan[i]));
    }
    ASSERT_NE(app.loadingLayer(), nullptr);
    EXPECT_EQ(App::lm().currentLayer().get(), static_cast<ILayer*>(app.loadingLayer()));

    std::vector<std::string> texts;
    ASSERT_TRUE(runUntil([&] {
        if (texts.empty() || texts.back() != app.loadingLayer()->progressText())
            texts.push_back(app.loadingLayer()->progressText());
        return app.state() == App::State::Loaded;
    })) << "last progress " << app.loadingLayer()->progressText();
    // The stand-in payment unit (weight 1 of 107) loads at once; the rest takes frames.
    EXPECT_LE(std::stoi(texts.front()), 1) << texts.front();
    EXPECT_EQ(texts.back(), "100%");
    EXPECT_GT(texts.size(), 2u) << "the bar moved in steps";
    EXPECT_NEAR(app.loadingLayer()->barWidth(), app.loadingLayer()->fullBarWidth(), 0.5);

    // Play comes up, alone (no social login in the standalone build), and starts the game.
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }, 400));
    EXPECT_FALSE(app.loadingLayer()->loginButton() && app.loadingLayer()->loginButton()->enabled());
    EXPECT_TRUE(App::rm().isResLoaded("cards"));

    // A click on Play, as the window reports it, starts the game.
    display::DisplayObject* area = play->hitArea() ? play->hitArea() : play->target().get();
    const display::Rectangle bounds = area->getBounds(&host->stage());
    const float kx = float(host->window().width()) / host->stage().stageWidth();
    const float ky = float(host->window().height()) / host->stage().stageHeight();
    display::InputEvent press;
    press.type = display::InputEvent::Type::PointerDown;
    press.x = (bounds.x + bounds.width / 2) * kx;
    press.y = (bounds.y + bounds.height / 2) * ky;
    host->handleInput(press);
    host->step();
    display::InputEvent release = press;
    release.type = display::InputEvent::Type::PointerUp;
    host->handleInput(release);
    host->step();
    EXPECT_EQ(app.state(), App::State::Started);
}

TEST_F(AppStartup, TheSoundSwitchesSurviveARestart) {
    auto loaded = [] { return App::instance().state() == App::State::Loaded; };
    {
        MainMobile document(*host);
        ASSERT_TRUE(runUntil(loaded));
        EXPECT_TRUE(App::ae().isSFXEnabled());
        App::ae().setSFXEnabled(false);
    }
    MainMobile again(*host);
    ASSERT_TRUE(runUntil(loaded));
    EXPECT_FALSE(App::ae().isSFXEnabled());
    EXPECT_TRUE(App::ae().isBGEnabled());
}

TEST_F(AppStartup, EveryProcessWideHookGoesWithTheHub) {
    {
        MainMobile document(*host);
        ASSERT_TRUE(runUntil([] { return App::instance().state() == App::State::Loaded; }));
        const auto names = App::instance().hooks().names();
        for (const char* name : {"particle provider", "display-object factory", "client values", "button sounds"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_NE(ParticleRenderer::particleProvider, nullptr);
        EXPECT_TRUE(ClientValuesStorage::isInitialized());
    }
    EXPECT_EQ(ParticleRenderer::particleProvider, nullptr);
    EXPECT_FALSE(anim::Settings::warningOutput);
    EXPECT_FALSE(ui::TextInput::textInputSwitch);
    EXPECT_FALSE(SWFStorage::buttonSoundsHook);
    EXPECT_FALSE(ClientValuesStorage::isInitialized());
}

TEST_F(AppStartup, AStartUpThatThrowsTakesItsDebugConsoleOffTheStage) {
    auto overlays = [&] {
        int n = 0;
        for (int i = 0; i < host->stage().numChildren(); ++i)
            if (std::dynamic_pointer_cast<console::ConsoleOverlay>(host->stage().getChildAt(i))) ++n;
        return n;
    };
    MainMobile first(*host);
    const int shown = overlays();
    // A second hub cannot start: the document that tried must leave nothing
    // behind that points at its freed console.
    EXPECT_THROW(MainMobile second(*host), std::logic_error);
    EXPECT_EQ(overlays(), shown);
    host->step();
}
