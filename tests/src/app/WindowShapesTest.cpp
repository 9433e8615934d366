// Every screen in windows of every shape. The boot screen: the logo, Play, the
// help button and the version stay inside the window, letterboxed or extended,
// also after a live resize. The map and the start-level dialog: the level marks,
// the title plate, the buttons, the HUD's plates and the dialog lie inside the
// window without covering one another, and after a live resize the picture is
// the one a game started at that size shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/CommonHUDView.h"
#include "map/MainLayer.h"
#include "map/MapIslandController.h"
#include "map/MapIslandLevelItemView.h"
#include "map/StarlingMapIslandView.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

using namespace game;

namespace {

struct Shape {
    int width, height;
};

// The window shapes every screen is laid out for: landscape from 4:3 to 19.5:9,
// a flat one and two portrait ones.
const Shape kShapes[] = {{1152, 720}, {1280, 720}, {1024, 768}, {1920, 1080},
                         {2340, 1080}, {1152, 500}, {720, 1280}, {600, 1000}};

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
    for (Shape s : kShapes) {
        const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        auto host = open(s);
        if (!host) GTEST_SKIP() << "no OpenGL ES context";
        {
            MainMobile document(*host, {{"tutorial", "off"}});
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
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = App::instance();
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil(*host, [&] { return play->enabled(); }));
    for (Shape s : {Shape{720, 1280}, Shape{2340, 1080}, Shape{1152, 500}, Shape{600, 1000}, Shape{1152, 720}}) {
        const std::string name = "resized_" + std::to_string(s.width) + "x" + std::to_string(s.height);
        host->window().setSize(s.width, s.height);
        for (int i = 0; i < 5; ++i) host->step();
        ASSERT_EQ(host->window().width(), s.width);
        expectInside(*host, *app.loadingLayer(), name);
        keepPicture(*host, name);
    }
}

// --- the map and the start-level dialog ------------------------------------------------

namespace {

std::string nameOf(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }


bool overlap(const display::Rectangle& a, const display::Rectangle& b) {
    // A pixel of touching edges is not covering.
    return a.x + 1 < b.x + b.width && b.x + 1 < a.x + a.width && a.y + 1 < b.y + b.height && b.y + 1 < a.y + a.height;
}

std::string str(const display::Rectangle& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

// Two pictures show the same screen: in blocks of 16 x 16 pixels, the mean colours
// agree within 40 levels but for a few blocks (the marks' glitter and the idle
// animations run on their own clocks).
::testing::AssertionResult samePicture(const display::Bitmap& a, const display::Bitmap& b) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "sizes " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
    const int block = 16;
    int blocks = 0, differing = 0;
    for (int by = 0; by + block <= a.height; by += block)
        for (int bx = 0; bx + block <= a.width; bx += block) {
            long sa[3] = {0, 0, 0}, sb[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    const uint32_t pa = a.getPixel(x, y), pb = b.getPixel(x, y);
                    for (int c = 0; c < 3; ++c) {
                        sa[c] += (pa >> (8 * c)) & 255;
                        sb[c] += (pb >> (8 * c)) & 255;
                    }
                }
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs = differs || std::labs(sa[c] - sb[c]) > 40L * block * block;
            ++blocks;
            if (differs) ++differing;
        }
    if (differing * 100 > blocks * 3)
        return ::testing::AssertionFailure() << differing << " of " << blocks << " blocks differ";
    return ::testing::AssertionSuccess();
}

// One game running in a window of one shape, its map open on island 1.
class ShapedGame {
public:
    explicit ShapedGame(Shape s) : shape_(s) {
        // The offscreen surface keeps the size the window was opened with: opened at
        // the largest shape and set to this one before the game starts, it can grow
        // again in a live resize.
        display::DisplayHostOptions options;
        options.window.width = 2340;
        options.window.height = 1280;
        options.window.vsync = false;
        options.window.highDpi = false;
        options.window.resizable = true;
        host_ = display::DisplayHost::create(options);
        if (host_) {
            host_->window().setSize(s.width, s.height);
            for (int i = 0; i < 3; ++i) host_->step();
        }
    }
    ~ShapedGame() {
        document_.reset();
        host_.reset();
    }
    bool available() const { return host_ != nullptr; }
    display::DisplayHost& host() { return *host_; }
    App& app() { return App::instance(); }
    Shape shape() const { return shape_; }

    // The boot screen's Play, then the map once it is ready and its art is in.
    ::testing::AssertionResult openMap() {
        document_ = std::make_unique<MainMobile>(*host_, App::LaunchParameters{{"tutorial", "off"}});
        if (!runUntil([&] { return app().state() == App::State::Loaded; }))
            return ::testing::AssertionFailure() << "the game did not load";
        GameButton* play = app().loadingLayer() ? app().loadingLayer()->playButton() : nullptr;
        if (!play || !runUntil([&] { return play->enabled(); }, 600)) return ::testing::AssertionFailure() << "no Play";
        click(play->hitArea() ? play->hitArea() : play->target().get());
        if (!runUntil([&] { return app().mainLayer() && app().mainLayer()->mapReady(); }, 3000))
            return ::testing::AssertionFailure() << "the map did not come";
        steps(150);  // the island's full art streams in, the marks idle
        return ::testing::AssertionSuccess();
    }
    // A tap on level 1's mark, then the start-level dialog at rest.
    std::shared_ptr<StartLevelDialog> openStartDialog() {
        click(island().level(1)->clip()->part("hitbox"));
        std::shared_ptr<StartLevelDialog> dialog;
        runUntil([&] {
            dialog = std::dynamic_pointer_cast<StartLevelDialog>(App::lm().currentDialog());
            return dialog && dialog->shown;
        }, 600);
        if (dialog) steps(40);  // the stars pop in
        return dialog && dialog->shown ? dialog : nullptr;
    }
    void resize(Shape s) {
        shape_ = s;
        host_->window().setSize(s.width, s.height);
        steps(60);
    }

    StarlingMapIslandView& island() { return app().mainLayer()->mapController().islandController(1)->getView(); }
    display::Rectangle bounds(const display::DisplayObject* object) { return object->getBounds(&host_->stage()); }
    display::Rectangle screen() { return {0, 0, host_->stage().stageWidth(), host_->stage().stageHeight()}; }
    // The HUD's plates along the top, by name.
    std::vector<std::pair<std::string, display::Rectangle>> hudPlates() {
        std::vector<std::pair<std::string, display::Rectangle>> plates;
        CommonHUDController* hud = app().commonHUDController();
        if (!hud || !hud->hudView().clip()) return plates;
        for (const char* name : {"coins", "lives"})
            if (display::DisplayObject* plate = hud->hudView().clip()->part(name); plate && plate->visible())
                plates.emplace_back(std::string("the HUD's ") + name + " plate", bounds(plate));
        return plates;
    }

    void steps(int frames) {
        for (int i = 0; i < frames; ++i) host_->step();
    }
    template <typename Done>
    bool runUntil(Done done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host_->step();
        }
        return done();
    }
    void click(display::DisplayObject* object) {
        const display::Rectangle b = bounds(object);
        const float kx = float(host_->window().width()) / host_->stage().stageWidth();
        const float ky = float(host_->window().height()) / host_->stage().stageHeight();
        display::InputEvent press;
        press.type = display::InputEvent::Type::PointerDown;
        press.x = (b.x + b.width / 2) * kx;
        press.y = (b.y + b.height / 2) * ky;
        host_->handleInput(press);
        host_->step();
        display::InputEvent release = press;
        release.type = display::InputEvent::Type::PointerUp;
        host_->handleInput(release);
        host_->step();
    }
    void keep(const std::string& name) {
        std::filesystem::create_directories(VELKARO_SCREENSHOT_DIR);
        host_->saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/" + name + "_" + nameOf(shape_) + ".png");
    }

private:
    TempFolder home_;  // each game starts with an empty local save
    Shape shape_;
    std::unique_ptr<display::DisplayHost> host_;
    std::unique_ptr<MainMobile> document_;
};

class ScreenShapes : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        Config::reset();
        ASSERT_TRUE(Config::loadPacked());
        // The level catalogue as a login fills it: 13 islands of 18 levels.
        Constants::init(runtime::Json{{"islands_count", 13}});
        auto packed = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json");
        ASSERT_TRUE(packed);
        IslandsStorage::init(runtime::Json::parse(std::string(packed->begin(), packed->end()))["data"]["islands"]);
    }
    void TearDown() override {
        IslandsStorage::reset();
        Constants::reset();
        Config::reset();
    }

    // The map: every level mark of the island lies inside the window and clear of
    // the title plate, the buttons and the HUD's plates; the sea reaches every edge.
    static void expectMapLaidOut(ShapedGame& game, const std::string& shape) {
        const display::Rectangle screen = game.screen();
        std::vector<std::pair<std::string, display::Rectangle>> others = game.hudPlates();
        MainLayer& layer = *game.app().mainLayer();
        for (int i = 0; i < layer.view()->numChildren(); ++i) {
            auto child = layer.view()->getChildAt(i);
            const std::string& name = child->name();
            if (!child->visible() || child->alpha() <= 0) continue;
            if (name == "title" || name.rfind("btn_", 0) == 0) {
                const display::Rectangle b = game.bounds(child.get());
                if (b.width > 0) others.emplace_back(name, b);
            }
        }
        StarlingMapIslandView& island = game.island();
        ASSERT_EQ(island.levelCount(), 18u);
        for (uint32_t n = 1; n <= island.levelCount(); ++n) {
            // The stone as drawn in its present look (the hit box reaches a little beyond it).
            display::DisplayObject* stone = nullptr;
            for (const char* path : {"content.locked.stone", "content.current.idle.stone", "content.passed.stone"})
                if (display::DisplayObject* p = island.level(n)->clip()->partByPath(path); p && !stone) stone = p;
            ASSERT_NE(stone, nullptr) << "level mark " << n;
            const display::Rectangle b = game.bounds(stone);
            const std::string mark = shape + ": level mark " + std::to_string(n) + " " + str(b);
            EXPECT_GE(b.x, screen.x) << mark << " falls off the left";
            EXPECT_GE(b.y, screen.y) << mark << " falls off the top";
            EXPECT_LE(b.x + b.width, screen.width) << mark << " falls off the right";
            EXPECT_LE(b.y + b.height, screen.height) << mark << " falls off the bottom";
            for (const auto& [name, other] : others) EXPECT_FALSE(overlap(b, other)) << mark << " lies under " << name << " " << str(other);
        }
        // No black along the window's edges: the sea, the island or a plate everywhere.
        const display::Bitmap shot = game.host().screenshot();
        int samples = 0, black = 0;
        auto sample = [&](int x, int y) {
            const uint32_t p = shot.getPixel(x, y);
            ++samples;
            if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 40) ++black;
        };
        for (int x = 0; x < shot.width; x += 8) {
            sample(x, 1);
            sample(x, shot.height - 2);
        }
        for (int y = 0; y < shot.height; y += 8) {
            sample(1, y);
            sample(shot.width - 2, y);
        }
        EXPECT_LE(black * 20, samples) << shape << ": " << black << " of " << samples << " points along the edges are black";
    }

    // The start-level dialog: inside the window, whole, and its head plate clear of the HUD's plates.
    static void expectStartDialogLaidOut(ShapedGame& game, StartLevelDialog& dialog, const std::string& shape) {
        const display::Rectangle screen = game.screen();
        anim::MovieClip* root = dialog.mainMovieClip().get();
        ASSERT_NE(root, nullptr);
        anim::MovieClip* head = root->clip("head");
        ASSERT_NE(head, nullptr);
        struct Piece {
            const char* name;
            display::DisplayObject* object;
        };
        const Piece pieces[] = {{"the dialog", root},
                                {"the head plate", head->part("bg")},
                                {"the level number", head->part("level_tf")},
                                {"the message", root->part("message")},
                                {"the boosters", root->part("boosters")},
                                {"Play", dialog.playButton() ? dialog.playButton()->target().get() : nullptr}};
        for (const Piece& p : pieces) {
            ASSERT_NE(p.object, nullptr) << p.name;
            const display::Rectangle b = game.bounds(p.object);
            const std::string what = shape + ": " + p.name + " " + str(b);
            EXPECT_GT(b.width, 4) << what << " is not shown";
            EXPECT_GE(b.x, screen.x - 1) << what << " falls off the left";
            EXPECT_GE(b.y, screen.y - 1) << what << " falls off the top";
            EXPECT_LE(b.x + b.width, screen.width + 1) << what << " falls off the right";
            EXPECT_LE(b.y + b.height, screen.height + 1) << what << " falls off the bottom";
        }
        const display::Rectangle plate = game.bounds(head->part("bg"));
        for (const auto& [name, other] : game.hudPlates())
            EXPECT_FALSE(overlap(plate, other)) << shape << ": " << name << " " << str(other) << " covers the head plate " << str(plate);
    }
};

}  // namespace

// A game started in each window shape opens the map and the start-level dialog
// laid out for it; one of them then lives through a resize to every other shape,
// and shows each time what a game started at that size shows.
TEST_F(ScreenShapes, TheMapAndTheStartDialogFitEveryShapeAlsoAfterALiveResize) {
    std::map<std::string, display::Bitmap> freshMap, freshDialog;
    std::unique_ptr<ShapedGame> last;
    for (Shape s : kShapes) {
        const std::string name = nameOf(s);
        last.reset();
        auto game = std::make_unique<ShapedGame>(s);
        if (!game->available()) GTEST_SKIP() << "no OpenGL ES context";
        ASSERT_TRUE(game->openMap()) << name;
        expectMapLaidOut(*game, name);
        freshMap[name] = game->host().screenshot();
        game->keep("map");
        auto dialog = game->openStartDialog();
        ASSERT_NE(dialog, nullptr) << name << ": level 1's mark opens no start-level dialog";
        expectStartDialogLaidOut(*game, *dialog, name);
        freshDialog[name] = game->host().screenshot();
        game->keep("start_dialog");
        last = std::move(game);
    }

    // The last game, its dialog open, is dragged through every shape and back.
    ShapedGame& game = *last;
    std::vector<Shape> order(std::begin(kShapes), std::end(kShapes));
    for (Shape s : order) {
        const std::string name = "resized to " + nameOf(s);
        game.resize(s);
        auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(App::lm().currentDialog());
        ASSERT_NE(dialog, nullptr);
        expectStartDialogLaidOut(game, *dialog, name);
        EXPECT_TRUE(samePicture(game.host().screenshot(), freshDialog[nameOf(s)])) << name << ": the start-level dialog";
        game.keep("resized_start_dialog");
    }
    // Closed, the map behind it is the one a fresh start shows, at every shape.
    auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(App::lm().currentDialog());
    ASSERT_NE(dialog, nullptr);
    game.click(dialog->closeButton()->target().get());
    ASSERT_TRUE(game.runUntil([&] { return App::lm().currentDialogs().empty(); }, 600));
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const std::string name = "resized to " + nameOf(*it);
        game.resize(*it);
        game.steps(60);
        expectMapLaidOut(game, name);
        EXPECT_TRUE(samePicture(game.host().screenshot(), freshMap[nameOf(*it)])) << name << ": the map";
        game.keep("resized_map");
    }
}
