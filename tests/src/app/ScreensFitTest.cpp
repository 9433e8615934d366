// What the player sees on three screens at each window shape: the player's
// picture above the last level's mark shows whole, the more-lives dialog fills
// both its halves, and the tutorial's mascots leave "No more moves" free.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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
#include "dialogs/selector/SendCoinsDialog.h"
#include "display/Bitmap.h"
#include "display/InputScript.h"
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

using namespace game;

namespace {

using Shape = std::pair<int, int>;

struct ScreensFit : test::AppFixture, ::testing::WithParamInterface<Shape> {
    ScreensFit() : AppFixture(GetParam().first, GetParam().second) {}
    // A look at the screen, kept with the tests' pictures.
    void keepPicture(const std::string& what) {
        const std::filesystem::path dir = VELKARO_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        display::PngCodec::save(host->screenshot(), (dir / (what + "-" + std::to_string(GetParam().first) + "x" +
                                                            std::to_string(GetParam().second) + ".png"))
                                                        .string());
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
    // Plays an input script through the window, as the game's own scripted runs do.
    ::testing::AssertionResult play(const std::vector<std::string>& lines) {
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
        }
        if (player.failed()) return ::testing::AssertionFailure() << player.error();
        if (!player.finished()) return ::testing::AssertionFailure() << "the script did not end";
        return ::testing::AssertionSuccess();
    }
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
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
    std::vector<std::string> script = {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea",
                                       "wait-name comics_page 3600"};
    for (int page = 1; page <= 6; ++page)
        script.insert(script.end(), {"wait 20", "tap-name comics_page", "wait-name btn_comics_next 120", "tap-name btn_comics_next"});
    script.insert(script.end(), {"wait-name card_21 3600", "wait 240"});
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
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreensFit,
                         ::testing::Values(Shape{1152, 720}, Shape{720, 1280}, Shape{800, 600}), shapeName);
