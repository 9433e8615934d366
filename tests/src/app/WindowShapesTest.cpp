// Every screen in windows of every shape. The boot screen: the logo, Play, the
// help button and the version stay inside the window, letterboxed or extended,
// also after a live resize. The map and the start-level dialog: the level marks,
// the title plate, the buttons, the HUD's plates and the dialog lie inside the
// window without covering one another, and after a live resize the picture is
// the one a game started at that size shows. The round with its HUD, the
// no-turns dialog and the victory: the same, in a round of level 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "anim/MovieClip.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/ScriptHooks.h"
#include "app/StarlingLoadingLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/inbox/InboxDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "display/InputScript.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/field/GameFieldView.h"
#include "game_view/hud/StarMeterView.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/hud/StreakMeterView.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/win/TotalCoinsView.h"
#include "game_view/overlay/win/WinAnimation.h"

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
            App& app = document.app();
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
    App& app = document.app();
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
    explicit ShapedGame(Shape s, App::LaunchParameters launch = {}) : shape_(s), launch_(std::move(launch)) {
        // The map and the rounds of the island, not the first start's tutorial.
        launch_.emplace("tutorial", "off");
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
    App& app() { return document_->app(); }
    Shape shape() const { return shape_; }

    // The boot screen's Play, then the map once it is ready and its art is in.
    // `atInbox`, when given, looks at the first start's inbox before it is closed.
    ::testing::AssertionResult openMap(const std::function<void(InboxDialog&)>& atInbox = nullptr) {
        document_ = std::make_unique<MainMobile>(*host_, launch_);
        if (!runUntil([&] { return app().state() == App::State::Loaded; }))
            return ::testing::AssertionFailure() << "the game did not load";
        GameButton* play = app().loadingLayer() ? app().loadingLayer()->playButton() : nullptr;
        if (!play || !runUntil([&] { return play->enabled(); })) return ::testing::AssertionFailure() << "no Play";
        click(play->hitArea() ? play->hitArea() : play->target().get());
        if (!runUntil([&] { return app().mainLayer() && app().mainLayer()->mapReady(); }))
            return ::testing::AssertionFailure() << "the map did not come";
        steps(150);  // the island's full art streams in, the marks idle
        if (atInbox) {
            std::shared_ptr<InboxDialog> inbox;
            runUntil([&] {
                inbox = std::dynamic_pointer_cast<InboxDialog>(app().layerManager().currentDialog());
                return inbox && inbox->shown;
            });
            if (!inbox || !inbox->shown) return ::testing::AssertionFailure() << "the first start shows no inbox";
            steps(30);  // the rows' pictures come in
            atInbox(*inbox);
        }
        // A first start's gifts open the friends' inbox over the map: closed as a player closes it.
        game::test::closeTheInbox(app().layerManager(), [this](display::DisplayObject* o) { click(o); },
                                  [this](auto done) { return runUntil(done); });
        return ::testing::AssertionSuccess();
    }
    // A tap on level 1's mark, then the start-level dialog at rest with its friends' top,
    // which comes with the server's answer.
    std::shared_ptr<StartLevelDialog> openStartDialog() {
        click(island().level(1)->clip()->part("hitbox"));
        std::shared_ptr<StartLevelDialog> dialog;
        runUntil([&] {
            dialog = std::dynamic_pointer_cast<StartLevelDialog>(app().layerManager().currentDialog());
            return dialog && dialog->shown;
        });
        if (dialog) runUntil([&] { return !dialog->friendsTopFields().empty(); });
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
    // Plays script lines (the program's --script commands) through the window's input.
    ::testing::AssertionResult play(const std::vector<std::string>& lines, long frameLimit = 30000) {
        std::string text, error;
        for (const auto& l : lines) text += l + "\n";
        auto commands = display::parseInputScript(text, &error);
        if (!commands) return ::testing::AssertionFailure() << error;
        display::ScriptPlayer::Hooks hooks = gameScriptHooks(this->app());
        display::ScriptPlayer player(*host_, std::move(*commands), std::move(hooks));
        for (long frame = 0; !player.finished(); ++frame) {
            if (frame >= frameLimit) return ::testing::AssertionFailure() << "the script was not done in " << frameLimit << " frames";
            if (!player.beforeFrame()) break;
            host_->step();
        }
        if (player.failed()) {
            keep("failed_script");  // what the window showed when the script gave up
            return ::testing::AssertionFailure() << player.error();
        }
        return ::testing::AssertionSuccess();
    }
    void keep(const std::string& name) {
        std::filesystem::create_directories(VELKARO_SCREENSHOT_DIR);
        host_->saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/" + name + "_" + nameOf(shape_) + ".png");
    }

private:
    TempFolder home_;  // each game starts with an empty local save
    Shape shape_;
    App::LaunchParameters launch_;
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

    // The inbox: its panel and buttons inside the window, its rows inside the
    // panel and left of the list's scroll bar, the bar inside the panel.
    static void expectInboxLaidOut(ShapedGame& game, InboxDialog& inbox, const std::string& shape) {
        const display::Rectangle screen = game.screen();
        anim::MovieClip* root = inbox.mainMovieClip().get();
        ASSERT_NE(root, nullptr);
        ASSERT_GT(root->numChildren(), 0);
        // The panel is the clip's first part, under the list and the buttons.
        const display::Rectangle panel = game.bounds(root->getChildAt(0).get());
        auto inside = [&](const display::Rectangle& outer, const display::Rectangle& b, const std::string& what) {
            EXPECT_GT(b.width, 4) << what << " is not shown";
            EXPECT_GE(b.x, outer.x - 1) << what << " falls off the left";
            EXPECT_GE(b.y, outer.y - 1) << what << " falls off the top";
            EXPECT_LE(b.x + b.width, outer.x + outer.width + 1) << what << " falls off the right";
            EXPECT_LE(b.y + b.height, outer.y + outer.height + 1) << what << " falls off the bottom";
        };
        inside(screen, panel, shape + ": the inbox " + str(panel));
        for (const auto& [name, button] : {std::pair{"close", inbox.closeButton()}, std::pair{"accept all", inbox.acceptAllButton()}}) {
            ASSERT_NE(button, nullptr) << name;
            if (!button->target()->visible()) continue;  // accept all gives way to its busy sign
            const display::Rectangle b = game.bounds(button->target().get());
            inside(screen, b, shape + ": the inbox's " + name + " button " + str(b));
        }
        ASSERT_NE(inbox.list(), nullptr);
        ASSERT_FALSE(inbox.views().empty()) << shape << ": the first start's inbox has no rows";
        // The bottom of the list's place (its bounds take in the rows scrolled out of it).
        const float listBottom = inbox.list()->localToGlobal({0, inbox.list()->controlHeight()}).y;
        ui::ScrollBar* bar = inbox.list()->verticalScrollBar();
        const bool barShown = bar && bar->visible();
        const display::Rectangle barBounds = barShown ? game.bounds(bar) : display::Rectangle();
        if (barShown) inside(panel, barBounds, shape + ": the scroll bar " + str(barBounds));
        for (const auto& view : inbox.views()) {
            const display::Rectangle row = game.bounds(view.get());
            // Rows scrolled out of the list's place are masked: only the shown ones are looked at.
            if (row.y >= listBottom - 1) continue;
            const std::string what = shape + ": the row " + view->name() + " " + str(row);
            inside(panel, row, what);
            if (barShown) {
                EXPECT_LE(row.x + row.width, barBounds.x + 1) << what << " ends under the scroll bar " << str(barBounds);
            }
        }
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
        // The friends' top under the panel: each slot's name and score inside the
        // window, and each name's letters inside its own box, on their one line
        // above the score (a long name once wrapped onto the score's line).
        const auto& top = dialog.friendsTopFields();
        EXPECT_FALSE(top.empty()) << shape << ": level 1's dialog shows no friends' top";
        for (const auto& [name, score] : top) {
            for (const auto& [part, field] : {std::pair{"name", name.get()}, std::pair{"score", score.get()}}) {
                const display::Rectangle b = game.bounds(field);
                const std::string what = shape + ": the top's " + part + " \"" + field->text() + "\" " + str(b);
                EXPECT_GE(b.x, screen.x - 1) << what << " falls off the left";
                EXPECT_GE(b.y, screen.y - 1) << what << " falls off the top";
                EXPECT_LE(b.x + b.width, screen.width + 1) << what << " falls off the right";
                EXPECT_LE(b.y + b.height, screen.height + 1) << what << " falls off the bottom";
            }
            const display::Rectangle text = name->textBounds();
            const std::string what = shape + ": the name \"" + name->text() + "\" set at " + str(text) + " in its box of " +
                                     std::to_string(name->boxWidth()) + " x " + std::to_string(name->boxHeight());
            EXPECT_GT(text.width, 0.f) << what << " is set in no font";
            EXPECT_GE(text.x, -0.5f) << what << " starts left of its box";
            EXPECT_GE(text.y, -0.5f) << what << " starts above its box";
            EXPECT_LE(text.right(), name->boxWidth() + 0.5f) << what << " runs out of its box";
            EXPECT_LE(text.bottom(), name->boxHeight() + 0.5f) << what << " runs into its score";
        }
    }
};

}  // namespace

// A game started in each window shape opens the map, the first start's inbox
// and the start-level dialog laid out for it; one of them then lives through a
// resize to every other shape, and shows each time what a game started at that
// size shows.
TEST_F(ScreenShapes, TheMapAndTheStartDialogFitEveryShapeAlsoAfterALiveResize) {
    std::map<std::string, display::Bitmap> freshMap, freshDialog;
    std::unique_ptr<ShapedGame> last;
    for (Shape s : kShapes) {
        const std::string name = nameOf(s);
        last.reset();
        auto game = std::make_unique<ShapedGame>(s);
        if (!game->available()) GTEST_SKIP() << "no OpenGL ES context";
        ASSERT_TRUE(game->openMap([&](InboxDialog& inbox) {
            expectInboxLaidOut(*game, inbox, name);
            game->keep("inbox");
        })) << name;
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
        auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(game.app().layerManager().currentDialog());
        ASSERT_NE(dialog, nullptr);
        expectStartDialogLaidOut(game, *dialog, name);
        EXPECT_TRUE(samePicture(game.host().screenshot(), freshDialog[nameOf(s)])) << name << ": the start-level dialog";
        game.keep("resized_start_dialog");
    }
    // Closed, the map behind it is the one a fresh start shows, at every shape.
    auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(game.app().layerManager().currentDialog());
    ASSERT_NE(dialog, nullptr);
    game.click(dialog->closeButton()->target().get());
    ASSERT_TRUE(game.runUntil([&] { return game.app().layerManager().currentDialogs().empty(); }));
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const std::string name = "resized to " + nameOf(*it);
        game.resize(*it);
        game.steps(60);
        expectMapLaidOut(game, name);
        EXPECT_TRUE(samePicture(game.host().screenshot(), freshMap[nameOf(*it)])) << name << ": the map";
        game.keep("resized_map");
    }
}

// The first start's inbox, opened in one window shape, is dragged through every
// other: each time its rows, its bar and its buttons are laid out for the new shape.
TEST_F(ScreenShapes, TheInboxFitsEveryShapeAfterALiveResize) {
    ShapedGame game(kShapes[0]);
    if (!game.available()) GTEST_SKIP() << "no OpenGL ES context";
    ASSERT_TRUE(game.openMap([&](InboxDialog& inbox) {
        std::vector<Shape> order(std::begin(kShapes) + 1, std::end(kShapes));
        order.push_back(kShapes[0]);
        for (Shape s : order) {
            const std::string name = "resized to " + nameOf(s);
            game.resize(s);
            ASSERT_EQ(game.app().layerManager().currentDialog().get(), &inbox) << name;
            expectInboxLaidOut(game, inbox, name);
            game.keep("resized_inbox");
        }
    }));
}

// --- a round with its HUD, the no-turns dialog and the victory -------------------------

namespace {

// Level 1's stored winning line and the seed it was found for.
struct WinningLine {
    std::string seed;
    std::vector<std::string> moves;  // "c<id>" a field card, "d" the deck
    int deckCards = 0;
};

WinningLine levelOneLine() {
    WinningLine line;
    auto bytes = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/levels/encrypted/1/1.1.json");
    if (!bytes) return line;
    const runtime::Json doc = runtime::Json::parse(std::string(bytes->begin(), bytes->end()));
    line.seed = std::to_string(doc["figures"]["seed"].get<uint64_t>());
    line.deckCards = doc["deck_cards_count"].get<int>();
    std::string moves = doc["figures"]["solution"].get<std::string>();
    for (std::size_t at = 0; at < moves.size();) {
        const std::size_t end = std::min(moves.find(' ', at), moves.size());
        if (end > at) line.moves.push_back(moves.substr(at, end - at));
        at = end + 1;
    }
    return line;
}

// From the map through the start-level dialog into a dealt round of level 1, the HUD shown.
// The round's scenery loads on worker threads while frames go on: the wait for
// the deck is a guard against a hang, long enough for a busy machine.
std::vector<std::string> intoLevelOne() {
    return {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
            "tap-name StartLevelDialogShort/btn_play", "wait-name deck 6000", "wait 240"};
}

std::vector<std::string> playToTheEnd(const WinningLine& line) {
    std::vector<std::string> out;
    for (const auto& m : line.moves) {
        const std::string name = m == "d" ? "deck" : "card_" + m.substr(1);
        for (const std::string& l : {"wait-name " + name + " 900", "tap-name " + name, std::string("wait 5")}) out.push_back(l);
    }
    for (const char* l : {"wait-shown btn_continue 20000", "wait 90"}) out.push_back(l);
    return out;
}

// Taps the deck until the no-turns dialog shows (a tap made while the deck is
// still moving is lost, so the taps are not counted).
::testing::AssertionResult drawTheDeckOut(ShapedGame& game) {
    for (int taps = 0; taps < 60; ++taps) {
        bool deck = false, dialog = false;
        game.runUntil([&] {
            dialog = std::dynamic_pointer_cast<NoTurnsDialog>(game.app().layerManager().currentDialog()) != nullptr;
            deck = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(game.host().stage(), "deck",
                                                                                                     true)
                       .has_value();
            return dialog || deck;
        });
        if (dialog) return game.play({"wait-shown NoTurnsDialog/close_btn 1800", "wait 60"});
        if (!deck) return ::testing::AssertionFailure() << "neither the deck nor the no-turns dialog shows";
        if (auto r = game.play({"tap-name deck", "wait 5"}); !r) return r;
    }
    return ::testing::AssertionFailure() << "no no-turns dialog after 60 taps on the deck";
}

// From the no-turns dialog, or the victory, back to the map.
std::vector<std::string> lostToTheMap() {
    return {"tap-name NoTurnsDialog/close_btn", "wait-shown StartLevelDialogShort/close_btn 1800", "wait 30",
            "tap-name StartLevelDialogShort/close_btn", "wait-name level_1 1200", "wait 60"};
}
std::vector<std::string> wonToTheMap() { return {"tap-name btn_continue", "wait-name level_1 1800", "wait 90"}; }

struct Piece {
    std::string name;
    display::Rectangle bounds;
};

void expectInsideScreen(const display::Rectangle& screen, const Piece& p, const std::string& shape) {
    const std::string what = shape + ": " + p.name + " " + str(p.bounds);
    EXPECT_GT(p.bounds.width, 4) << what << " is not shown";
    EXPECT_GE(p.bounds.x, screen.x - 1) << what << " falls off the left";
    EXPECT_GE(p.bounds.y, screen.y - 1) << what << " falls off the top";
    EXPECT_LE(p.bounds.x + p.bounds.width, screen.width + 1) << what << " falls off the right";
    EXPECT_LE(p.bounds.y + p.bounds.height, screen.height + 1) << what << " falls off the bottom";
}

void expectApart(const std::vector<Piece>& a, const std::vector<Piece>& b, const std::string& shape) {
    for (const Piece& p : a)
        for (const Piece& q : b)
            if (&p != &q) {
                EXPECT_FALSE(overlap(p.bounds, q.bounds))
                    << shape << ": " << p.name << " " << str(p.bounds) << " covers " << q.name << " " << str(q.bounds);
            }
}

// Every object of the tree below `node` named `name`.
void collectNamed(display::DisplayObject& node, const std::string& name, std::vector<display::DisplayObject*>& out) {
    if (node.name() == name) out.push_back(&node);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&node))
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto child = container->getChildAt(i)) collectNamed(*child, name, out);
}

// The picture without what moves on its own clock whatever the layout (the
// scenery's drifting clouds, the victory coin's turning rays), so that two
// pictures of one layout taken at different moments agree.
display::Bitmap stillPicture(ShapedGame& game) {
    std::vector<display::DisplayObject*> moving;
    for (const char* name : {"drift", "rays"}) collectNamed(game.host().stage(), name, moving);
    std::vector<bool> shown;
    for (auto* o : moving) {
        shown.push_back(o->visible());
        o->setVisible(false);
    }
    game.steps(1);
    display::Bitmap shot = game.host().screenshot();
    for (std::size_t i = 0; i < moving.size(); ++i) moving[i]->setVisible(shown[i]);
    return shot;
}

std::shared_ptr<GameLayer> roundLayer(ShapedGame& game) {
    return std::dynamic_pointer_cast<GameLayer>(game.app().layerManager().currentLayer());
}

// The level HUD's parts as shown: the star meter, the streak meter, the wild
// card and the undo button when they show.
std::vector<Piece> levelHUD(ShapedGame& game) {
    std::vector<Piece> pieces;
    auto layer = roundLayer(game);
    auto hud = layer ? layer->findView<StarlingGameHUDView>() : nullptr;
    if (!hud || !hud->view()) return pieces;
    auto shown = [](display::DisplayObject* o) {
        for (; o; o = o->parent())
            if (!o->visible() || o->alpha() <= 0) return false;
        return true;
    };
    // The star meter's panel (its sparks may fly beyond it).
    if (hud->starMeter() && hud->starMeter()->view() && hud->starMeter()->view()->part("panel"))
        pieces.push_back({"the star meter", game.bounds(hud->starMeter()->view()->part("panel"))});
    if (hud->streakMeter() && hud->streakMeter()->target())
        pieces.push_back({"the streak meter", game.bounds(hud->streakMeter()->target().get())});
    if (hud->wildCardButton() && shown(hud->wildCardButton()->target().get()))
        pieces.push_back({"the wild card", game.bounds(hud->wildCardButton()->target().get())});
    if (hud->undoButton() && shown(hud->undoButton()->target().get()))
        pieces.push_back({"the undo button", game.bounds(hud->undoButton()->target().get())});
    return pieces;
}

}  // namespace

// The round of level 1 started at every shape: the field's cards, the deck and
// its open card lie inside the window and clear of the level HUD, whose parts
// lie inside it and clear of one another and of the common HUD; drawn out, the
// deck gives the no-turns dialog, inside the window and clear of the common
// HUD above its shade. A round then lives through a resize to every shape, in
// play and with the dialog open, and shows each time what a round started at
// that size shows. (One game plays every round, from the map laid out for each
// shape in turn, so the program's start is not paid eight times.)
// The rounds take long: the shapes are played in two groups, the landscape
// windows and the flat and portrait ones, each a test of its own whose live
// resizes run between the shapes of its group (the flat one to the portrait
// ones and back among them).
class RoundShapes : public ScreenShapes, public ::testing::WithParamInterface<int> {
protected:
    std::vector<Shape> group() const {
        const std::size_t half = std::size(kShapes) / 2, from = GetParam() == 0 ? 0 : half;
        return std::vector<Shape>(std::begin(kShapes) + from, std::begin(kShapes) + from + half);
    }
};

TEST_P(RoundShapes, ARoundWithItsHUDAndTheNoTurnsDialogFitEveryShapeAlsoAfterALiveResize) {
    const std::vector<Shape> shapes = group();
    const WinningLine line = levelOneLine();
    ASSERT_FALSE(line.seed.empty());
    auto expectRound = [](ShapedGame& game, const std::string& shape) {
        auto layer = roundLayer(game);
        ASSERT_NE(layer, nullptr) << shape << ": no round";
        auto field = layer->findView<GameFieldView>();
        ASSERT_NE(field, nullptr);
        const display::Rectangle screen = game.screen();
        std::vector<Piece> cards;
        for (const auto& card : field->cardsView()->cards())
            if (card->visible() && card->parent()) cards.push_back({card->name(), game.bounds(card.get())});
        ASSERT_FALSE(cards.empty()) << shape;
        cards.push_back({"the deck", game.bounds(field->deckView())});
        ASSERT_FALSE(field->deckView()->openedDeckCards().empty());
        cards.push_back({"the open card", game.bounds(field->deckView()->openedDeckCards().back().get())});
        // The HUD's buttons come in on the round's clock once the deal is done,
        // which a quick machine's frames may not have reached yet.
        game.runUntil([&] { return levelHUD(game).size() >= 3; });
        const std::vector<Piece> hud = levelHUD(game);
        ASSERT_GE(hud.size(), 3u) << shape << ": the level HUD is not shown";
        std::vector<Piece> common;
        for (const auto& [name, b] : game.hudPlates()) common.push_back({name, b});
        for (const Piece& p : cards) expectInsideScreen(screen, p, shape);
        for (const Piece& p : hud) expectInsideScreen(screen, p, shape);
        expectApart(cards, hud, shape);
        expectApart(hud, hud, shape);
        expectApart(hud, common, shape);
    };
    auto expectNoTurns = [](ShapedGame& game, const std::string& shape) {
        auto dialog = std::dynamic_pointer_cast<NoTurnsDialog>(game.app().layerManager().currentDialog());
        ASSERT_NE(dialog, nullptr) << shape << ": no no-turns dialog";
        const display::Rectangle screen = game.screen();
        std::vector<Piece> pieces = {{"the no-turns dialog", game.bounds(dialog->mainMovieClip().get())}};
        if (dialog->closeButton()) pieces.push_back({"its close button", game.bounds(dialog->closeButton()->target().get())});
        if (dialog->playOnButton()) pieces.push_back({"its play-on button", game.bounds(dialog->playOnButton()->target().get())});
        for (const Piece& p : pieces) expectInsideScreen(screen, p, shape);
        // The level HUD lies under the shade; the common HUD's plates above it stay clear.
        std::vector<Piece> hud;
        for (const auto& [name, b] : game.hudPlates()) hud.push_back({name, b});
        expectApart(pieces, hud, shape);
        // The round's end mascot, once it has come in and looks worried, stands
        // whole in the window and clear of the dialog.
        std::vector<display::DisplayObject*> mascots;
        collectNamed(game.host().stage(), "GameEndChameleon", mascots);
        mascots.erase(std::remove_if(mascots.begin(), mascots.end(),
                                     [](display::DisplayObject* o) { return !o->visible(); }),
                      mascots.end());
        ASSERT_EQ(mascots.size(), 1u) << shape << ": no mascot beside the dialog";
        auto* mascot = dynamic_cast<anim::MovieClip*>(mascots[0]);
        anim::MovieClip* look = mascot ? mascot->clip("view") : nullptr;
        ASSERT_NE(look, nullptr) << shape;
        ASSERT_TRUE(game.runUntil([&] {
            return mascot->visible() && look->currentFrame() >= look->getFrameByLabel("worried");
        })) << shape
            << ": the mascot did not come in";
        // It stands on the window's bottom edge: its idle sway may reach a
        // little below it.
        const display::Rectangle drawn = game.bounds(mascot);
        const std::vector<Piece> beside = {{"the round's end mascot", drawn}};
        const float sway = drawn.height * 0.02f;
        EXPECT_NEAR(drawn.bottom(), screen.bottom(), sway)
            << shape << ": the mascot " << str(drawn) << " does not stand on the bottom edge";
        expectInsideScreen(
            screen,
            {beside[0].name,
             {drawn.x, drawn.y, drawn.width, std::min(drawn.height, screen.bottom() - drawn.y)}},
            shape);
        expectApart(beside, {pieces[0]}, shape);
    };

    ShapedGame game(shapes[0], App::LaunchParameters{{"seed", line.seed}});
    if (!game.available()) GTEST_SKIP() << "no OpenGL ES context";
    ASSERT_TRUE(game.openMap());
    std::map<std::string, display::Bitmap> freshRound, freshNoTurns;
    for (Shape s : shapes) {
        const std::string name = nameOf(s);
        game.resize(s);
        ASSERT_TRUE(game.play(intoLevelOne())) << name;
        expectRound(game, name);
        freshRound[name] = stillPicture(game);
        game.keep("round");
        if (s.width == shapes.back().width && s.height == shapes.back().height) break;
        ASSERT_TRUE(drawTheDeckOut(game)) << name;
        expectNoTurns(game, name);
        freshNoTurns[name] = stillPicture(game);
        game.keep("no_turns");
        ASSERT_TRUE(game.play(lostToTheMap())) << name;
    }
    // The round started at the last shape is dragged through every shape.
    const std::vector<Shape>& order = shapes;
    for (Shape s : order) {
        const std::string name = "resized to " + nameOf(s);
        game.resize(s);
        expectRound(game, name);
        EXPECT_TRUE(samePicture(stillPicture(game), freshRound[nameOf(s)])) << name << ": the round";
        game.keep("resized_round");
    }
    // Its deck drawn out, the dialog is dragged through the others.
    ASSERT_TRUE(drawTheDeckOut(game));
    expectNoTurns(game, nameOf(order.back()));
    freshNoTurns[nameOf(order.back())] = stillPicture(game);
    game.keep("no_turns");
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        const std::string name = "resized to " + nameOf(*it);
        game.resize(*it);
        expectNoTurns(game, name);
        EXPECT_TRUE(samePicture(stillPicture(game), freshNoTurns[nameOf(*it)])) << name << ": the no-turns dialog";
        game.keep("resized_no_turns");
    }
}

// A victory takes longer still: the shapes go in pairs, each pair far apart
// (landscape and portrait, narrow and very wide, large and flat), and a victory
// is dragged between the two of its pair.
class VictoryShapes : public ScreenShapes, public ::testing::WithParamInterface<int> {
protected:
    std::vector<Shape> pair() const {
        static const int pairs[4][2] = {{0, 6}, {1, 7}, {2, 4}, {3, 5}};
        return {kShapes[pairs[GetParam()][0]], kShapes[pairs[GetParam()][1]]};
    }
};

// Level 1 won in a round started at every shape: the big coin and its Continue
// button, the star meter and the coins plate it counts into lie inside the
// window, the coin clear of the meter and the plate; one victory then lives
// through a resize to the other shape of its pair and back. (The first win
// earns the stars; the rounds compared are replays, which all show the same.)
TEST_P(VictoryShapes, TheVictoryFitsEveryShapeAlsoAfterALiveResize) {
    const std::vector<Shape> shapes = pair();
    const WinningLine line = levelOneLine();
    ASSERT_FALSE(line.seed.empty());
    auto expectVictory = [](ShapedGame& game, const std::string& shape) {
        auto layer = roundLayer(game);
        ASSERT_NE(layer, nullptr) << shape << ": no round";
        auto overlay = layer->findView<GameOverlayView>();
        ASSERT_TRUE(overlay && overlay->winAnimation()) << shape << ": no victory";
        WinAnimation& win = *overlay->winAnimation();
        const display::Rectangle screen = game.screen();
        ASSERT_NE(win.totalCoins(), nullptr);
        ASSERT_TRUE(win.totalCoins()->view() && win.totalCoins()->view()->part("coin"));
        std::vector<Piece> coin = {{"the big coin", game.bounds(win.totalCoins()->view()->part("coin"))}};
        if (GameButton* next = win.totalCoins()->continueButton(); next && next->target()->visible())
            coin.push_back({"Continue", game.bounds(next->target().get())});
        std::vector<Piece> hud;
        auto hudView = layer->findView<StarlingGameHUDView>();
        if (hudView && hudView->starMeter() && hudView->starMeter()->view() && hudView->starMeter()->view()->part("panel"))
            hud.push_back({"the star meter", game.bounds(hudView->starMeter()->view()->part("panel"))});
        for (const auto& [name, b] : game.hudPlates()) hud.push_back({name, b});
        for (const Piece& p : coin) expectInsideScreen(screen, p, shape);
        for (const Piece& p : hud) expectInsideScreen(screen, p, shape);
        expectApart(coin, hud, shape);
        // The star meter keeps clear of the coins plate: beside it in a wide
        // window, below it where the top row has no room.
        expectApart(hud, hud, shape);
    };

    ShapedGame game(shapes[0], App::LaunchParameters{{"seed", line.seed}});
    if (!game.available()) GTEST_SKIP() << "no OpenGL ES context";
    ASSERT_TRUE(game.openMap());
    ASSERT_TRUE(game.play(intoLevelOne()));
    ASSERT_TRUE(game.play(playToTheEnd(line)));
    ASSERT_TRUE(game.play(wonToTheMap()));
    std::map<std::string, display::Bitmap> fresh;
    for (Shape s : shapes) {
        const std::string name = nameOf(s);
        game.resize(s);
        ASSERT_TRUE(game.play(intoLevelOne())) << name;
        ASSERT_TRUE(game.play(playToTheEnd(line))) << name;
        expectVictory(game, name);
        fresh[name] = stillPicture(game);
        game.keep("victory");
        if (s.width == shapes.back().width && s.height == shapes.back().height) break;
        ASSERT_TRUE(game.play(wonToTheMap())) << name;
    }
    for (Shape s : shapes) {
        const std::string name = "resized to " + nameOf(s);
        game.resize(s);
        expectVictory(game, name);
        EXPECT_TRUE(samePicture(stillPicture(game), fresh[nameOf(s)])) << name << ": the victory";
        game.keep("resized_victory");
    }
}

INSTANTIATE_TEST_SUITE_P(WindowGroups, RoundShapes, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int>& info) {
    return std::string(info.param == 0 ? "Landscape" : "FlatAndPortrait");
});

namespace {
std::string pairName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"LandscapeAndPortrait", "WideAndSmallPortrait", "NarrowAndVeryWide", "LargeAndFlat"};
    return names[info.param];
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(WindowPairs, VictoryShapes, ::testing::Values(0, 1, 2, 3), pairName);
