// What the player sees on four screens at each window shape: the player's
// picture above the last level's mark shows whole, the more-lives dialog fills
// both its halves, the tutorial's mascots leave "No more moves" free and the
// round's end mascot stands whole, and the tutorial's banners, in either
// language, leave the level HUD free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "anim/MovieClip.h"
#include "app/App.h"
#include "app/CrawlProfiles.h"
#include "app/MainMobile.h"
#include "app/ScriptHooks.h"
#include "core/localization/Localization.h"
#include "dialogs/market/MoreLivesDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/sale/SaleTimer.h"
#include "dialogs/selector/SendCoinsDialog.h"
#include "display/Bitmap.h"
#include "display/InputScript.h"
#include "game_view/hud/GameHUDHelpButton.h"
#include "game_view/hud/StarMeterView.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/hud/StreakMeterView.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/LivesCommonHUDView.h"
#include "map/MainLayer.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/MapPlayerMarkView.h"
#include "map/StarlingMapIslandView.h"
#include "map/StarlingMapView.h"
#include "player/Player.h"
#include "runtime/PlatformInfo.h"

using namespace game;

namespace {

using Shape = std::pair<int, int>;

std::string nameOf(const Shape& s) {
    return std::to_string(s.first) + "x" + std::to_string(s.second);
}

// One game in a window of one shape; `label` names the test's pictures.
struct ShapedScreens : test::AppFixture {
    ShapedScreens(const Shape& shape, std::string label)
        : AppFixture(shape.first, shape.second), label_(std::move(label)) {}
    // A look at the screen, kept with the tests' pictures.
    void keepPicture(const std::string& what) {
        const std::filesystem::path dir = VELKARO_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        display::PngCodec::save(host->screenshot(), (dir / (what + "-" + label_ + ".png")).string());
    }
    // The part of `object` outside the stage, named when there is any.
    ::testing::AssertionResult insideTheWindow(display::DisplayObject* object, const char* what) {
        const display::Rectangle b = object->getBounds(&host->stage());
        const float w = host->stage().stageWidth(), h = host->stage().stageHeight();
        if (b.width <= 0 || b.height <= 0) return ::testing::AssertionFailure() << what << " is not drawn";
        if (b.x < -1 || b.y < -1 || b.x + b.width > w + 1 || b.y + b.height > h + 1)
            return ::testing::AssertionFailure() << what << " (" << b.x << "," << b.y << " " << b.width << "x" << b.height
                                                 << ") falls outside the window " << w << "x" << h;
        return ::testing::AssertionSuccess();
    }
    // Plays an input script through the window, as the game's own scripted runs
    // do; `eachFrame` looks at every frame the script plays.
    ::testing::AssertionResult play(const std::vector<std::string>& lines,
                                    const std::function<void()>& eachFrame = {}) {
        std::string text, error;
        for (const auto& l : lines) text += l + "\n";
        auto commands = display::parseInputScript(text, &error);
        if (!commands) return ::testing::AssertionFailure() << error;
        display::ScriptPlayer::Hooks hooks = gameScriptHooks(*hub);
        display::ScriptPlayer player(*host, std::move(*commands), std::move(hooks));
        // A guard against a hang: each of the script's waits has its own bound.
        for (long frame = 0; !player.finished() && frame < 200000; ++frame) {
            if (!player.beforeFrame()) break;
            step();
            if (eachFrame) eachFrame();
        }
        if (player.failed()) return ::testing::AssertionFailure() << player.error();
        if (!player.finished()) return ::testing::AssertionFailure() << "the script did not end";
        return ::testing::AssertionSuccess();
    }

private:
    std::string label_;
};

struct ScreensFit : ShapedScreens, ::testing::WithParamInterface<Shape> {
    ScreensFit() : ShapedScreens(GetParam(), nameOf(GetParam())) {}
};

// A new player's way into the first tutorial round: Play, the six pages of the
// story, and the round dealt.
std::vector<std::string> intoTheFirstLesson() {
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea",
                                       "wait-name comics_page 3600"};
    for (int page = 1; page <= 6; ++page)
        script.insert(script.end(), {"wait 20", "tap-name comics_page", "wait-name btn_comics_next 120",
                                     "tap-name btn_comics_next"});
    script.insert(script.end(), {"wait-name card_21 3600"});
    return script;
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return nameOf(info.param);
}

}  // namespace

// A player who has passed every level stands at the last one: the map opens
// on the last island with the player's picture above its last level, whole
// inside the window.
TEST_P(ScreensFit, ThePlayersPictureAtTheLastLevelShowsWhole) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_EQ(seedCrawlProfile(app, "last-level"), std::nullopt);
    ASSERT_TRUE(toTheMap());
    const LevelId last = app.player().progress().currentLevel();
    ASSERT_TRUE(runUntil([&] { return app.mainLayer()->shownIsland() == last.island(); }));
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(last.island())->getView();
    ASSERT_TRUE(runUntil([&] { return island.playerMark() && island.playerMark()->visible(); }))
        << "no picture of the player on island " << last.island();
    // The strip has come to rest on the island.
    StarlingMapView& strip = *app.mainLayer()->mapController().view();
    ASSERT_TRUE(runUntil([&] { return !strip.camera().moving() && std::abs(strip.stripX() + island.x()) < 1; }));
    keepPicture("last-level");
}

// The game's own network has nobody to ask for lives, so the more-lives dialog
// shows no asking place; its refill then stands in the middle of the panel,
// leaving no empty half, and takes its tap.
TEST_P(ScreensFit, TheMoreLivesDialogLeavesNoEmptyHalf) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_EQ(seedCrawlProfile(app, "no-lives"), std::nullopt);
    ASSERT_TRUE(toTheMap());
    auto* lives = dynamic_cast<LivesCommonHUDView*>(&app.commonHUDController()->hudView());
    ASSERT_NE(lives, nullptr) << "the shipped game is a lives game";
    ASSERT_TRUE(runUntil([&] { return lives->livesButton() && lives->livesButton()->visible() && lives->livesButton()->enabled(); }));
    click(lives->livesButton()->target().get());
    std::shared_ptr<MoreLivesDialog> dialog;
    ASSERT_TRUE(runUntil([&] {
        dialog = std::dynamic_pointer_cast<MoreLivesDialog>(app.layerManager().currentDialog());
        return dialog && dialog->shown;
    })) << "the lives plate did not open the more-lives dialog";
    keepPicture("more-lives");
    EXPECT_TRUE(insideTheWindow(dialog->mainMovieClip().get(), "the more-lives dialog"));
    const auto shownOnStage = [](display::DisplayObject* o) {
        bool shown = true;
        for (; o; o = o->parent()) shown = shown && o->visible();
        return shown;
    };
    if (GameButton* ask = dialog->askButton()) {
        EXPECT_FALSE(shownOnStage(ask->target().get())) << "an ask with nobody to ask";
    }
    GameButton* refill = dialog->buyButton();
    ASSERT_NE(refill, nullptr) << "the dialog has no refill button";
    ASSERT_TRUE(shownOnStage(refill->target().get()));
    EXPECT_TRUE(insideTheWindow(refill->target().get(), "the refill button"));
    const display::Rectangle panel = dialog->mainMovieClip()->getBounds(&host->stage());
    const display::Rectangle button = refill->target()->getBounds(&host->stage());
    EXPECT_NEAR(button.x + button.width / 2, panel.x + panel.width / 2, panel.width * 0.05)
        << "the refill stands off the panel's middle, beside an empty half";
    click(refill->target().get());
    EXPECT_TRUE(runUntil([&] { return app.layerManager().currentDialog() != dialog; }))
        << "the refill button did not close the dialog";
}

// A new player's first tutorial round, run out of moves: after the opening run
// the lesson's banner "No more moves? Tap the deck…" stands beside the
// tutorial's mascot, neither over the other; then the whole deck turned
// without a play and the four plays the last card leaves: "No more moves!"
// shows with the round's end mascot beside it, not over it.
TEST_P(ScreensFit, TheTutorialsMascotsLeaveNoMoreMovesFree) {
    MainMobile document(*host);
    hubOf(document);
    useTheFrameClock();
    std::vector<std::string> script = intoTheFirstLesson();
    script.push_back("wait 240");
    for (const char* c : {"card_21", "card_22", "card_23"})
        script.insert(script.end(), {std::string("wait-name ") + c + " 900", std::string("tap-name ") + c, "wait 20"});
    ASSERT_TRUE(play(script));
    {
        auto layer = std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer());
        ASSERT_NE(layer, nullptr);
        auto overlay = layer->findView<GameOverlayView>();
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(runUntil([&] {
            return overlay->learningTextOverlay() && overlay->learningTextOverlay()->showsText() &&
                   overlay->learningTextOverlay()->text() == loc("tutorial_first_level_4") && overlay->learningChameleon() &&
                   overlay->learningChameleon()->state() == LearningChameleonView::STATE_SHOWN;
        }));
        // The banner has come in and rests; the mascot idles beside it.
        LearningHeaderOverlay& header = *overlay->learningTextOverlay();
        ASSERT_TRUE(runUntil([&] {
            return header.banner() && header.banner()->currentSequence() == std::optional<std::string>("idle");
        }));
        keepPicture("no-moves-lesson");
        display::DisplayObject* plate = header.banner()->part("plate");
        ASSERT_NE(plate, nullptr);
        const display::Rectangle banner = plate->getBounds(&host->stage());
        const display::Rectangle mascot = overlay->learningChameleon()->content()->getBounds(&host->stage());
        EXPECT_TRUE(banner.intersection(mascot).isEmpty())
            << "the mascot (" << mascot.x << "," << mascot.y << " " << mascot.width << "x" << mascot.height
            << ") and the banner (" << banner.x << "," << banner.y << " " << banner.width << "x" << banner.height << ") cover each other";
        EXPECT_TRUE(insideTheWindow(plate, "the banner \"No more moves?\""));
        EXPECT_TRUE(insideTheWindow(overlay->learningChameleon()->content(), "the tutorial's mascot"));
    }
    script.clear();
    std::vector<std::string> moves;
    moves.insert(moves.end(), 23, "d");
    moves.insert(moves.end(), {"c13", "c12", "c27", "c28"});
    for (const auto& m : moves) {
        const std::string name = m == "d" ? "deck" : "card_" + m.substr(1);
        script.insert(script.end(), {"wait-name " + name + " 900", "tap-name " + name, "wait 20"});
    }
    script.insert(script.end(), {"wait-shown NoTurnsDialog/close_btn 1800"});
    ASSERT_TRUE(play(script));
    std::shared_ptr<NoTurnsDialog> dialog;
    ASSERT_TRUE(runUntil([&] {
        dialog = std::dynamic_pointer_cast<NoTurnsDialog>(hub->layerManager().currentDialog());
        return dialog && dialog->shown;
    }));
    // The round's end mascot comes in beside the dialog: looked at once it has
    // come in and stands worried, looping.
    anim::MovieClip* mascot = dynamic_cast<anim::MovieClip*>(test::findNamed(&host->stage(), "GameEndChameleon"));
    ASSERT_NE(mascot, nullptr) << "no mascot at the round's end";
    anim::MovieClip* look = mascot->clip("view");
    ASSERT_NE(look, nullptr);
    const int worried = look->getFrameByLabel("worried");
    // Its bounds over its coming in and its first worried frames, as the player sees them.
    display::Rectangle covered;
    std::string where;
    const auto lookAtIt = [&] {
        if (!mascot->visible() || !look->visible()) return;
        const display::Rectangle panel = dialog->mainMovieClip()->getBounds(&host->stage());
        const display::Rectangle drawn = mascot->getBounds(&host->stage());
        const display::Rectangle both = panel.intersection(drawn);
        if (!both.isEmpty() && both.width * both.height > covered.width * covered.height) {
            covered = both;
            where = "frame " + std::to_string(look->currentFrame()) + ": the mascot (" + std::to_string(drawn.x) + "," +
                    std::to_string(drawn.y) + " " + std::to_string(drawn.width) + "x" + std::to_string(drawn.height) +
                    ") covers the dialog (" + std::to_string(panel.x) + "," + std::to_string(panel.y) + " " +
                    std::to_string(panel.width) + "x" + std::to_string(panel.height) + ")";
        }
    };
    ASSERT_TRUE(runUntil([&] {
        lookAtIt();
        return look->currentFrame() >= worried;
    })) << "the mascot did not come in";
    keepPicture("no-moves-tutorial");
    EXPECT_TRUE(insideTheWindow(dialog->mainMovieClip().get(), "the no-moves dialog"));
    ASSERT_TRUE(mascot->visible() && look->visible()) << "the mascot is not shown beside the dialog";
    EXPECT_TRUE(covered.isEmpty()) << where;
    EXPECT_TRUE(insideTheWindow(mascot, "the round's end mascot"));
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreensFit,
                         ::testing::Values(Shape{1152, 720}, Shape{720, 1280}, Shape{800, 600}), shapeName);

namespace {

struct BannerCase {
    Shape shape;
    const char* language;
};

// A player whose system speaks the case's language starts the game anew.
struct TutorialBanners : ShapedScreens, ::testing::WithParamInterface<BannerCase> {
    TutorialBanners()
        : ShapedScreens(GetParam().shape, nameOf(GetParam().shape) + "-" + GetParam().language) {
        runtime::PlatformInfo system = runtime::PlatformInfo::current();
        system.language = GetParam().language;
        runtime::PlatformInfo::setOverride(system);
    }
    ~TutorialBanners() override { runtime::PlatformInfo::setOverride(std::nullopt); }
};

struct Part {
    std::string name;
    display::Rectangle bounds;
};

// The level HUD's parts a player sees: drawn, with no hidden or see-through
// holder above them.
std::vector<Part> shownLevelHUD(StarlingGameHUDView& hud, display::DisplayObject* stage) {
    const auto shown = [](display::DisplayObject* o) {
        if (!o) return false;
        for (; o; o = o->parent())
            if (!o->visible() || o->alpha() <= 0) return false;
        return true;
    };
    const std::pair<const char*, display::DisplayObject*> parts[] = {
        // The star meter's panel (its sparks may fly beyond it).
        {"the star meter",
         hud.starMeter() && hud.starMeter()->view() ? hud.starMeter()->view()->part("panel") : nullptr},
        {"the streak meter", hud.streakMeter() ? hud.streakMeter()->target().get() : nullptr},
        {"the wild card", hud.wildCardButton() ? hud.wildCardButton()->target().get() : nullptr},
        {"the undo button", hud.undoButton() ? hud.undoButton()->target().get() : nullptr},
        {"the help button", hud.helpButton() ? hud.helpButton()->target().get() : nullptr},
        {"the sale countdown", hud.saleTimer() ? hud.saleTimer()->clip().get() : nullptr}};
    std::vector<Part> out;
    for (const auto& [name, object] : parts) {
        if (!shown(object)) continue;
        const display::Rectangle b = object->getBounds(stage);
        if (b.width > 0 && b.height > 0) out.push_back({name, b});
    }
    return out;
}

std::string str(const display::Rectangle& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

}  // namespace

// A new player's first tutorial round, in either language: each lesson's
// banner, from the greeting to "No more moves?", rests inside the window and
// covers no part of the level HUD (none of these lessons points at one), the
// star meter above all.
TEST_P(TutorialBanners, TheLessonsBannersLeaveTheLevelHUDFree) {
    MainMobile document(*host);
    hubOf(document);
    useTheFrameClock();
    std::vector<std::string> seen;  // each lesson's text, once it rests
    std::vector<std::string> faults, covered;
    bool pictured = false;
    const auto lookAtTheBanner = [&] {
        auto layer = std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer());
        auto overlay = layer ? layer->findView<GameOverlayView>() : nullptr;
        auto hud = layer ? layer->findView<StarlingGameHUDView>() : nullptr;
        if (!overlay || !hud || !overlay->learningTextOverlay()) return;
        LearningHeaderOverlay& header = *overlay->learningTextOverlay();
        if (!header.banner() || header.banner()->currentSequence() != std::optional<std::string>("idle"))
            return;
        display::DisplayObject* plate = header.banner()->part("plate");
        if (!plate) return;
        const std::string text = header.text();
        const bool first = std::find(seen.begin(), seen.end(), text) == seen.end();
        if (first) seen.push_back(text);
        const display::Rectangle banner = plate->getBounds(&host->stage());
        if (first && !insideTheWindow(plate, "the banner"))
            faults.push_back("\"" + text + "\": the banner " + str(banner) + " falls outside the window");
        for (const Part& part : shownLevelHUD(*hud, &host->stage())) {
            if (banner.intersection(part.bounds).isEmpty()) continue;
            // Told once a lesson and part, where it is first seen.
            const std::string what = "\"" + text + "\": the banner covers " + part.name;
            if (std::find(covered.begin(), covered.end(), what) != covered.end()) continue;
            covered.push_back(what);
            faults.push_back(what + " " + str(part.bounds) + " from " + str(banner));
            if (!pictured) keepPicture("banner-over-hud");
            pictured = true;
        }
    };
    const auto restsWith = [&](const char* key) {
        return runUntil([&] {
            lookAtTheBanner();
            return std::find(seen.begin(), seen.end(), loc(key)) != seen.end();
        });
    };
    // A tap made while the last card still flies is lost: the taps go as the game's own scripted runs pace
    // them.
    const auto tap = [&](const std::string& card) {
        return play({"wait-name " + card + " 900", "tap-name " + card, "wait 20"}, lookAtTheBanner);
    };
    // The greeting goes by itself; the cards' lesson rests until a card is
    // played, the score's until the field has no move left.
    ASSERT_TRUE(play(intoTheFirstLesson(), lookAtTheBanner));
    ASSERT_TRUE(restsWith("tutorial_first_level_1")) << "the greeting did not come to rest";
    ASSERT_TRUE(restsWith("tutorial_first_level_2")) << "the cards' lesson did not come to rest";
    ASSERT_TRUE(tap("card_21"));
    ASSERT_TRUE(restsWith("tutorial_first_level_3")) << "the score's lesson did not come to rest";
    ASSERT_TRUE(tap("card_22"));
    ASSERT_TRUE(tap("card_23"));
    ASSERT_TRUE(restsWith("tutorial_first_level_4")) << "\"No more moves?\" did not come to rest";
    keepPicture("no-moves-banner");
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, TutorialBanners,
                         ::testing::Values(BannerCase{{1152, 720}, "en"}, BannerCase{{1152, 720}, "ru"},
                                           BannerCase{{720, 1280}, "en"}, BannerCase{{720, 1280}, "ru"},
                                           BannerCase{{800, 600}, "en"}, BannerCase{{800, 600}, "ru"}),
                         [](const ::testing::TestParamInfo<BannerCase>& info) {
                             return nameOf(info.param.shape) + "_" + info.param.language;
                         });
