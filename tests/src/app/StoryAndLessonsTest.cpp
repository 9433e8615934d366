// The tutorial's banner and mascot and the story's conversations in the
// running hub. A new player's first tutorial level greets with its banner
// below the level HUD's star meter, drawn with its text, and the mascot beside
// it. On the map, the story of island 8, level 6 (asked for on the debug
// console, as the map queue asks for it after a newly passed level) opens its
// conversation over the map; taps on the bubble lead through it to the map.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "console/Console.h"
#include "core/localization/Localization.h"
#include "dialogs/narrative/NarrativeDialog.h"
#include "dialogs/narrative/NarrativeManager.h"
#include "display/Bitmap.h"
#include "game_view/hud/StarMeterView.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "map/MainLayer.h"
#include "screen/layers/LayerManager.h"
#include "screen/stage3d/GameButton.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct StoryAndLessons : test::AppFixture {
    StoryAndLessons() : AppFixture(1280, 720) {}

    void loadCatalogue() {
        Constants::init(runtime::Json{{"islands_count", 13}});
        auto packed = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json");
        ASSERT_TRUE(packed);
        IslandsStorage::init(runtime::Json::parse(std::string(packed->begin(), packed->end()))["data"]["islands"]);
    }
    void pressPlay(App& app) {
        ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
        GameButton* play = app.loadingLayer()->playButton();
        ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
        click(play->hitArea() ? play->hitArea() : play->target().get());
    }
};

int lightness(uint32_t argb) { return ((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255); }

}  // namespace

TEST_F(StoryAndLessons, TheFirstTutorialLevelGreetsWithItsBannerBelowTheHUDAndTheMascot) {
    loadCatalogue();
    MainMobile document(*host);
    App& app = hubOf(document);
    pressPlay(app);
    std::shared_ptr<GameLayer> layer;
    ASSERT_TRUE(runUntil([&] { return (layer = std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer())) != nullptr; }));
    // The greeting stays three seconds: on the frame clock the banner's and the
    // mascot's entrance play out within them, however slow each step is.
    useTheFrameClock();
    std::shared_ptr<GameOverlayView> overlay;
    ASSERT_TRUE(runUntil([&] {
        overlay = layer->findView<GameOverlayView>();
        return overlay && overlay->learningTextOverlay() && overlay->learningTextOverlay()->showsText();
    }));
    steps(60);  // a second of the game's time: the banner and the mascot come in
    LearningHeaderOverlay* header = overlay->learningTextOverlay();
    ASSERT_TRUE(header->banner());
    EXPECT_EQ(header->name(), "learning_text");
    EXPECT_EQ(header->text(), loc("tutorial_first_level_1"));
    ASSERT_TRUE(overlay->learningChameleon());
    EXPECT_EQ(overlay->learningChameleon()->name(), "learning_chameleon");
    EXPECT_EQ(overlay->learningChameleon()->state(), LearningChameleonView::STATE_SHOWN);

    // Clear of the level HUD's star meter, drawn in its own colours with its text.
    auto hud = layer->findView<StarlingGameHUDView>();
    ASSERT_TRUE(hud && hud->starMeter() && hud->starMeter()->view());
    ASSERT_TRUE(header->banner()->part("plate"));
    const display::Rectangle banner = art::part(header->banner(), "plate").getBounds(&host->stage());
    const display::Rectangle star = art::part(hud->starMeter()->view(), "panel").getBounds(&host->stage());
    EXPECT_TRUE(banner.intersection(star).isEmpty()) << "the star meter ends at " << star.bottom() << ", the banner starts at "
                                                     << banner.top();
    display::Bitmap shot = host->screenshot();
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    display::PngCodec::save(shot, (dir / "tutorial_banner.png").string());
    const float kx = float(host->window().width()) / host->stage().stageWidth();
    const float ky = float(host->window().height()) / host->stage().stageHeight();
    int plate = 0, text = 0;
    for (int i = 1; i < 40; ++i)
        for (double row : {0.3, 0.4, 0.6, 0.7}) {
            const uint32_t p = shot.getPixel(int((banner.x + banner.width * i / 40) * kx), int((banner.y + banner.height * row) * ky));
            if ((p & 255) > ((p >> 16) & 255) + 40) ++plate;  // the blue plate
            if (lightness(p) > 650) ++text;                    // the white letters
        }
    EXPECT_GE(plate, 40) << "the banner's plate is drawn";
    EXPECT_GE(text, 4) << "its text is drawn on it";
}

TEST_F(StoryAndLessons, AStoryConversationOpensOverTheMapAndTapsLeadThroughItBackToTheMap) {
    loadCatalogue();
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    pressPlay(app);
    ASSERT_TRUE(runUntil([&] { return app.mainLayer() && app.mainLayer()->mapReady(); }));
    ASSERT_TRUE(waitForTheInboxThenCloseIt()) << "a first start's gifts open the inbox, which the player closes";
    ASSERT_TRUE(app.narrativeManager());
    auto* console = console::Console::instance();
    ASSERT_TRUE(console) << "debug builds open the console";
    console->execute("narrative 8 6");
    std::shared_ptr<NarrativeDialog> dialog;
    ASSERT_TRUE(runUntil([&] { return (dialog = std::dynamic_pointer_cast<NarrativeDialog>(hub->layerManager().currentDialog())) != nullptr; }));
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer())) << "over the map";
    // Its show runs on the clock: the taps count once it is shown.
    ASSERT_TRUE(runUntil([&] { return dialog->shown; }));
    steps(10);
    EXPECT_EQ(dialog->messageView()->text(), loc("story_dialogs_8_6_1"));
    EXPECT_EQ(dialog->layout(), NarrativeDialog::LAYOUT_LEFT);
    display::DisplayObject* base = dialog->messageView()->target()->getChildByName("base").get();
    click(base);
    EXPECT_TRUE(runUntil([&] { return dialog->messageView()->text() == loc("story_dialogs_8_6_2"); }));
    steps(60);  // the new line's entrance, before the next tap
    EXPECT_EQ(dialog->layout(), NarrativeDialog::LAYOUT_RIGHT) << "the grandfather on the right";
    EXPECT_EQ(dialog->characterView()->person(), "grandpa_thoughtful");
    click(base);
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialog() == nullptr; }));
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    // A level without a story shows nothing.
    console->execute("narrative 1 3");
    steps(10);
    EXPECT_EQ(hub->layerManager().currentDialog(), nullptr);
}
