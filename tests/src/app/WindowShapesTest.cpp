// The boot screen in windows of every shape: the logo, Play, the help button and
// the version stay inside the window, letterboxed or extended, also after a
// live resize.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "display/DisplayHost.h"
#include "runtime/Files.h"

using namespace game;

namespace {

struct Shape {
    int width, height;
};

class WindowShapes : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        Config::reset();
        ASSERT_TRUE(Config::loadPacked());
    }
    void TearDown() override { Config::reset(); }

    std::unique_ptr<display::DisplayHost> open(Shape s) {
        display::DisplayHostOptions options;
        options.window.width = s.width;
        options.window.height = s.height;
        options.window.vsync = false;
        options.window.highDpi = false;
        options.window.resizable = true;
        return display::DisplayHost::create(options);
    }
    // A guard against a hang, not a deadline: loading waits on worker threads, so how many
    // frames it takes depends on how busy the machine is (700 to 1500 on an idle one).
    template <typename Done>
    static bool runUntil(display::DisplayHost& host, Done done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host.step();
        }
        return done();
    }
    // Every named piece lies inside the window (on the stage, within its size).
    static void expectInside(display::DisplayHost& host, StarlingLoadingLayer& layer, const std::string& shape) {
        display::Stage& stage = host.stage();
        const display::Rectangle screen(0, 0, stage.stageWidth(), stage.stageHeight());
        auto clip = layer.mainMovieClip();
        ASSERT_NE(clip, nullptr);
        struct Piece {
            const char* name;
            display::DisplayObject* object;
        };
        anim::MovieClip* content = clip->clip("content");
        const Piece pieces[] = {{"content (logo and buttons)", content},
                                {"Play", layer.playButton() ? layer.playButton()->target().get() : nullptr},
                                {"help", clip->getChildByName("btn_help").get()},
                                {"version", clip->getChildByName("tf_version").get()}};
        for (const Piece& p : pieces) {
            ASSERT_NE(p.object, nullptr) << p.name;
            const display::Rectangle b = p.object->getBounds(&stage);
            EXPECT_GT(b.width, 4) << shape << ": " << p.name << " is not shown";
            EXPECT_GE(b.x, screen.x - 1) << shape << ": " << p.name << " falls off the left";
            EXPECT_GE(b.y, screen.y - 1) << shape << ": " << p.name << " falls off the top";
            EXPECT_LE(b.x + b.width, screen.width + 1) << shape << ": " << p.name << " falls off the right";
            EXPECT_LE(b.y + b.height, screen.height + 1) << shape << ": " << p.name << " falls off the bottom";
        }
    }
    static void keepPicture(display::DisplayHost& host, const std::string& name) {
        std::filesystem::create_directories(VELKARO_SCREENSHOT_DIR);
        host.saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/boot_" + name + ".png");
    }
};

}  // namespace

TEST_F(WindowShapes, TheBootScreenFitsEveryWindow) {
    for (Shape s : {Shape{720, 1280}, Shape{1024, 768}, Shape{1152, 720}, Shape{2340, 1080}}) {
        const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        auto host = open(s);
        if (!host) GTEST_SKIP() << "no OpenGL ES context";
        {
            MainMobile document(*host);
            App& app = App::instance();
            ASSERT_NE(app.loadingLayer(), nullptr);
            GameButton* play = app.loadingLayer()->playButton();
            ASSERT_NE(play, nullptr);
            ASSERT_TRUE(runUntil(*host, [&] { return play->enabled(); })) << name;
            expectInside(*host, *app.loadingLayer(), name);
            keepPicture(*host, name);
        }
    }
}

// The player drags the window from landscape to portrait and back: the screen
// is laid out again each time.
TEST_F(WindowShapes, ALiveResizeLaysTheScreenOutAgain) {
    auto host = open({1152, 720});
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    MainMobile document(*host);
    App& app = App::instance();
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil(*host, [&] { return play->enabled(); }));
    for (Shape s : {Shape{720, 1280}, Shape{2340, 1080}}) {
        const std::string name = "resized_" + std::to_string(s.width) + "x" + std::to_string(s.height);
        host->window().setSize(s.width, s.height);
        for (int i = 0; i < 5; ++i) host->step();
        ASSERT_EQ(host->window().width(), s.width);
        expectInside(*host, *app.loadingLayer(), name);
        keepPicture(*host, name);
    }
}
