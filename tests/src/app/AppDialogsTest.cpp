// The hub's dialogs, headless on the packed content: a level mark opens the
// start-level dialog whose Play asks for the round; the connection-lost
// dialog holds an action until the network is back; the reload dialog stops
// everything and the desktop's reload runs the start-up loading again.
#include <cmath>
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <filesystem>

#include "AppFixture.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/LevelRoad.h"
#include "app/MainMobile.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/alert/AlertDialog.h"
#include "model/analytics/Analytics.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "dialogs/inbox/InboxDialog.h"
#include "app/AppFreeCoins.h"
#include "app/AppInbox.h"
#include "app/AppShop.h"
#include "dialogs/background_loading/BGLoadingDialogController.h"
#include "dialogs/free_pack/FreePackController.h"
#include "dialogs/inbox/InboxDialogController.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "dialogs/market/MarketController.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "dialogs/settings/SelectLanguageDialog.h"
#include "dialogs/settings/SettingsDialog.h"
#include "game_view/help/HelpDialog.h"
#include "console/Console.h"
#include "game_view/layer/GameLayer.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/CommonHUDView.h"
#include "map/MainLayer.h"
#include "model/StartLevelData.h"
#include "core/save/SharedObjectSaveManager.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "display/Bitmap.h"
#include "display/BitmapFont.h"
#include "display/TextField.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollContainer.h"
#include "display/DisplayHost.h"
#include "display/KeyboardEvent.h"
#include "display/Window.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

using namespace game;
namespace fs = std::filesystem;
using runtime::Json;

namespace {

struct StartRecorder : NotificationObserver {
    std::vector<StartLevelData> starts;
    NotificationHandler notificationHandler(std::string_view) override {
        return [this](const std::any& d) {
            if (auto s = std::any_cast<StartLevelData>(&d)) starts.push_back(*s);
        };
    }
};

struct AppDialogs : test::AppFixture {
    AppDialogs() : AppFixture(1280, 720) {}
    // A player past the tutorial, on the map, starts level 1's round as a level
    // mark asks for it, until the round's layer is the one shown. The document
    // lives until the test ends (call it under ASSERT_NO_FATAL_FAILURE).
    void startARound() {
        document = std::make_unique<MainMobile>(*host, App::LaunchParameters{{"tutorial", "off"}});
        App& app = hubOf(*document);
        ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
        app.showMainLayer();
        NotificationCenter::post(MainLayerNotifications::START_LEVEL,
                                 StartLevelData{LevelId(1, 1), Price(1, Currency::LIVES), std::nullopt});
        ASSERT_TRUE(runUntil([&] {
            return std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer()) != nullptr;
        }));
    }
    void TearDown() override {
        // The game goes before the window it draws in.
        document.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<MainMobile> document;
};

}  // namespace

TEST_F(AppDialogs, ALevelMarkOpensTheStartLevelDialogAndPlayAsksForTheRound) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    Json islands = Json::array({{{"id", 1}, {"levels", Json::array({{{"id", 1}, {"price", 0}, {"boosters", {"MagicEye"}}},
                                                                    {{"id", 2}, {"price", 0}}})}}});
    IslandsStorage::init(islands);
    StartRecorder recorder;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL, recorder, "start");

    NotificationCenter::post(MainLayerNotifications::START_LEVEL_CLICKED, LevelId(1, 1));
    auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app.player().selectedLevelId(), LevelId(1, 1));
    EXPECT_EQ(dialog->level, 1u);
    ASSERT_TRUE(runUntil([&] { return dialog->shown; }));
    ASSERT_NE(dialog->boosterButton("MagicEye"), nullptr);

    // Play through the window's input mapping.
    click(dialog->playButton()->target().get());
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0].levelId, LevelId(1, 1));
    NotificationCenter::removeObserverForAllNotifications(&recorder);

    // The alert button opens the oldest alert's dialog (queued behind the open one) and keeps the alert.
    hub->layerManager().hideDialog(*dialog, false);
    NotificationCenter::post(MainLayerNotifications::ALERT_CLICKED);
    EXPECT_TRUE(hub->layerManager().currentDialogs().empty()) << "no alert yet";
    app.alertController().addAlert(std::make_shared<AlertUpdateAvailable>());
    NotificationCenter::post(MainLayerNotifications::ALERT_CLICKED);
    EXPECT_NE(std::dynamic_pointer_cast<UpdateAvailableDialog>(hub->layerManager().currentDialog()), nullptr);
    EXPECT_EQ(app.alertController().amount(), 1u);
}

TEST_F(AppDialogs, TheBackKeyThroughTheWindowClosesTheOpenDialog) {
    // The application stops the back key's default action for the system on
    // the stage, before the dialogs hear the key: the open dialog still closes
    // on it (Escape on the desktop).
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    IslandsStorage::init(Json::array({{{"id", 1}, {"levels", Json::array({{{"id", 1}, {"price", 0}}})}}}));
    NotificationCenter::post(MainLayerNotifications::START_LEVEL_CLICKED, LevelId(1, 1));
    auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(runUntil([&] { return dialog->shown; }));

    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, true));
    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, false));
    EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); }));
}

TEST_F(AppDialogs, ConnectionLostHoldsTheActionAndTheReloadRunsTheLoadingAgain) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));

    // Offline: the action waits behind the connection-lost dialog.
    int ran = 0;
    app.showConnectionAbortedDialog([&] { ++ran; }, false);
    auto lost = std::dynamic_pointer_cast<ConnectionAbortedDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(ran, 0);
    hub->layerManager().hideDialog(*lost, false);

    // A terminal error: every dialog goes, the reload dialog stays and nothing else shows.
    app.showReloadDialog(loc("loading_error_desc"));
    auto reload = std::dynamic_pointer_cast<ReloadDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(reload, nullptr);
    app.showConnectionAbortedDialog([] {}, false);
    EXPECT_EQ(hub->layerManager().currentDialog(), reload);

    // The desktop's reload: the loading runs again and dialogs are taken again.
    app.reloadInProcess();
    EXPECT_NE(std::dynamic_pointer_cast<ReloadDialog>(hub->layerManager().currentDialog()), reload);
    EXPECT_EQ(hub->layerManager().currentLayer().get(), static_cast<ILayer*>(app.loadingLayer()));
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    app.showConnectionAbortedDialog([] {}, false);
    EXPECT_NE(std::dynamic_pointer_cast<ConnectionAbortedDialog>(hub->layerManager().currentDialog()), nullptr);
}

namespace {

// A start-up source whose dialog is an alert.
struct AlertSource : IStartupDialogProvider {
    explicit AlertSource(std::string title, bool forced = false) : title(std::move(title)), forced(forced) {}
    bool isNeedToShowStartupDialog() override { return true; }
    std::shared_ptr<IDialog> createStartupDialog() override {
        dialog = std::make_shared<AlertDialog>(title, "start-up");
        return dialog;
    }
    bool force() const override { return forced; }
    std::string title;
    bool forced;
    std::shared_ptr<AlertDialog> dialog;
};

}  // namespace

TEST_F(AppDialogs, TheStartUpDialogsComeOneAtATimeThenTheMapsStepRuns) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    // The sources are offered in their fixed order: the lives announcement, the
    // inbox, the daily bonus coins, the running sale, the background download,
    // the free-coins prize.
    const std::vector<const IStartupDialogProvider*> order = {
        app.livesAnnouncement(),
        app.inbox()->controller().get(),
        app.freeCoins()->dailyBonusSource().get(),
        app.shop()->marketSource().get(),
        &app.bgLoadingDialogController(),
        app.freeCoins()->freePackController().get()};
    std::vector<const IStartupDialogProvider*> offered;
    for (const auto& source : app.startupDialogSources()) offered.push_back(source.get());
    EXPECT_EQ(offered, order);
    int completed = 0;
    // A first start finds friends' gifts waiting: the inbox is the only source
    // with something to show, and the map's step runs once it has closed.
    app.runStartupDialogs([&] { ++completed; });
    auto inbox = std::dynamic_pointer_cast<InboxDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(inbox, nullptr) << "the first start's gifts did not open the inbox";
    EXPECT_EQ(hub->layerManager().currentDialogs().size(), 1u);
    EXPECT_EQ(completed, 0);
    hub->layerManager().hideDialog(*inbox, false);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(hub->layerManager().currentDialogs().empty());

    // Each run asks every source afresh: the untaken gifts queue the inbox
    // again, so of the four sources added behind it two ordinary ones find a
    // place; the forced last one pushes out the first ordinary one, the inbox.
    std::vector<std::shared_ptr<AlertSource>> sources = {std::make_shared<AlertSource>("lives"),
                                                         std::make_shared<AlertSource>("inbox"),
                                                         std::make_shared<AlertSource>("bonus"),
                                                         std::make_shared<AlertSource>("download", true)};
    for (const auto& s : sources) app.startupDialogSources().push_back(s);
    app.runStartupDialogs([&] { ++completed; });
    std::vector<std::string> seen;
    for (int shown = 0; shown < 3; ++shown) {
        auto current = std::dynamic_pointer_cast<AlertDialog>(hub->layerManager().currentDialog());
        ASSERT_NE(current, nullptr) << "dialog " << shown;
        EXPECT_EQ(hub->layerManager().currentDialogs().size(), 1u) << "one at a time";
        for (const auto& s : sources)
            if (s->dialog == current) seen.push_back(s->title);
        EXPECT_EQ(completed, 1);
        hub->layerManager().hideDialog(*current, false);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"lives", "inbox", "download"}));
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(hub->layerManager().currentDialogs().empty());
    app.startupDialogSources().clear();
}

namespace {
// Hears what the analytics hub hands to the dialogs group.
struct DialogsProbe : IAnalyticsService, IDialogsAnalytics {
    std::vector<std::string> heard;
    void onDialogOpened(const std::string& name) override { heard.push_back("opened " + name); }
    void onDialogClosed(const std::string& name) override { heard.push_back("closed " + name); }
};
}  // namespace

// A dialog shown and hidden reaches the analytics hub by its class name,
// beside the game server's log proxy.
TEST_F(AppDialogs, ShownAndHiddenDialogsReachTheAnalyticsHubByName) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    DialogsProbe probe;
    Analytics::instance().addChild(&probe);
    auto alert = std::make_shared<AlertDialog>("title", "text");
    hub->layerManager().showDialog(alert);
    ASSERT_TRUE(runUntil([&] { return !probe.heard.empty(); }));
    // Closing by its animation tells of the dialog that begins to hide.
    hub->layerManager().hideDialog(*alert, true);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"opened AlertDialog", "closed AlertDialog"}));
    Analytics::instance().removeChild(&probe);
}

namespace {
// The island's name on the map's title plate.
std::string mapTitle(display::DisplayObject* root) {
    auto* title = dynamic_cast<anim::MovieClip*>(test::findNamed(root, "title"));
    auto* content = title ? title->clip("content") : nullptr;
    auto* label = content ? content->textField("label") : nullptr;
    return label ? label->text() : "(no title)";
}
}  // namespace

// On the map the menu button opens the settings; its music toggle turns the
// music off through the audio engine, and the language choice above it turns
// the map's texts Russian at once and keeps the choice for the next start.
TEST_F(AppDialogs, TheMapsMenuOpensTheSettingsWhoseChoicesApplyAtOnce) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    app.showMainLayer();
    steps(30);
    display::DisplayObject* stage = &host->stage();
    EXPECT_EQ(mapTitle(stage), "Crab Lake");
    ASSERT_NE(app.commonHUDController(), nullptr);
    click(test::findNamed(app.commonHUDController()->view().get(), "btn_menu"));
    auto settings = app.systemDialogs().settingsDialog();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(hub->layerManager().currentDialog(), settings);
    ASSERT_TRUE(runUntil([&] { return settings->shown; }));

    ASSERT_TRUE(hub->audioEngine().isBGEnabled());
    click(settings->musicCheckbox()->clip().get());
    EXPECT_FALSE(hub->audioEngine().isBGEnabled());
    EXPECT_TRUE(runUntil([&] { return settings->musicCheckbox()->thumbX() == Checkbox::OFF_X; }));

    // The language button: its caption "Language" and the flag of the language in use.
    auto languageButton = [&] {
        GameButton* button = settings->button("language_btn");
        auto* content = button ? dynamic_cast<anim::MovieClip*>(button->content()) : nullptr;
        anim::ClipTextField* caption = content ? content->textField("label") : nullptr;
        anim::MovieClip* flag = content ? content->clip("flag") : nullptr;
        return std::make_pair(caption ? caption->text() : std::string(),
                              flag ? flag->currentFrame() : -1);
    };
    auto* flagClip = dynamic_cast<anim::MovieClip*>(settings->button("language_btn")->content())->clip("flag");
    ASSERT_NE(flagClip, nullptr);
    EXPECT_EQ(languageButton(), std::make_pair(std::string("Language"), flagClip->getFrameByLabel("en")));
    click(settings->button("language_btn")->target().get());
    auto choice = std::dynamic_pointer_cast<SelectLanguageDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(runUntil([&] { return choice->shown; }));
    click(choice->optionButton(1)->target().get());
    EXPECT_EQ(&Localization::locale(), &VLocale::RU);
    EXPECT_EQ(mapTitle(stage), "Крабье озеро");
    EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentDialog() == settings; }));
    EXPECT_EQ(art::text(settings->view(), "title").text(), "Настройки");
    // The switch re-labels the open settings: the caption in Russian, the Russian flag.
    EXPECT_EQ(languageButton(), std::make_pair(std::string("Язык"), flagClip->getFrameByLabel("ru")));
    EXPECT_NE(flagClip->getFrameByLabel("ru"), flagClip->getFrameByLabel("en"));
    EXPECT_EQ(SharedObjectSaveManager().read("LanguageService_CURRENT"), Json("ru"));
}

// The help from the settings or the plate is the whole help: five pages (the
// totem's last, as the first start makes the totem available) that
// wrap both ways, each page shown from its top; a round asks for the first
// page only, and the special cards' pictures change from one opening to the next.
TEST_F(AppDialogs, TheHelpPagesWrapAndARoundsHelpHasOnlyItsFirstPage) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    app.showMainLayer();
    NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false);
    auto help = app.systemDialogs().helpDialog();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(hub->layerManager().currentDialog(), help);
    ASSERT_TRUE(runUntil([&] { return help->shown; }));
    ASSERT_EQ(help->pageCount(), 5u);
    EXPECT_EQ(help->shownPage(), 0);
    // Every basics item is at least as high as its icon, and a long text makes it higher.
    for (const auto& item : help->page(0).items()) EXPECT_GE(item->itemHeight(), 84);
    click(help->prevButton()->target().get());
    EXPECT_EQ(help->shownPage(), 4) << "previous on the first page shows the last";
    EXPECT_EQ(help->page(4).items().size(), 7u) << "the totem page: header, rule, four cards, the wheel";
    click(help->prevButton()->target().get());
    EXPECT_EQ(help->shownPage(), 3);
    EXPECT_EQ(help->page(3).items().size(), 8u) << "the eight boosters";
    click(help->nextButton()->target().get());
    EXPECT_EQ(help->shownPage(), 4) << "the totem page follows the boosters";
    click(help->nextButton()->target().get());
    EXPECT_EQ(help->shownPage(), 0) << "next on the last page shows the first";
    click(help->nextButton()->target().get());
    EXPECT_EQ(help->shownPage(), 1);
    EXPECT_EQ(help->page(1).items().size(), 4u);
    // Scrolled down, then away and back: the page comes back at its top.
    int scrollable = -1;
    for (int i = 0; i < int(help->pageCount()) && scrollable < 0; ++i) {
        help->showPage(i);
        if (help->list()->maxVerticalScrollPosition() > 0) scrollable = i;
    }
    ASSERT_GE(scrollable, 0) << "no page is longer than the list";
    help->list()->scrollToPosition(0, help->list()->maxVerticalScrollPosition());
    steps(2);
    EXPECT_GT(help->list()->verticalScrollPosition(), 0);
    click(help->nextButton()->target().get());
    click(help->prevButton()->target().get());
    EXPECT_EQ(help->shownPage(), scrollable);
    EXPECT_EQ(help->list()->verticalScrollPosition(), 0);
    hub->layerManager().hideDialog(*help, false);

    NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, true);
    auto first = app.systemDialogs().helpDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pageCount(), 1u);
    EXPECT_FALSE(first->prevButton()->enabled());
    EXPECT_FALSE(first->nextButton()->enabled());
    first->nextPage();
    EXPECT_EQ(first->shownPage(), 0);
    hub->layerManager().hideDialog(*first, false);
}

// The game has no downloadable island art: the background download is
// complete from the start, so its dialog is offered fifth at start-up but has
// nothing to offer, and the first-time route goes straight on.
TEST_F(AppDialogs, TheBackgroundDownloadDialogStaysOffWhileThereIsNoArtToDownload) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    BGLoadingDialogController& download = app.bgLoadingDialogController();
    const auto& sources = app.startupDialogSources();
    EXPECT_NE(std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == &download; }),
              sources.end());
    EXPECT_TRUE(download.force());
    EXPECT_FALSE(download.isNeedToShowStartupDialog());
    EXPECT_FALSE(download.needToShowDownloadButton());
    int done = 0;
    download.showDialogFirstTime([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(hub->layerManager().currentDialogs().empty());
    // The map's download button (hidden while complete) would show it done.
    NotificationCenter::post(MainLayerNotifications::DOWNLOAD_CLICKED);
    auto dialog = std::dynamic_pointer_cast<BGLoadingDialog>(hub->layerManager().currentDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(art::clip(dialog->view(), "download_content.btns").currentSequence(), std::optional<std::string>("confirm"));
}

// A change of language while a round is in progress relabels what is shown
// and keeps the round: the same round on the same layer, the player's lives as they were.
TEST_F(AppDialogs, ALanguageChangeDuringARoundKeepsTheRound) {
    ASSERT_NO_FATAL_FAILURE(startARound());
    App& app = *hub;
    steps(60);
    const auto round = app.levelRoad().currentGameFacade();
    const auto layer = hub->layerManager().currentLayer();
    ASSERT_NE(round, nullptr);
    const auto lives = app.player().lives().count();

    NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, &VLocale::RU);
    steps(60);
    EXPECT_EQ(&Localization::locale(), &VLocale::RU);
    EXPECT_EQ(app.levelRoad().currentGameFacade(), round);
    EXPECT_EQ(hub->layerManager().currentLayer(), layer);
    EXPECT_EQ(app.player().lives().count(), lives);
}

// The help drawn over the map in both languages, for a look: its header in the
// language, the parchment of its list and, on the special-card page, the
// game's own card pictures.
TEST_F(AppDialogs, TheHelpInEnglishAndRussian) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    app.showMainLayer();
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, locale);
        NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false);
        auto help = app.systemDialogs().helpDialog();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(runUntil([&] { return help->shown; }));
        auto* header = art::clip(help->mainMovieClip(), "view.title").textField("tf__help_dialog_header");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), locale == &VLocale::EN ? "How to play" : "Как играть");
        help->showPage(2);
        steps(10);
        display::PngCodec::save(host->screenshot(), (dir / ("help-special-" + locale->code() + ".png")).string());
        // Five special cards, each with its picture.
        ASSERT_EQ(help->page(2).items().size(), 5u);
        for (const auto& item : help->page(2).items()) EXPECT_GT(art::clip(item, "card").numChildren(), 0);
        hub->layerManager().hideDialog(*help, false);
    }
}

// On the help's card pages a card's picture, one card or a fan of two, stands
// clear of every title and text of its page, in both languages.
TEST_F(AppDialogs, TheHelpsCardPicturesStandClearOfTheirTitlesAndTexts) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    app.showMainLayer();
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        SCOPED_TRACE(locale->code());
        NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, locale);
        NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false);
        auto help = app.systemDialogs().helpDialog();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(runUntil([&] { return help->shown; }));
        int fans = 0, cards = 0;
        for (int p = 0; p < int(help->pageCount()); ++p) {
            help->showPage(p);
            steps(2);
            if (p == 1) {
                const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
                fs::create_directories(dir);
                display::PngCodec::save(host->screenshot(), (dir / ("help-bonus-" + locale->code() + ".png")).string());
            }
            const auto& items = help->page(p).items();
            std::vector<display::Rectangle> texts;
            for (const auto& item : items)
                for (const char* name : {"title", "desc"})
                    if (anim::ClipTextField* field = item->textField(name); field && !field->text().empty())
                        if (display::TextField* drawn = dynamic_cast<display::TextField*>(field->renderer().get())) {
                            // The letters as drawn, not the field's box.
                            texts.push_back(drawn->getTransformationMatrix(&host->stage()).transformRect(drawn->textBounds()));
                        }
            for (const auto& item : items) {
                anim::MovieClip* holder = item->clip("card");
                if (!holder || holder->numChildren() == 0) continue;
                ++cards;
                fans += holder->numChildren() > 1;
                const display::Rectangle picture = holder->getBounds(&host->stage());
                for (const display::Rectangle& text : texts) {
                    const bool apart = picture.right() <= text.x + 1 || text.right() <= picture.x + 1 ||
                                       picture.bottom() <= text.y + 1 || text.bottom() <= picture.y + 1;
                    EXPECT_TRUE(apart) << "page " << p << ": a card picture at " << picture.x << "," << picture.y << " "
                                       << picture.width << "x" << picture.height << " covers a text at " << text.x << ","
                                       << text.y << " " << text.width << "x" << text.height;
                }
            }
        }
        EXPECT_GT(cards, 0);
        EXPECT_GT(fans, 0) << "no page shows a fan of two cards";
        hub->layerManager().hideDialog(*help, false);
    }
}

namespace {

// Whether a wrapped text field shows a word split over two lines: two letters
// next to each other in the text drawn on different lines.
bool splitsAWord(const display::TextField& field) {
    auto font = field.font();
    if (!font || !field.wordWrap()) return false;
    float used = 0;
    const auto chars = font->arrange(field.text(), field.boxWidth(), field.boxHeight(), field.format(), true,
                                     field.autoScale(), &used);
    // Glyphs of one line stand within a line's height of one another.
    const float lineStep = font->lineHeight() * used / font->size();
    const std::vector<int> codes = display::decodeUtf8(field.text());
    std::size_t at = 0;
    bool previousLetter = false;
    float previousY = 0;
    for (int code : codes) {
        const bool blank = code == ' ' || code == '\n' || code == '\r' || code == '\t';
        if (blank || at >= chars.size()) {
            previousLetter = false;
            continue;
        }
        const float y = chars[at].y - chars[at].ch->yOffset * chars[at].scale;  // the line's top
        ++at;
        if (previousLetter && std::abs(y - previousY) > lineStep / 2) return true;
        previousLetter = true;
        previousY = y;
    }
    return false;
}

// Every text field under `object`, depth first.
void textFieldsOf(display::DisplayObject* object, std::vector<display::TextField*>& out) {
    if (auto* field = dynamic_cast<display::TextField*>(object)) out.push_back(field);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(object))
        for (int i = 0; i < container->numChildren(); ++i) textFieldsOf(container->getChildAt(i).get(), out);
}

}  // namespace

// A round's help, as its help button opens it: one page, with "<" and ">" drawn
// faded and taking no taps; its list is longer than its box and scrolls by a
// drag of the finger and by a drag of its bar's thumb, to its last line. In both
// languages no help page splits a word over two lines, and every text stays
// inside its box, in width and in height.
TEST_F(AppDialogs, TheRoundsHelpShowsItsPagingOffAndItsListScrollsByTouchAndByItsBar) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    app.showMainLayer();
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    auto drag = [this](float x0, float y0, float x1, float y1) {
        display::InputEvent e;
        e.type = display::InputEvent::Type::PointerDown;
        e.x = x0;
        e.y = y0;
        host->handleInput(e);
        host->step();
        for (int i = 1; i <= 12; ++i) {
            e.type = display::InputEvent::Type::PointerMove;
            e.pressed = true;
            e.x = x0 + (x1 - x0) * float(i) / 12;
            e.y = y0 + (y1 - y0) * float(i) / 12;
            host->handleInput(e);
            host->step();
        }
        e.type = display::InputEvent::Type::PointerUp;
        e.pressed = false;
        host->handleInput(e);
        host->step();
    };
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, locale);
        // The whole help, its paging live, drawn for comparison.
        NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false);
        auto whole = app.systemDialogs().helpDialog();
        ASSERT_NE(whole, nullptr);
        ASSERT_TRUE(runUntil([&] { return whole->shown; }));
        steps(10);
        const display::Bitmap live = host->screenshot();
        // No page splits a word; every text lies inside its box.
        for (int page = 0; page < int(whole->pageCount()); ++page) {
            whole->showPage(page);
            steps(3);
            display::PngCodec::save(host->screenshot(),
                                    (dir / ("help-page" + std::to_string(page + 1) + "-" + locale->code() + ".png")).string());
            const float barLeft = whole->list()->verticalScrollBar()
                                      ? whole->list()->verticalScrollBar()->getBounds(&host->stage()).x
                                      : 1e9f;
            // The totem page's card faces are the ones checked against their texts.
            for (const auto& item : whole->page(std::size_t(page)).items()) {
                std::vector<display::TextField*> fields;
                textFieldsOf(item.get(), fields);
                anim::MovieClip* card = item->clip("card");
                const display::Rectangle picture =
                    card && card->numChildren() > 0 ? card->getBounds(&host->stage()) : display::Rectangle();
                for (display::TextField* field : fields) {
                    if (field->text().empty()) continue;
                    const std::string where = locale->code() + " page " + std::to_string(page + 1) + ": " + field->text();
                    EXPECT_FALSE(splitsAWord(*field)) << where;
                    const display::Rectangle text = field->textBounds();
                    EXPECT_LE(text.right(), field->boxWidth() + 1) << where;
                    EXPECT_LE(text.bottom(), field->boxHeight() + 1)
                        << where << ": the text runs below its box";
                    // The drawn text, where the player sees it: clear of the list's bar and of the card's picture.
                    const display::Rectangle shown =
                        field->getTransformationMatrix(&host->stage()).transformRect(text);
                    EXPECT_LE(shown.right(), barLeft + 1) << where << ": the text runs under the list's bar";
                    if (picture.width > 0 && page == 4) {  // the totem page's faces
                        EXPECT_GE(shown.x, picture.right() - 1) << where << ": the text lies over the card's picture";
                    }
                }
            }
        }
        hub->layerManager().hideDialog(*whole, false);
        steps(5);

        NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, true);
        auto help = app.systemDialogs().helpDialog();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(runUntil([&] { return help->shown; }));
        steps(10);
        const display::Bitmap off = host->screenshot();
        display::PngCodec::save(off, (dir / ("help-round-" + locale->code() + ".png")).string());
        ASSERT_EQ(help->pageCount(), 1u);
        // "<" and ">" are drawn otherwise than live ones, and a tap on them does nothing.
        for (GameButton* button : {help->prevButton(), help->nextButton()}) {
            const display::Rectangle b = button->target()->getBounds(&host->stage());
            const float kx = float(off.width) / host->stage().stageWidth(), ky = float(off.height) / host->stage().stageHeight();
            int differing = 0, pixels = 0;
            for (int y = int(b.y * ky); y < int(b.bottom() * ky); ++y)
                for (int x = int(b.x * kx); x < int(b.right() * kx); ++x, ++pixels) {
                    const uint32_t a = live.getPixel(x, y), c = off.getPixel(x, y);
                    int d = 0;
                    for (int shift : {16, 8, 0}) d += std::abs(int((a >> shift) & 255) - int((c >> shift) & 255));
                    if (d > 60) ++differing;
                }
            EXPECT_GT(differing, pixels / 4) << locale->code() << ": a disabled page button looks live";
            click(button->target().get());
            EXPECT_EQ(help->shownPage(), 0);
        }
        // The list is longer than its box; a drag upwards scrolls it.
        ui::ScrollContainer& list = *help->list();
        ASSERT_GT(list.maxVerticalScrollPosition(), 0) << locale->code() << ": the first page fits its box";
        const display::Rectangle box = list.getBounds(&host->stage());
        const float kx = float(host->window().width()) / host->stage().stageWidth();
        const float ky = float(host->window().height()) / host->stage().stageHeight();
        const float cx = (box.x + box.width / 2) * kx;
        for (int i = 0; i < 8 && list.verticalScrollPosition() < list.maxVerticalScrollPosition() - 1; ++i) {
            drag(cx, (box.y + box.height * 0.8f) * ky, cx, (box.y + box.height * 0.2f) * ky);
            steps(60);
        }
        EXPECT_NEAR(list.verticalScrollPosition(), list.maxVerticalScrollPosition(), 2)
            << locale->code() << ": drags of the finger do not reach the list's end";
        // The last item's last line shows inside the list's box.
        const auto& items = help->page(0).items();
        ASSERT_FALSE(items.empty());
        const display::Rectangle last = items.back()->getBounds(&host->stage());
        EXPECT_LE(last.bottom(), box.bottom() + 2) << locale->code();
        display::PngCodec::save(host->screenshot(), (dir / ("help-round-end-" + locale->code() + ".png")).string());
        // Back to the top, then the bar's thumb dragged down to the bottom.
        list.scrollToPosition(0, 0);
        steps(5);
        display::DisplayObject* thumb = list.verticalScrollBar() ? list.verticalScrollBar()->thumb() : nullptr;
        ASSERT_NE(thumb, nullptr);
        ASSERT_TRUE(thumb->visible() && thumb->parent()) << locale->code() << ": the list shows no bar";
        const display::Rectangle t = thumb->getBounds(&host->stage());
        drag((t.x + t.width / 2) * kx, (t.y + t.height / 2) * ky, (t.x + t.width / 2) * kx, (box.bottom() + 40) * ky);
        steps(10);
        EXPECT_NEAR(list.verticalScrollPosition(), list.maxVerticalScrollPosition(), 2)
            << locale->code() << ": the bar's thumb does not scroll the list";
        hub->layerManager().hideDialog(*help, false);
        steps(5);
    }
}

namespace {

int redOf(uint32_t p) { return int((p >> 16) & 255); }
int blueOf(uint32_t p) { return int(p & 255); }
int lightnessOf(uint32_t p) { return redOf(p) + int((p >> 8) & 255) + blueOf(p); }
bool parchment(uint32_t p) { return lightnessOf(p) > 3 * 190 && redOf(p) > blueOf(p) + 15; }
bool wood(uint32_t p) { return lightnessOf(p) < 3 * 150 && redOf(p) > blueOf(p) + 30; }

// A dialog's parchment panel (`width` x `height` in the art's points, shown at
// `panel` on the stage) as the player sees it on `shot`: its wooden rim a
// rim's width all round, near the corners and midway (a stretched piece
// whose corners grew with it would lay the rim over the parchment), and the
// parchment just inside the rim at the four corners. `clear`: points of the
// parchment to look at, in the panel's points, where nothing stands over it.
void expectThePanelDrawnWhole(const display::Bitmap& shot, const display::Stage& stage, const display::Rectangle& panel,
                              float width, float height, const std::vector<std::pair<float, float>>& clear,
                              const std::string& where) {
    const float kx = float(shot.width) / stage.stageWidth(), ky = float(shot.height) / stage.stageHeight();
    const auto at = [&](float x, float y) {
        return shot.getPixel(int((panel.x + x * panel.width / width) * kx), int((panel.y + y * panel.height / height) * ky));
    };
    for (float y : {120.f, height / 2, height - 120}) {
        EXPECT_TRUE(wood(at(11, y))) << where << ": left rim at " << y << ": " << std::hex << at(11, y);
        EXPECT_TRUE(wood(at(width - 11, y))) << where << ": right rim at " << y << ": " << std::hex << at(width - 11, y);
    }
    // The top rim's middle lies under the title's ribbon or head.
    for (float x : {120.f, width - 120})
        EXPECT_TRUE(wood(at(x, 11))) << where << ": top rim at " << x << ": " << std::hex << at(x, 11);
    for (float x : {120.f, width / 2, width - 120})
        EXPECT_TRUE(wood(at(x, height - 20))) << where << ": bottom rim at " << x << ": " << std::hex << at(x, height - 20);
    for (auto [x, y] : clear)
        EXPECT_TRUE(parchment(at(x, y))) << where << ": parchment at " << x << "," << y << ": " << std::hex << at(x, y);
}

}  // namespace

// The inbox over a new player's map, as the player first sees it: its panel,
// list area and rows are drawn from small pieces stretched to their size; the
// panel shows whole, and each row's plate runs light from end to end.
TEST_F(AppDialogs, TheInboxOverANewPlayersMapDrawsItsPanelAndRowsAtTheirSize) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(pressPlay());
    std::shared_ptr<InboxDialog> inbox;
    ASSERT_TRUE(runUntil([&] {
        inbox = std::dynamic_pointer_cast<InboxDialog>(hub->layerManager().currentDialog());
        return inbox && inbox->shown;
    }));
    ASSERT_FALSE(inbox->views().empty()) << "a first start's inbox holds the friends' gifts";
    if (inbox->list()) inbox->list()->validate();
    steps(3);
    const display::Bitmap shot = host->screenshot();
    // The panel is the dialog clip's first part, 1200 x 900 in the art's points.
    ASSERT_NE(inbox->mainMovieClip(), nullptr);
    ASSERT_GT(inbox->mainMovieClip()->numChildren(), 0);
    const display::Rectangle panel = inbox->mainMovieClip()->getChildAt(0)->getBounds(&host->stage());
    ASSERT_GT(panel.width, 100);
    // Near the corners (below the close button, which stands on the top right
    // one) and along the bottom, below the list beside the accept-all button.
    expectThePanelDrawnWhole(shot, host->stage(), panel, 1200, 900,
                             {{45, 120}, {1155, 120}, {45, 850}, {1155, 850}, {200, 820}, {1000, 820}}, "the inbox");
    const float kx = float(shot.width) / host->stage().stageWidth(), ky = float(shot.height) / host->stage().stageHeight();
    for (const auto& view : inbox->views()) {
        display::DisplayObject* bg = view->clip() ? view->clip()->part("bg") : nullptr;
        ASSERT_NE(bg, nullptr);
        const display::Rectangle row = bg->getBounds(&host->stage());
        ASSERT_GT(row.width, 200);
        // Below the row's photo, texts and button.
        const int y = int((row.bottom() - row.height * 0.08f) * ky);
        for (float f : {0.03f, 0.5f, 0.97f}) {
            const uint32_t p = shot.getPixel(int((row.x + row.width * f) * kx), y);
            EXPECT_TRUE(parchment(p)) << "the row's plate at " << f << " of its width: " << std::hex << p;
        }
    }
}

// The start-level dialog as a tap on level 1's mark opens it: its panel
// (900 x 820, a stretched piece) shows whole under the head, the stars and
// the boosters' plate.
TEST_F(AppDialogs, TheStartLevelDialogFromALevelMarkDrawsItsPanelWhole) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap());
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(1)->getView();
    ASSERT_NE(island.level(1), nullptr);
    display::DisplayObject* mark = island.level(1)->clip()->part("hitbox");
    ASSERT_NE(mark, nullptr);
    click(mark);
    std::shared_ptr<StartLevelDialog> dialog;
    ASSERT_TRUE(runUntil([&] {
        dialog = std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog());
        return dialog && dialog->shown;
    }));
    steps(3);
    const display::Bitmap shot = host->screenshot();
    ASSERT_NE(dialog->mainMovieClip(), nullptr);
    display::DisplayObject* bg = dialog->mainMovieClip()->part("bg");
    ASSERT_NE(bg, nullptr);
    const display::Rectangle panel = bg->getBounds(&host->stage());
    ASSERT_GT(panel.width, 100);
    expectThePanelDrawnWhole(shot, host->stage(), panel, 900, 820, {{45, 200}, {855, 200}, {45, 770}, {855, 770}},
                             "the start-level dialog");
}

// The menu plate a round's menu button opens: its board (170 points wide, a
// stretched piece) stands whole behind the round buttons, its gold rim and
// the wood inside it running straight down its sides from near its top to
// near its bottom (a piece stretched with its corners would round them off
// far down the sides).
TEST_F(AppDialogs, ARoundsMenuButtonOpensThePlateOnItsWholeBoard) {
    ASSERT_NO_FATAL_FAILURE(startARound());
    App& app = *hub;
    ASSERT_NE(app.commonHUDController(), nullptr);
    CommonHUDView& view = app.commonHUDController()->hudView();
    ASSERT_NE(view.menuButton(), nullptr);
    // The button takes taps once the deal is over: a tap at its middle reaches it.
    const auto takesTaps = [&] {
        display::DisplayObject* target = view.menuButton()->target().get();
        if (!view.menuButton()->enabled() || !target->stage()) return false;
        const display::Rectangle mb = target->getBounds(&host->stage());
        for (auto* o = host->stage().hitTest(display::Point(mb.x + mb.width / 2, mb.y + mb.height / 2)); o; o = o->parent())
            if (o == target) return true;
        return false;
    };
    ASSERT_TRUE(runUntil(takesTaps));
    click(view.menuButton()->target().get());
    ASSERT_TRUE(runUntil([&] { return view.isMenuShown() && view.menuButton()->enabled(); }))
        << "the plate opens to its end";
    steps(3);
    const display::Bitmap shot = host->screenshot();
    ASSERT_NE(view.menuPlate(), nullptr);
    display::DisplayObject* board = view.menuPlate()->partByPath("plate.bg");
    ASSERT_NE(board, nullptr);
    const display::Rectangle b = board->getBounds(&host->stage());
    ASSERT_GT(b.height, b.width * 2) << "a tall board";
    const float kx = float(shot.width) / host->stage().stageWidth(), ky = float(shot.height) / host->stage().stageHeight();
    const float unit = b.width / 170;  // the art's points
    const auto at = [&](float x, float y) { return shot.getPixel(int((b.x + x * unit) * kx), int((b.y + y * unit) * ky)); };
    const auto gold = [](uint32_t p) { return redOf(p) > 140 && redOf(p) > blueOf(p) + 60; };
    const float height = b.height / unit;
    for (float y : {100.f, height / 2, height - 100}) {
        EXPECT_TRUE(gold(at(6, y))) << "the left rim at " << y << ": " << std::hex << at(6, y);
        EXPECT_TRUE(gold(at(164, y))) << "the right rim at " << y << ": " << std::hex << at(164, y);
        EXPECT_TRUE(wood(at(18, y))) << "the wood inside the left rim at " << y << ": " << std::hex << at(18, y);
        EXPECT_TRUE(wood(at(152, y))) << "the wood inside the right rim at " << y << ": " << std::hex << at(152, y);
    }
}

// The map's settings (its menu button) and the shop (its coins plate), as a
// tap on the common HUD opens them: each panel, a stretched piece, shows whole.
TEST_F(AppDialogs, TheSettingsAndTheShopFromTheMapDrawTheirPanelsWhole) {
    struct Case {
        const char* what;
        const char* hudPart;  // what the player taps on the common HUD
        const char* panel;    // the panel's path in the dialog's clip
        float width, height;  // the panel's size in the art's points
        std::vector<std::pair<float, float>> clear;
    };
    const Case cases[] = {
        {"the settings", "btn_menu", "view.bg", 1000, 880, {{45, 120}, {955, 120}, {45, 600}, {955, 600}}},
        {"the shop", "coins", "field.bg", 1500, 880, {{45, 120}, {1455, 120}, {45, 830}, {1455, 830}}},
    };
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap());
    for (const Case& c : cases) {
        ASSERT_NE(app.commonHUDController(), nullptr);
        display::DisplayObject* part = test::findNamed(app.commonHUDController()->view().get(), c.hudPart);
        ASSERT_NE(part, nullptr) << c.what;
        click(part);
        std::shared_ptr<StarlingDialog> dialog;
        ASSERT_TRUE(runUntil([&] {
            dialog = std::dynamic_pointer_cast<StarlingDialog>(hub->layerManager().currentDialog());
            return dialog && dialog->shown;
        })) << c.what;
        steps(3);
        const display::Bitmap shot = host->screenshot();
        ASSERT_NE(dialog->mainMovieClip(), nullptr) << c.what;
        display::DisplayObject* bg = dialog->mainMovieClip()->partByPath(c.panel);
        ASSERT_NE(bg, nullptr) << c.what;
        expectThePanelDrawnWhole(shot, host->stage(), bg->getBounds(&host->stage()), c.width, c.height, c.clear, c.what);
        hub->layerManager().hideDialog(*dialog, false);
        ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) << c.what;
    }
}

// Each sale's dialog, as a sale that starts over the map shows it: its panel
// (1200 x 860 in the art's points, a stretched piece) has its gold rim at each
// side and only a rim's width wide, from near the top to near the bottom (a
// piece stretched with its corners would widen the rim into the panel).
TEST_F(AppDialogs, EachSalesDialogOverTheMapDrawsItsPanelsRimAtItsSides) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(toTheMap());
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    const auto gold = [](uint32_t p) { return redOf(p) > 180 && int((p >> 8) & 255) > 130 && blueOf(p) < 140; };
    for (const char* sale : {"StarterPackSale", "UsualSale", "NonPayingSale", "LuckyCardSale"}) {
        console->execute(std::string("sale ") + sale);
        std::shared_ptr<StarlingDialog> dialog;
        ASSERT_TRUE(runUntil([&] {
            dialog = std::dynamic_pointer_cast<StarlingDialog>(hub->layerManager().currentDialog());
            return dialog && dialog->shown;
        })) << sale;
        steps(3);
        const display::Bitmap shot = host->screenshot();
        ASSERT_NE(dialog->mainMovieClip(), nullptr) << sale;
        display::DisplayObject* panel = test::findNamed(dialog->mainMovieClip().get(), "panel");
        ASSERT_NE(panel, nullptr) << sale;
        const display::Rectangle b = panel->getBounds(&host->stage());
        const float kx = float(shot.width) / host->stage().stageWidth(), ky = float(shot.height) / host->stage().stageHeight();
        const auto at = [&](float x, float y) {
            return shot.getPixel(int((b.x + x * b.width / 1200) * kx), int((b.y + y * b.height / 860) * ky));
        };
        for (float y : {150.f, 430.f, 710.f}) {
            EXPECT_TRUE(gold(at(4, y))) << sale << ": the left rim at " << y << ": " << std::hex << at(4, y);
            EXPECT_TRUE(gold(at(1196, y))) << sale << ": the right rim at " << y << ": " << std::hex << at(1196, y);
            EXPECT_FALSE(gold(at(20, y))) << sale << ": the rim runs wide on the left at " << y;
            EXPECT_FALSE(gold(at(1180, y))) << sale << ": the rim runs wide on the right at " << y;
        }
        hub->layerManager().hideDialog(*dialog, false);
        ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) << sale;
    }
}
