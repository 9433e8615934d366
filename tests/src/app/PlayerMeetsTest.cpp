// What a new player meets in the first minutes, played through the window's
// input on the real game: the inbox's question over the inbox, the locked
// totem's dialog at every window shape, the boot screen's help button, the
// reload dialog's words and the map under the intro comics' loading.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "comics/IntroLayer.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/localization/VLocale.h"
#include "dialogs/alert/AlertArt.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/inbox/InboxDialog.h"
#include "dialogs/inbox/InboxSlotView.h"
#include "dialogs/info/ImageInfoDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "display/KeyboardEvent.h"
#include "display/Window.h"
#include "map/MainLayer.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/MapIslandLevelItemView.h"
#include "map/MapIslandView.h"
#include "map/MapTotemView.h"
#include "map/StarlingMapIslandView.h"
#include "native/UrlOpener.h"
#include "screen/stage3d/GameButton.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "vector/GlyphAtlas.h"

using namespace game;

namespace {

struct PlayerMeets : test::AppFixture {
    PlayerMeets() : AppFixture(1280, 720) {}

    std::shared_ptr<InboxDialog> inbox() const {
        return std::dynamic_pointer_cast<InboxDialog>(hub->layerManager().currentDialog());
    }
    std::shared_ptr<QuestionDialog> question() const {
        return std::dynamic_pointer_cast<QuestionDialog>(hub->layerManager().currentDialog());
    }
    // The inbox's first row's Take, then the question it asks, shown and taking touches.
    std::shared_ptr<QuestionDialog> takeTheGift(InboxDialog& open) {
        if (open.views().empty() || !open.views().front()->acceptButton()) return nullptr;
        click(open.views().front()->acceptButton()->target().get());
        if (!runUntil([&] { return question() && question()->shown; })) return nullptr;
        return question();
    }
    // The inbox is the top dialog again and takes touches.
    bool inboxIsBackOnTop(const std::shared_ptr<InboxDialog>& open) {
        return runUntil([&] { return inbox() == open && open->touchable(); });
    }
    // The map takes taps: its first level's mark opens the start-level dialog.
    bool mapTakesTaps() {
        App& app = *hub;
        if (!runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) return false;
        MapIslandLevelItemView* mark = app.mainLayer()->mapController().islandController(1)->getView().level(1);
        if (!mark || !mark->clip()) return false;
        click(mark->clip()->part("hitbox"));
        return runUntil([&] { return std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog()) != nullptr; });
    }
};

}  // namespace

// Full lives and a gift life: Take asks whether to lose it. Escape and No
// leave the gift, Yes takes it; each time the question goes and the inbox
// works on, and once it is closed the map takes taps.
TEST_F(PlayerMeets, TheInboxsQuestionAnswersAndTheInboxWorksOn) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(pressPlay());
    ASSERT_TRUE(runUntil([&] { return hub->mainLayer() && hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(hub->mainLayer()); }));
    ASSERT_TRUE(runUntil([&] { return inbox() && inbox()->shown; })) << "a first start's gifts open the inbox";
    std::shared_ptr<InboxDialog> open = inbox();
    ASSERT_EQ(hub->player().lives().count(), 5);
    const std::size_t rows = open->views().size();

    // Escape closes the question, the top dialog, and only it.
    ASSERT_NE(takeTheGift(*open), nullptr) << "Take with full lives asks first";
    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, true));
    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, false));
    EXPECT_TRUE(inboxIsBackOnTop(open)) << "Escape left the question or closed the inbox";
    EXPECT_EQ(open->views().size(), rows);

    std::shared_ptr<QuestionDialog> asked = takeTheGift(*open);
    ASSERT_NE(asked, nullptr);
    click(asked->noButton()->target().get());
    EXPECT_TRUE(inboxIsBackOnTop(open)) << "No left the question on screen";
    EXPECT_EQ(open->views().size(), rows) << "No keeps the gift";

    asked = takeTheGift(*open);
    ASSERT_NE(asked, nullptr);
    click(asked->yesButton()->target().get());
    EXPECT_TRUE(inboxIsBackOnTop(open)) << "Yes left the question on screen";
    EXPECT_TRUE(runUntil([&] { return open->views().size() == rows - 1; })) << "Yes takes the gift off the list";

    ASSERT_TRUE(closeTheInbox());
    EXPECT_TRUE(mapTakesTaps());
}

namespace {
struct TotemShapes : test::AppFixture, ::testing::WithParamInterface<std::pair<int, int>> {
    TotemShapes() : AppFixture(GetParam().first, GetParam().second) {}
};
}  // namespace

// The totem of island 1 stands on the level after the player's: a tap opens
// its dialog, whole inside the window, whose OK closes it and leaves the map
// working.
TEST_P(TotemShapes, TheLockedTotemsDialogIsInsideTheWindowAndItsOkClosesIt) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap());
    // A player midway on island 1: ten levels won, the totem on level 12 ahead.
    runtime::Json answer = firstStartAnswer()["data"];
    ASSERT_FALSE(answer.is_null()) << "the first start's answer cannot be read";
    runtime::Json won = runtime::Json::object();
    for (int level = 1; level <= 10; ++level) won[std::to_string(level)] = {{"score", 500}, {"stars", 1}};
    answer["progress"] = {{"1", won}};
    app.updateUserProgress(answer);
    ASSERT_EQ(app.player().progress().currentLevel(), LevelId(1, 11));
    ASSERT_EQ(app.totemController().levelId(), LevelId(1, 12));
    app.mainLayer()->showTotem();
    const LevelId totemLevel = *app.totemController().levelId();
    MapIslandLevelItemView* mark = app.mainLayer()->mapController().islandController(1)->getView().level(totemLevel.level());
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(runUntil([&] { return mark->totemView() && mark->totemView()->tappable(); }))
        << "the totem stands on its level and takes taps";
    click(mark->totemView());
    std::shared_ptr<TotemDialog> dialog;
    ASSERT_TRUE(runUntil([&] {
        dialog = std::dynamic_pointer_cast<TotemDialog>(hub->layerManager().currentDialog());
        return dialog && dialog->shown;
    })) << "the totem ahead of the player's level opens its dialog";

    const display::Rectangle drawn = dialog->mainMovieClip()->getBounds(&host->stage());
    const float width = host->stage().stageWidth(), height = host->stage().stageHeight();
    EXPECT_GE(drawn.x, -1);
    EXPECT_GE(drawn.y, -1);
    EXPECT_LE(drawn.x + drawn.width, width + 1);
    EXPECT_LE(drawn.y + drawn.height, height + 1);
    EXPECT_GT(drawn.width * drawn.height, 0.2f * width * height) << "the dialog is drawn too small to read";

    auto* ok = test::findNamed(dialog.get(), "btn_confirm");
    ASSERT_NE(ok, nullptr);
    click(ok);
    EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) << "OK closes the dialog";
    MapIslandLevelItemView* first = app.mainLayer()->mapController().islandController(1)->getView().level(1);
    ASSERT_NE(first, nullptr);
    click(first->clip()->part("hitbox"));
    EXPECT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog()) != nullptr; }))
        << "the map takes taps after the totem's dialog";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, TotemShapes,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280), std::make_pair(800, 600)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

namespace {
struct RecordingOpener : native::UrlOpener {
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};
}  // namespace

// The boot screen's "?" opens the help desk's report page in the player's browser.
TEST_F(PlayerMeets, TheBootScreensHelpButtonOpensTheHelpDesk) {
    RecordingOpener opener;
    native::UrlOpener::setInstance(&opener);
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.loadingLayer() && app.loadingLayer()->helpButton(); }));
    GameButton* help = app.loadingLayer()->helpButton();
    ASSERT_TRUE(runUntil([&] { return help->visible() && help->enabled(); }));
    click(help->hitArea() ? help->hitArea() : help->target().get());
    native::UrlOpener::setInstance(nullptr);
    ASSERT_EQ(opener.opened.size(), 1u) << "the help button opened nothing";
    EXPECT_EQ(opener.opened[0].rfind("https://help.velkaro.invalid/hc/en-us/requests/new", 0), 0u) << opener.opened[0];
}

// The reload dialog is set in the game's face, and each of its texts, in
// both languages, tells the player to press the button it shows.
TEST_F(PlayerMeets, TheReloadDialogSpeaksOfItsOwnButtonInTheGamesFace) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    app.showReloadDialog(loc("loading_error_desc"));
    auto reload = std::dynamic_pointer_cast<ReloadDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(reload, nullptr);
    ASSERT_NE(reload->message(), nullptr);
    EXPECT_EQ(reload->message()->getTextFormat().font, AlertArt::FACE);
    const std::string face = vector::GlyphAtlas::fontPath(AlertArt::FACE, true);
    EXPECT_NE(face.find("Comfortaa-Bold"), std::string::npos) << face;
    EXPECT_NE(reload->message()->text().find(loc("reload_label")), std::string::npos) << reload->message()->text();

    LocProvider packed;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        const std::string button = packed.getText("reload_label", false, *locale);
        ASSERT_FALSE(button.empty());
        for (const char* id : {"loading_error_desc", "session_error_desc", "client_inactive_desc", "auth_error_desc"}) {
            const std::string text = packed.getText(id, false, *locale);
            EXPECT_NE(text.find(button), std::string::npos) << locale->code() << " " << id << ": " << text;
            EXPECT_EQ(text.find("restart it"), std::string::npos) << locale->code() << " " << id << ": " << text;
        }
    }
}

namespace {
// Whether an object and every one above it take touches, as a tap needs.
bool takesTouches(display::DisplayObject* object) {
    for (display::DisplayObject* up = object; up; up = up->parent())
        if (!up->visible() || !up->touchable()) return false;
    return object != nullptr;
}
}  // namespace

// A new player's Play asks for the intro comics: while its pages load, the
// overlay covers the map, whose marks take no touches; once the comics shows,
// the map (kept for later) takes touches again when it comes back.
TEST_F(PlayerMeets, TheMapTakesNoTouchesUnderTheIntroComicsLoading) {
    const runtime::Json firstStart = firstStartAnswer();
    ASSERT_TRUE(firstStart.contains("data")) << "the first start's answer cannot be read";
    Constants::init(firstStart["data"]["constants"]);
    IslandsStorage::init(firstStart["data"]["islands"]);
    MainMobile document(*host);
    App& app = hubOf(document);
    ASSERT_TRUE(pressPlay());
    int covered = 0;
    ASSERT_TRUE(runUntil([&] {
        if (std::dynamic_pointer_cast<IntroLayer>(hub->layerManager().currentLayer())) return true;
        if (app.mainLayer() && hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()) &&
            hub->layerManager().loadingOverlay().processCount() > 0) {
            ++covered;
            EXPECT_FALSE(takesTouches(test::findNamed(app.mainLayer()->starlingSprite().get(), "level_1")))
                << "a mark under the intro's loading overlay takes touches";
        }
        return false;
    })) << "the intro comics did not show";
    // With the intro's art loaded after the login, the comics may come with no
    // loading at all: then the map was never under an overlay, and nothing above applied.
    if (covered == 0) std::printf("the intro came at once; the map was never under its loading overlay\n");
    EXPECT_TRUE(app.mainLayer()->starlingSprite()->touchable()) << "the map kept for later stays shut";
}
