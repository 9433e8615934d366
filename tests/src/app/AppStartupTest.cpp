// The start-up road, headless: the hub comes up with its services, runs the
// weighted start-up loading over the packed content behind the boot layer's
// progress bar, and offers Play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AppFixture.h"
#include "comics/IntroLayer.h"
#include "configuration/Constants.h"
#include "map/MapIslandViewDataContainer.h"
#include "app/App.h"
#include "app/AppSounds.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "console/ConsoleOverlay.h"
#include "anim/AssetTextures.h"
#include "anim/Settings.h"
#include "screen/audio/AudioEngine.h"
#include "screen/graphics/GafStorage.h"
#include "screen/stage3d/LoadingOverlayView.h"
#include "dialogs/alert/AlertDialog.h"
#include "game_management/module/GameFacade.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/AppNotifications.h"
#include "model/StartLevelData.h"
#include "core/save/ClientValuesStorage.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/vector/SWFStorage.h"
#include "ui/TextInput.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "display/InputScript.h"
#include "map/MainLayer.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

#include <SDL_mixer.h>

using namespace game;

namespace {
struct AppStartup : test::AppFixture {
    AppStartup() : AppFixture(960, 640) {}
    void clickPlay(App& app) {
        GameButton* play = app.loadingLayer()->playButton();
        click(play->hitArea() ? play->hitArea() : play->target().get());
    }
    // Runs from a copy of the install in `install` whose packed archives named
    // `prefix`... are cut short; false when there is no such archive.
    bool useInstallWithCutArchives(TempFolder& install, const std::string& prefix) {
        std::filesystem::copy(runtime::Files::installFolder() / "content", install.path() / "content",
                              std::filesystem::copy_options::recursive);
        bool cut = false;
        for (const auto& e : std::filesystem::directory_iterator(install.path() / "content" / "packed")) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".zip") {
                std::filesystem::resize_file(e.path(), 1000);
                cut = true;
            }
        }
        runtime::Files::setInstallFolder(install.path());
        Config::reset();
        return cut && Config::loadPacked();
    }
    // The loading overlay's view, when it is the usual one.
    LoadingOverlayView* overlayView() {
        return dynamic_cast<LoadingOverlayView*>(hub->layerManager().loadingOverlay().view().get());
    }
    // A player past the tutorial starts the game: the loading ends, Play is
    // pressed, and `map` is the map the hub shows. The document lives until
    // the test ends (call it under ASSERT_NO_FATAL_FAILURE).
    void startTheMap() {
        document = std::make_unique<MainMobile>(*host, App::LaunchParameters{{"tutorial", "off"}});
        App& app = hubOf(*document);
        ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
        clickPlay(app);
        ASSERT_EQ(app.state(), App::State::Started);
        map = std::static_pointer_cast<ILayer>(app.mainLayer());
    }
    void TearDown() override {
        // The game goes before the window it draws in.
        map.reset();
        document.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<MainMobile> document;
    std::shared_ptr<ILayer> map;
};
}  // namespace

TEST_F(AppStartup, LoadsInOrderBehindTheProgressBarThenOffersPlay) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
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
    EXPECT_EQ(hub->layerManager().currentLayer().get(), static_cast<ILayer*>(app.loadingLayer()));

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
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    EXPECT_FALSE(app.loadingLayer()->loginButton() && app.loadingLayer()->loginButton()->enabled());
    EXPECT_TRUE(hub->resourceManager().isResLoaded("cards"));

    // A click on Play, as the window reports it, starts the game.
    clickPlay(app);
    EXPECT_EQ(app.state(), App::State::Started);
}

TEST_F(AppStartup, PlayIsOfferedAtOnceAndAPressDuringLoadingWaitsUnderTheOverlayThenOpensTheMap) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_NE(play, nullptr);
    // The boot screen's own art is all Play needs: it takes a tap while the loading goes on.
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }, 5));
    EXPECT_EQ(app.state(), App::State::Loading);
    EXPECT_FALSE(hub->resourceManager().isResLoaded("cards")) << "the rest of the loading goes on behind Play";

    clickPlay(app);
    ASSERT_NE(app.state(), App::State::Started) << "loading is not done yet";
    EXPECT_TRUE(app.startWaiting());
    // The loading overlay comes up as it always looks: the cover and its spinner.
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().loadingOverlay().processCount() == 1; }));
    LoadingOverlayView* overlay = overlayView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isHidden());
    ASSERT_TRUE(overlay->container());
    EXPECT_EQ(overlay->container()->numChildren(), 2) << "the cover and the spinner";
    EXPECT_EQ(hub->layerManager().currentLayer().get(), static_cast<ILayer*>(app.loadingLayer()));
    clickPlay(app);  // a second press while waiting changes nothing

    // Loading completes and the game starts as a press after loading would: the map.
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Started; }));
    ASSERT_NE(app.mainLayer(), nullptr);
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    EXPECT_FALSE(app.startWaiting());
    EXPECT_EQ(hub->layerManager().loadingOverlay().processCount(), 0u);
    EXPECT_TRUE(hub->resourceManager().isResLoaded("cards"));
    // The sounds came with the loading, and the music plays.
    EXPECT_NE(hub->audioEngine().getSound(AppSounds::BUTTON_CLICK), nullptr);
    EXPECT_NE(hub->audioEngine().currentMusic(), nullptr);
    // The theme plays as the mixer's stream (the dummy driver's mixer under the tests), not as an effect.
    ASSERT_TRUE(hub->audioEngine().musicChannel());
    EXPECT_TRUE(Mix_PlayingMusic());
    ASSERT_TRUE(runUntil([&] { return overlay->isHidden(); }));
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer())) << "started once";
}

// After the login the post-login queue loads what the player's place needs
// before Play is taken: a first start's intro comics and the current island's
// art are in by the time loading is done, so the intro opens without a wait.
TEST_F(AppStartup, TheLoginsPlaceIsLoadedBeforePlayTheIntroComicsAndTheCurrentIsland) {
    MainMobile document(*host);
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    ASSERT_TRUE(Constants::IS_INTRO_REQUIRED()) << "the first start shows the intro";
    for (const std::string& page : IntroLayer::resources()) EXPECT_TRUE(hub->resourceManager().isResLoaded(page)) << page;
    EXPECT_TRUE(hub->resourceManager().isResLoaded(MapIslandViewDataContainer::resForIsland(1)));
}

TEST_F(AppStartup, ALevelsSceneryIsNotLoadedAtStartUp) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    const std::vector<std::string> sceneries = GameBackgroundDataStorage::sceneryResources();
    ASSERT_FALSE(sceneries.empty());
    for (const std::string& name : sceneries) {
        EXPECT_TRUE(hub->resourceManager().hasResourceInfo(name)) << name;
        EXPECT_FALSE(hub->resourceManager().isResLoaded(name)) << name;
    }
    // A round asks for its own through the resource manager and waits for it.
    bool ready = false;
    GameBackgroundDataStorage::prepareBgDataProvider(LevelId(1, 1), true,
                                                     [&](std::shared_ptr<GameBackgroundDataProvider>) { ready = true; });
    ASSERT_TRUE(runUntil([&] { return ready; }));
    EXPECT_TRUE(hub->resourceManager().isResLoaded(GameBackgroundDataStorage::levelResName(LevelId(1, 1))));
}

TEST_F(AppStartup, ALoadingErrorWhilePlayWaitsEndsInTheReloadDialogAndTheReloadOffersPlayAgain) {
    // An install whose last island archive is cut short: the main queue fails
    // when it comes to it, well after Play is pressed.
    TempFolder install;
    const std::filesystem::path intact = runtime::Files::installFolder() / "content";
    std::filesystem::copy(intact, install.path() / "content", std::filesystem::copy_options::recursive);
    std::filesystem::path archive;
    for (const auto& e : std::filesystem::directory_iterator(install.path() / "content" / "packed")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("pandaria_island_", 0) == 0 && e.path().extension() == ".zip") archive = e.path();
    }
    ASSERT_FALSE(archive.empty());
    std::filesystem::resize_file(archive, 1000);
    runtime::Files::setInstallFolder(install.path());
    Config::reset();
    ASSERT_TRUE(Config::loadPacked());

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }, 5));
    clickPlay(app);
    ASSERT_FALSE(app.loadingFailure()) << *app.loadingFailure();
    ASSERT_TRUE(app.startWaiting());
    ASSERT_TRUE(runUntil([&] { return app.loadingFailure().has_value(); }));
    EXPECT_NE(app.loadingFailure()->find("pandaria_island_"), std::string::npos) << *app.loadingFailure();
    // No more waiting: the overlay goes and the reload dialog stays.
    EXPECT_FALSE(app.startWaiting());
    EXPECT_EQ(hub->layerManager().loadingOverlay().processCount(), 0u);
    EXPECT_NE(std::dynamic_pointer_cast<ReloadDialog>(hub->layerManager().currentDialog()), nullptr);
    ASSERT_TRUE(runUntil([&] { return !overlayView() || overlayView()->isHidden(); }));
    EXPECT_NE(std::dynamic_pointer_cast<ReloadDialog>(hub->layerManager().currentDialog()), nullptr);
    EXPECT_NE(app.state(), App::State::Started);

    // The archive mended, the reload runs the loading again: Play is offered
    // anew, and a press waits once more and then opens the map.
    std::filesystem::copy_file(intact / "packed" / archive.filename(), archive,
                               std::filesystem::copy_options::overwrite_existing);
    app.reloadInProcess();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }, 5));
    EXPECT_EQ(hub->layerManager().currentLayer().get(), static_cast<ILayer*>(app.loadingLayer()));
    clickPlay(app);
    EXPECT_TRUE(app.startWaiting() || app.state() == App::State::Started);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Started; })) << app.loadingFailure().value_or("");
    EXPECT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    EXPECT_EQ(hub->layerManager().loadingOverlay().processCount(), 0u);
}

TEST_F(AppStartup, TheSoundSwitchesSurviveARestart) {
    auto loaded = [&] { return hub->state() == App::State::Loaded; };
    {
        MainMobile document(*host, {{"tutorial", "off"}});
        hubOf(document);
        ASSERT_TRUE(runUntil(loaded));
        EXPECT_TRUE(hub->audioEngine().isSFXEnabled());
        hub->audioEngine().setSFXEnabled(false);
    }
    MainMobile again(*host, {{"tutorial", "off"}});
    hubOf(again);
    ASSERT_TRUE(runUntil(loaded));
    EXPECT_FALSE(hub->audioEngine().isSFXEnabled());
    EXPECT_TRUE(hub->audioEngine().isBGEnabled());
}

TEST_F(AppStartup, EveryProcessWideHookGoesWithTheHub) {
    {
        MainMobile document(*host, {{"tutorial", "off"}});
        hubOf(document);
        ASSERT_TRUE(runUntil([&] { return hub->state() == App::State::Loaded; }));
        const auto names = hub->hooks().names();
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
    MainMobile first(*host, {{"tutorial", "off"}});
    hubOf(first);
    const int shown = overlays();
    // A second hub cannot start: the document that tried must leave nothing
    // behind that points at its freed console.
    EXPECT_THROW(MainMobile second(*host, {{"tutorial", "off"}}), std::logic_error);
    EXPECT_EQ(overlays(), shown);
    host->step();
}

// The debug console of the game draws what it shows in a font the game has from
// its first frame: a typed command and its answer can be read.
TEST_F(AppStartup, TheDebugConsoleShowsWhatIsTypedAndItsAnswer) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(runUntil([&] { return hub->state() == App::State::Loaded; }));
    std::shared_ptr<console::ConsoleOverlay> overlay;
    for (int i = 0; i < host->stage().numChildren() && !overlay; ++i)
        overlay = std::dynamic_pointer_cast<console::ConsoleOverlay>(host->stage().getChildAt(i));
    if (!overlay) GTEST_SKIP() << "a build without the debug console";
    overlay->show();
    overlay->commandLine().setText("help");
    overlay->submit();
    EXPECT_TRUE(runUntil([&] { return overlay->logField().text().find("help - lists the commands") != std::string::npos; }))
        << overlay->logField().text();
    ASSERT_NE(overlay->logField().font(), nullptr) << "the console's text has no font to be drawn in";
    EXPECT_GT(overlay->logField().font()->size(), 0);
}

TEST_F(AppStartup, ARoundWhoseSceneryFailsToLoadStillStarts) {
    // An install whose scenery of level 1-1 is cut short: nothing at start-up
    // reads it, and the round that asks for it must not wait for good.
    const std::string scenery = GameBackgroundDataStorage::levelResName(LevelId(1, 1));
    TempFolder install;
    ASSERT_TRUE(useInstallWithCutArchives(install, scenery + "_")) << scenery;

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    ASSERT_FALSE(app.loadingFailure());
    int ready = 0;
    std::shared_ptr<GameBackgroundDataProvider> provider;
    GameBackgroundDataStorage::prepareBgDataProvider(LevelId(1, 1), true, [&](std::shared_ptr<GameBackgroundDataProvider> p) {
        ++ready;
        provider = std::move(p);
    });
    ASSERT_TRUE(runUntil([&] { return ready > 0; })) << "the round waits for a scenery that never comes";
    EXPECT_EQ(ready, 1);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->res(), scenery);
    EXPECT_FALSE(hub->resourceManager().isResLoaded(scenery));
    GameBackgroundDataStorage::destroyBgDataProvider();
}

TEST_F(AppStartup, ARoundsSceneryLeavesMemoryWhenTheMapIsBackAndComesBackWithTheNextRound) {
    ASSERT_NO_FATAL_FAILURE(startTheMap());
    App& app = *hub;
    const LevelId level(1, 1);
    const std::string scenery = GameBackgroundDataStorage::levelResName(level);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(hub->resourceManager().isResLoaded(scenery));
        StartLevelData start;
        start.levelId = level;
        start.price = Price(0, Currency::COINS);
        app.levelRoad().startLevel(start);
        // The round shows over the map with its scenery.
        ASSERT_TRUE(runUntil([&] { return hub->resourceManager().isResLoaded(scenery) && hub->layerManager().currentLayer() != map; }));
        ASSERT_NE(GameBackgroundDataStorage::current(), nullptr);
        EXPECT_EQ(GameBackgroundDataStorage::current()->res(), scenery);
        ASSERT_NE(app.levelRoad().currentGameFacade(), nullptr);

        // The round ends as a finished game ends it: back to the map, and the scenery is freed.
        LevelEndData end;
        end.won = false;
        NotificationCenter::post(MainLayerNotifications::LEVEL_END, end);
        host->step();
        EXPECT_EQ(hub->layerManager().currentLayer(), map);
        EXPECT_FALSE(hub->resourceManager().isResLoaded(scenery));
        EXPECT_EQ(GameBackgroundDataStorage::current(), nullptr);
        runUntil([] { return false; }, 30);
    }
}

// Nothing draws the map while a round is shown over it: its atlases leave the
// GPU's memory then, and are drawn again from their files once the map shows
// again (that a texture drawn again has its very pixels is the texture's own
// test, TextureTest's AnUnloadedTexture...).
TEST_F(AppStartup, TheMapsAtlasesLeaveMemoryDuringARoundAndAreDrawnAgainWhenTheMapIsBack) {
    ASSERT_NO_FATAL_FAILURE(startTheMap());
    App& app = *hub;
    closeTheInbox();
    steps(90);  // the island's full background streams in
    const auto mapArt = anim::AssetTextures::assetsIn(*app.mainLayer()->starlingSprite());
    const auto uploaded = [&mapArt] {
        std::size_t n = 0;
        for (const auto& art : mapArt)
            if (art && art->textures) n += art->textures->atlasTexturesUploaded();
        return n;
    };
    const std::size_t onTheMap = uploaded();
    ASSERT_GE(onTheMap, 2u) << "the map's own atlas and the island's";

    StartLevelData start;
    start.levelId = LevelId(1, 1);
    start.price = Price(0, Currency::COINS);
    app.levelRoad().startLevel(start);
    const std::string scenery = GameBackgroundDataStorage::levelResName(start.levelId);
    const auto shown = [this](const char* name) {
        return display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host->stage(), name)
            .has_value();
    };
    ASSERT_TRUE(runUntil([&] {
        return hub->resourceManager().isResLoaded(scenery) && hub->layerManager().currentLayer() != map && shown("card_1");
    }));
    EXPECT_EQ(uploaded(), 0u) << "none of the map's atlases is on the GPU under the dealt round";

    // The round ends as a finished game ends it: back to the map (the first
    // level, lost before it was ever won, then starts again over the map).
    LevelEndData end;
    end.won = false;
    NotificationCenter::post(MainLayerNotifications::LEVEL_END, end);
    host->step();
    ASSERT_EQ(hub->layerManager().currentLayer(), map);
    ASSERT_TRUE(runUntil([&] { return uploaded() >= onTheMap; }, 60)) << "the map's atlases drawn again";
}

TEST_F(AppStartup, PlayFadesInFromTransparentOnTheFrameItIsShownAndTakesATapAtOnce) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_NE(play, nullptr);
    display::DisplayObject* holder = play->target()->parent();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(runUntil([&] { return holder->visible(); }, 5));
    EXPECT_TRUE(play->enabled());
    // The frame just drawn, the first with Play shown, starts the fade: no opaque flash over the progress bar.
    EXPECT_LT(holder->alpha(), 0.1f);
    float last = holder->alpha();
    for (int i = 0; i < 30; ++i) {
        host->step();
        EXPECT_GE(holder->alpha(), last) << "frame " << i;
        last = holder->alpha();
    }
    EXPECT_FLOAT_EQ(holder->alpha(), 1.f);
}

// The boot screen as the player sees it once Play is offered: its art comes
// from one atlas, its texts from the boot font's page, a texture of its own
// (cut from that atlas's file) that outlives the boot art; the boot layer is
// drawn in three batches (art, texts, art), and the texts still show.
TEST_F(AppStartup, TheBootScreenDrawsItsArtFromOneAtlasAndItsTextsFromTheFontsOwnPage) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_NE(app.loadingLayer(), nullptr);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && play->enabled(); }));
    steps(40);  // the buttons have faded in and the progress bar is gone

    auto* version = app.loadingLayer()->mainMovieClip()->textField("tf_version");
    ASSERT_NE(version, nullptr);
    EXPECT_GT(version->textWidth(), 20) << "the version shows: " << version->text();
    auto font = display::BitmapFont::get("Preloader");
    auto art = GafStorage::instance().getTextureRegion("LoadingLayer", "background");
    ASSERT_TRUE(font && !font->pages().empty() && art);
    EXPECT_NE(font->pages().front()->root(), art->root()) << "the font's page is a texture of its own";

    host->step();
    const int screen = host->lastFrameStats().drawCalls;
    app.loadingLayer()->mainMovieClip()->setVisible(false);
    host->step();
    const int withoutLayer = host->lastFrameStats().drawCalls;
    app.loadingLayer()->mainMovieClip()->setVisible(true);
    EXPECT_LE(screen - withoutLayer, 3) << "the boot layer's art and texts in three batches";
}
