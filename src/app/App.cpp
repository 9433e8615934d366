#include "app/App.h"

// What the hub holds, which its header only declares.
#include "app/BgSoundController.h"
#include "app/CommonHUDHub.h"
#include "app/DisplayManager.h"
#include "app/AppFreeCoins.h"
#include "app/AppPaymentLog.h"
#include "app/AppShop.h"
#include "app/ExpansionFilesController.h"
#include "app/GlobalTimer.h"
#include "app/LevelRoad.h"
#include "app/Providers.h"
#include "app/StandIns.h"
#include "app/StarlingLoadingLayer.h"
#include "app/SystemDialogsHub.h"
#include "app/TotemController.h"
#include "backend/BackendServer.h"
#include "dialogs/background_loading/BGLoadingDialogController.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "screen/audio/AudioEngine.h"
#include "core/callbacks/DelayedCall.h"
#include "screen/layers/LayerManager.h"
#include "core/loading/LoadingController.h"
#include "core/network/NetworkManager.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourceProcessor.h"
#include "display/DisplayHost.h"
#include "payment/MobileIAPManager.h"
#include "payment/PaymentService.h"
#include "player/Player.h"
#include "graphics/vector/SWFStorage.h"
#include "map/MainLayer.h"
#include "vector/Sprite.h"
#include "vector/VectorLayer.h"

#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameFacade.h"

#include "screen/resources/ResourceDecoder.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "dialogs/utils/DialogServices.h"
#include "core/services/VAirUtils.h"
#include "core/services/ZenDeskHelper.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "anim/Converter.h"
#include "anim/Settings.h"
#include "app/AppSounds.h"
#include "app/Config.h"
#include "app/AnalyticsDialogsObserver.h"
#include "app/RemoteLogsShell.h"
#include "app/LoginRecord.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "app/selector/AppSelectors.h"
#include "app/AppSocialHub.h"
#include "app/AppBackend.h"
#include "comics/IntroLayer.h"
#include "core/utils/ServerNumbers.h"
#include "map/MapIslandViewDataContainer.h"
#include "social/UIF.h"
#include "ui/ImageLoader.h"
#include "screen/resources/ImageLoader.h"
#include "app/AppSocial.h"
#include "social/MobileSocialManager.h"
#include "social/web/SocialManager.h"
#include "app/AppInbox.h"
#include "backend/proxies/BackendCheatProxy.h"
#include "backend/proxies/BackendExpertLevelsProxy.h"
#include "app/AppExpertLevels.h"
#include "app/AppLivesAnnouncement.h"
#include "app/AppProgressRecovery.h"
#include "app/AppLearning.h"
#include "app/AppComics.h"
#include "app/AppRound.h"
#include "app/AppStory.h"
#include "app/AppTotem.h"
#include "learning/LearningController.h"
#include "dialogs/round/RoundLayerManager.h"
#include "dialogs/round/RoundStartLevelDialog.h"
#include "graphics/particles/DisplayParticleProvider.h"
#include "graphics/starling/MaskController.h"
#include "runtime/FramePump.h"
#include "runtime/WorkerPool.h"
#include "payment/IIAP.h"
#include "tween/TweenManager.h"
#include "runtime/Audio.h"
#include "runtime/NetworkStatus.h"
#include "core/localization/LocalizationService.h"
#include "model/analytics/Analytics.h"
#include "configuration/GameType.h"
#include "core/configuration/CommonConfig.h"
#include "configuration/Constants.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/layer/GameLayer.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/starling/BitmapFontTexts.h"
#include "graphics/starling/GafSettings.h"
#include "graphics/starling/StarlingService.h"
#include "graphics/vector/AnimationRasterizator.h"
#include "core/device/DeviceInfoService.h"
#include "screen/graphics/AtlasCreatorComponent.h"
#include "screen/graphics/GafStorage.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/logger/Milestone.h"
#include "graphics/hud/ICommonHUD.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/resources/RMLoaders.h"
#include "screen/resources/ResourceDataStorage.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/DurableClientValuesProxy.h"
#include "core/save/SharedObjectSaveManager.h"
#include "screen/layers/AbstractDialog.h"
#include "screen/layers/AbstractLayer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/LoadingOverlayView.h"
#include "screen/stage3d/StarlingEnv.h"
#include "console/Console.h"
#include "dialogs/narrative/NarrativeManager.h"
#include "display/BitmapFont.h"
#include "display/Stage.h"
#include "display/Texture.h"
#include "display/TouchEvent.h"
#include "game_view/GameAnimationConfig.h"
#include "core/services/PlatformDiagnostics.h"
#include "runtime/Diagnostics.h"
#include "core/utils/ClassName.h"
#include "model/PaymentDescription.h"
#include "payment/IAPNullable.h"
#include "runtime/Files.h"
#include "runtime/HostingPage.h"
#include "app/Screenshot.h"
#include "core/services/ZenDeskHelper.h"
#include "screen/layers/DialogArt.h"
#include "runtime/Http.h"
#include "runtime/SharedObject.h"
#include "ui/TextInput.h"

namespace game {

namespace {

App* current = nullptr;

[[noreturn]] void notInitialized() { throw std::logic_error("AppController is not initialized"); }

constexpr const char* LOG_TITLE = "App";
// Resources loading at once: during start-up, and afterwards.
constexpr unsigned kStartupLoaders = 8;
constexpr unsigned kLoaders = 3;
// The loading overlay's spinner.
constexpr const char* kOverlayArt = "loading";

// Sounds come from the loaded resources; the themes become streamed music.
class ResourceSoundFabric : public ISoundFabric {
public:
    ResourceSoundFabric(ResourceManager& rm, runtime::AudioOutput& out) : rm_(rm), out_(out) {}
    std::shared_ptr<runtime::Sound> createSound(const std::string& name) override {
        auto bytes = rm_.getBinary(name);
        // Left out of the web page's package: it comes when first played.
        if (!bytes && !rm_.contentAddress().empty() && !rm_.isResEmbedded(name)) return nullptr;
        auto sound = !bytes                       ? nullptr
                     : AppSounds::isMusic(name) ? out_.createMusic(name, *bytes)
                                                : out_.createSound(name, *bytes);
        if (!sound) Log::w("Sounds", "sound " + name + (bytes ? " cannot be decoded" : " is not loaded") + "; it stays silent");
        return sound;
    }

private:
    ResourceManager& rm_;
    runtime::AudioOutput& out_;
};

}  // namespace

// --- accessors -----------------------------------------------------------------

LayerManager& App::layerManager() {
    if (!layerManager_) notInitialized();
    return *layerManager_;
}
ResourceManager& App::resourceManager() {
    if (!resourceManager_) notInitialized();
    return *resourceManager_;
}
AudioEngine& App::audioEngine() {
    if (!audioEngine_) notInitialized();
    return *audioEngine_;
}
GlobalTimer& App::globalTimer() {
    if (!globalTimer_) notInitialized();
    return *globalTimer_;
}
Providers& App::providers() { return *providers_; }
DelayedCall& App::delayedCall() { return *delayedCall_; }

LivesAnnouncementController* App::livesAnnouncement() const {
    return livesAnnouncement_ ? livesAnnouncement_->controller().get() : nullptr;
}

ProgressRecoveryController* App::progressRecovery() const {
    return progressRecovery_ ? &progressRecovery_->controller() : nullptr;
}

LearningController* App::learningController() const { return learning_ ? learning_->controller() : nullptr; }

INetworkManager& App::networkManager() { return *networkManager_; }

CommonHUDController* App::commonHUDController() const { return commonHUD_ ? commonHUD_->controller() : nullptr; }

AppSocial* App::social() const { return socialHub_ ? &socialHub_->social() : nullptr; }

NarrativeManager* App::narrativeManager() const { return story_ ? &story_->narrativeManager() : nullptr; }

bool App::hdPredicate(const std::string& resourceName) {
    // The comics always come in HD; the rest takes HD only on large phone screens, never on the desktop.
    return resourceName == "comics";
}

// --- construction ----------------------------------------------------------------

App::App(display::DisplayHost& host, LaunchParameters launchParameters)
    : host_(host), launchParameters_(std::move(launchParameters)), random_(runtime::makeEntropySeededRandom()) {
    if (current) throw std::logic_error("App is already inited... use getter instance");
    current = this;

    providers_ = std::make_unique<Providers>();
    // The animation player: atlases from the provider first, one shared animator,
    // no 0.99 alpha, no frame or playback events, local filters only, bitmap fonts,
    // masks paired by name; text fields take the closest loaded bitmap font.
    hooks_.install(
        "animation player settings", [this] { maskController_ = GafSettings::configure(&providers_->textureAtlas); },
        [this] {
            GafSettings::reset();
            maskController_.reset();
        });
    hooks_.install("bitmap font texts", [this] { BitmapFontTexts::install(providers_->bitmapFont); },
                   [] { BitmapFontTexts::uninstall(); });
    particleProvider_ = std::make_unique<DisplayParticleProvider>(providers_->particle);
    hooks_.assign("particle provider", ParticleRenderer::particleProvider, particleProvider_.get());
    hooks_.assign("animation juggler", anim::Settings::juggler, host_.frameLoop().sharedJuggler());
    hooks_.assign("animation warnings", anim::Settings::warningOutput,
                  [](const std::string& message) { Log::w("animation player", message); });
    // Decoding and conversions that would stall a frame run on workers; their
    // results come back on the main thread in the frame loop.
    workers_ = std::make_unique<runtime::WorkerPool>();
    workers_->attach(host_.frameLoop());
    // Archive conversions read and parse on a worker and deliver on the main
    // thread. Without the workers they go step by step, each step a zero-delay
    // timer: a frame runs one step, or, while the start-up pump is on, as many
    // as fit in its time budget.
    hooks_.install(
        "archive conversion scheduler",
        [this] {
            anim::Converter::setDefaultScheduler(
                [this](anim::Converter::Task task) { host_.frameLoop().timers().setTimeout(std::move(task), 0); });
            anim::Converter::setDefaultOffload([this](anim::Converter::Task work, anim::Converter::Task then) {
                workers_->submit([work = std::move(work), then = std::move(then)] {
                    work();
                    return then;
                });
            });
        },
        [] {
            anim::Converter::setDefaultScheduler(nullptr);
            anim::Converter::setDefaultOffload(nullptr);
        });
    hooks_.assign("text input switch", ui::TextInput::textInputSwitch,
                  [this](bool on) { host_.window().setTextInput(on); });

    // The desktop has no native extensions to start; the platform's own reports go to the log.
    hooks_.install("platform diagnostics", routePlatformDiagnosticsToLog, [] { runtime::setDiagnosticSink({}); });
    hooks_.install(
        "HTTP client on the frame loop",
        [this] {
            runtime::HttpClient::shared().setMaxBodyBytes(CommonConfig::httpMaxBodyBytes());
            runtime::HttpClient::shared().attach(host_.frameLoop());
        },
        [] {
            runtime::HttpClient::shared().detach();
            runtime::HttpClient::shared().setMaxBodyBytes(0);
        });

    tweens_ = std::make_shared<tween::TweenManager>();
    host_.juggler().add(tweens_);
    hooks_.install("GPU tweens", [this] { StarlingEnv::setTweens(tweens_); }, [] { StarlingEnv::setTweens(nullptr); });
    delayedCall_ = std::make_shared<DelayedCall>();

    // The GPU engine: its root on the stage, statistics in debug builds, the
    // next-frame calls and clip runners on its juggler, gestures, the shared
    // animator. A window has its context at once, so the root exists now and
    // "LayerManagerNotifications_rootCreated" is posted from here.
    StarlingService::Engine engine;
    engine.stage = host_.sharedStage();
    engine.frameJuggler = &host_.juggler();
    engine.host = &host_;
    engine.ready = true;
    engine.nextFrameCalls = delayedCall_;
    hooks_.install("GPU engine", [&engine] { StarlingService::instance().init(engine); },
                   [] { StarlingService::instance().reset(); });
    gpuRoot_ = StarlingService::instance().sharedRoot();
    // The classic vector tree is drawn above the GPU tree; its document sprite holds the classic containers.
    vectorLayer_ = vector::VectorLayer::attach(host_);
    documentSprite_ = std::make_shared<vector::Sprite>();
    documentSprite_->setName("document");
    vectorLayer_->vectorStage()->addChild(documentSprite_);
    auto displayManager = std::make_shared<DisplayManager>(host_.sharedStage(), gpuRoot_, documentSprite_);
    layerManager_ = std::make_unique<LayerManager>(displayManager, std::make_shared<LayerManagerConfig>());
    layerManager_->loadingOverlay().setView(std::make_shared<LoadingOverlayView>(*layerManager_));
    layerManager_->size().setStretchWidth();

    // Every save the disk refuses is told to the player, whichever part saved.
    hooks_.assign("failed saves", SharedObjectSaveManager::failureHandler(),
                  [this](const std::string& error) { showSaveFailedDialog(error); });
    NotificationCenter::addObserver(LayerManagerNotifications::LAYER_SHOWN, *this, "showUnseenSaveFailure");

    localization_ = std::make_unique<LocalizationService>();
    networkInfo_ = std::make_unique<runtime::DesktopNetworkInfo>();
    networkManager_ = std::make_unique<NetworkManager>(*networkInfo_, connectionAbortedDialog_);
    connectionAbortedDialog_.setNetworkManager(networkManager_.get());
    globalTimer_ = std::make_unique<GlobalTimer>(host_.frameLoop().clock());
    remoteLogs_ = std::make_unique<RemoteLogsShell>(RemoteLogsShell::Hooks{
        Config::loadingTrackerHost(), Config::version(), launchParameters_, globalTimer_.get(),
        [this] { return player_.get(); }, [this] { return layerManager_->currentLayer(); },
        [this] { return layerManager_->currentDialog() != nullptr; }, {}});

    frameListener_ = host_.frameLoop().frameEvents().addEventListener(runtime::FrameLoop::ENTER_FRAME,
                                                                     [this](runtime::Event&) { onFrame(); });

    // The GPU context already exists (see the engine above): prepare at once.
    prepare();

    GameAnimationConfig::init();
    if (auto* console = console::Console::instance()) {
        console->registerCommand("loc", "switches the language: loc <code>", [this](const std::vector<std::string>& args) {
            const VLocale* locale = args.empty() ? nullptr : VLocale::fromString(args[0]);
            if (!locale) return std::string("unknown locale");
            localization_->switchLanguage(*locale);
            return "locale " + locale->code();
        });
        // Buys a pack of the shop's catalogue through the store, as the shop
        // would: the coins come with the server's confirmation.
        console->registerCommand("buy", "buys a coin pack through the store: buy <pack id> (coins_1000)",
                                 [this](const std::vector<std::string>& args) {
                                     const std::string id = args.empty() ? std::string("coins_1000") : args[0];
                                     if (!paymentService_ || !paymentService_->checkAvailable(false))
                                         return std::string("payments are not available");
                                     auto* market = backendServer() ? backendServer()->getProxyByClass<BackendMarketProxy>() : nullptr;
                                     if (!market) return std::string("no server");
                                     market->requestProducts({id}, [id](const std::vector<Product>& products) {
                                         if (products.empty()) {
                                             Log::w("Console", "no pack " + id + " in the shop's catalogue");
                                             return;
                                         }
                                         auto payment = std::make_shared<PaymentDescription>();
                                         payment->product = std::make_shared<const Product>(products.front());
                                         payment->fromPlace = "console";
                                         NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, payment);
                                     });
                                     return "buying " + id;
                                 });
        console->registerCommand("sale", "starts a sale of a kind: sale <UsualSale|NonPayingSale|LuckyCardSale|StarterPackSale|FlashSale>",
                                 [this](const std::vector<std::string>& args) {
                                     const std::string type = args.empty() ? std::string(SaleType::USUAL_SALE) : args[0];
                                     if (!SaleType::isKnown(type)) return "unknown sale " + type;
                                     if (!shop_) return std::string("no shop yet");
                                     AbstractSaleController* sale = shop_->startSale(AppShop::debugSaleRecord(type));
                                     if (!sale) return std::string("payments are not available");
                                     sale->showSaleDialog();
                                     return type + " started";
                                 });
        console->registerCommand("rate", "shows the rate-us prompt", [this](const std::vector<std::string>&) {
            if (!systemDialogs_) return std::string("no dialogs yet");
            systemDialogs_->rateUs().showDialog();
            return std::string("rate-us prompt shown");
        });
    }
}

App::~App() {
    remoteLogs_.reset();
    if (frameListener_) host_.frameLoop().frameEvents().removeEventListener(frameListener_);
    NotificationCenter::removeObserverForAllNotifications(this);
    bgSound_.reset();
    if (levelRoad_) levelRoad_->destroy();
    levelRoad_.reset();
    round_.reset();
    roundStartLevel_.reset();
    roundLayers_.reset();
    startLevelDialog_.reset();
    DialogServices::playSound() = nullptr;
    if (learning_ && DialogServices::boosterLearning() == learning_->boosterLessons()) DialogServices::boosterLearning() = nullptr;
    ReloadDialog::reloadHandler() = nullptr;
    UpdateAvailableDialog::openUrl() = nullptr;
    loadingController_.reset();
    expansionFiles_.reset();
    expansionProgress_.reset();
    if (loadingLayer_) loadingLayer_->destroy();
    loadingLayer_.reset();
    // The free coins' ads manager takes its loading processes off the layer
    // manager's overlay as it goes, so it goes first; the map, which goes with the
    // layers, then finds no free-pack dispatcher left to stop listening to.
    mapServices_.freeCoinsChanges = nullptr;
    freeCoins_.reset();
    shop_.reset();
    expertLevels_.reset();
    layerManager_.reset();
    // The network manager goes with the members, before the connection-lost
    // controller declared ahead of it, whose dialog may still listen to it.
    connectionAbortedDialog_.detachNetwork();
    if (resourceManager_) resourceManager_->stopLoading();
    resourceProcessor_.reset();
    resourceManager_.reset();
    audioEngine_.reset();
    audioOutput_.reset();
    host_.juggler().remove(tweens_.get());
    if (gpuRoot_) gpuRoot_->removeFromParent(true);
    if (vectorLayer_) vectorLayer_->detach();
    // The process-wide hooks go last first, before the objects they point at
    // (the vector-movie factory, the particle provider, ...) are destroyed.
    if (socialHub_) socialHub_->social().removeAnalytics(Analytics::instance());
    hooks_.clearAll();
    symbols_.reset();
    current = nullptr;
}

NotificationHandler App::notificationHandler(std::string_view method) {
    if (method == "showAlertDialog") return [this](const std::any&) { showAlertDialog(); };
    if (method == "onDownloadClicked") return [this](const std::any&) { bgLoadingDialog_->showDialog(); };
    if (method == "showUnseenSaveFailure") return [this](const std::any&) { showUnseenSaveFailure(); };
    if (method == "onTotemClicked") return [this](const std::any&) {
        if (levelRoad_) levelRoad_->onTotemClicked();
    };
    if (method == "onTotemGameFinished")
        return [this](const std::any& data) {
            if (totem_)
                totem_->onGameFinished(
                    notificationPayload(totem::TotemGameFacadeNotifications::TOTEM_GAME_FINISHED, data));
        };
    return {};
}

void App::showConnectionAbortedDialog(std::function<void()> confirmCallback, bool force) {
    connectionAbortedDialog_.showConnectionAbortedDialog(std::move(confirmCallback), force);
}

// --- start-up --------------------------------------------------------------------

void App::decodeAhead(const std::string& resource) {
    // Without worker threads the work would run on the main thread anyway.
    if (!workers_ || workers_->threadCount() == 0) return;
    GafStorage::instance().decodeAhead(resource, [this](std::function<void()> work) {
        workers_->submit([work = std::move(work)] {
            work();
            return runtime::WorkerPool::Continuation();
        });
    });
}

bool App::decodePackedLoadingArt() {
    // Each failure is logged and kept: without its art the boot screen cannot show.
    const auto failed = [this](const std::string& why) {
        Log::e("LoadingLayer", why);
        bootArtFailure_ = why;
        return false;
    };
    const auto packed = runtime::Files::installFolder() / Config::getEmbeddedDirectory() / "boot";
    auto archive = runtime::Files::readFile(packed / "LoadingLayer.zip");
    if (!archive) return failed("the packed boot art is missing: " + (packed / "LoadingLayer.zip").string());
    bool decoded = false;
    std::string failure;
    GafDecoder::decodeZip(
        std::make_shared<runtime::Bytes>(std::move(*archive)), [&] { decoded = true; },
        [&](const std::string& message) { failure = message; }, false, &GafStorage::instance(), "LoadingLayer.zip");
    if (!decoded) return failed("the packed boot art does not decode: " + failure);
    // The preloader font: bold, white with a black shadow, size 45. Its page is
    // packed in the boot art's atlas and drawn from a texture of its own, so the
    // atlas goes with the boot screen while the game's texts use the font.
    const std::string face = "Corvella_Bold_clffffff_sh000000_45__0";
    auto page = GafStorage::instance().getTextureRegionOfItsOwn("LoadingLayer", "preloader_font");
    auto description = runtime::Files::readFile(packed / (face + ".fnt"));
    if (!page || !description) {
        Log::e("LoadingLayer", std::string("the packed preloader font is missing: ") +
                                   (page ? "" : "no region preloader_font in the boot art ") +
                                   (description ? "" : "no " + face + ".fnt"));
        return true;
    }
    auto font = std::make_shared<display::BitmapFont>(page, runtime::toString(*description), face + ".fnt");
    if (!font->valid()) {
        Log::e("LoadingLayer", "the packed preloader font is broken: " + font->error());
        return true;
    }
    display::BitmapFont::registerFont("Preloader", font);
    display::BitmapFont::registerFont("Corvella_Bold", font);
    return true;
}

void App::prepare() {
    if (state_ != State::Constructed) return;
    if (decodePackedLoadingArt()) {
        StarlingLoadingLayer::Hooks hooks;
        // The login choice shows when the build has a network and no login went through.
        hooks.socialConnectedOrDisabled = [this] {
            return Config::isStandalone() || (social() && social()->isConnected());
        };
        hooks.networkManager = networkManager_.get();
        hooks.version = Config::version();
        hooks.localeCode = Localization::isInitialized() ? Localization::locale().code() : "en";
        hooks.screenSize = [this] { return std::make_pair(layerManager_->GAME_WIDTH(), layerManager_->GAME_HEIGHT()); };
        // The "?" opens the help desk's report page in the player's browser.
        hooks.openHelp = [] { VAirUtils::getInstance().openURLRestricted(ZenDeskHelper::generateReportUrl()); };
        try {
            loadingLayer_ = std::make_shared<StarlingLoadingLayer>(hooks);
            layerManager_->showLayer(loadingLayer_);
            // The GPU draws the boot screen while the rest of the start is built.
            host_.drawAhead();
        } catch (const std::exception& e) {
            Log::e(e);
        }
    }
    loadingController_ = std::make_unique<LoadingController>(loadingLayer_);
    state_ = State::Prepared;

    ExpansionFilesController::Settings settings;
    settings.enabled = Config::expansionFile();
    settings.file.version = static_cast<int>(Config::expansionFileVersion().value_or(0));
    settings.file.size = Config::expansionFileSize().value_or(0);
    ExpansionFilesLoader::Hooks loaderHooks{[this] { return networkManager_->isAvailable(); },
                                            [this](std::function<void()> retry) {
                                                networkManager_->alertNoInternet(std::move(retry), true);
                                            }};
    ExpansionFilesController::Dialogs dialogs;
    dialogs.isDialogShown = [this] { return layerManager_->currentDialog() != nullptr; };
    dialogs.showErrorAlert = [this](const std::string& titleKey, const std::string& text, std::function<void()> onConfirm) {
        Log::e(loc(titleKey), text);
        // Ahead of every other dialog; its continue button goes on as the controller asks.
        layerManager_->showDialog(std::make_shared<AlertDialog>(loc(titleKey), text, std::move(onConfirm)), true);
    };
    dialogs.exitApplication = [this] { host_.quit(); };
    dialogs.showProgress = [this](const std::string& title, const std::string& text) {
        expansionProgress_ = std::make_shared<LoadingProgressDialog>(title, text);
        layerManager_->showDialog(expansionProgress_);
    };
    dialogs.setProgress = [this](double progress) {
        if (expansionProgress_) expansionProgress_->setProgress(progress);
    };
    dialogs.hideProgress = [this] {
        if (auto dialog = std::move(expansionProgress_)) layerManager_->hideDialog(*dialog);
    };
    expansionFiles_ = std::make_unique<ExpansionFilesController>(host_.frameLoop().timers(), expansionService_, settings,
                                                                 loaderHooks, dialogs);
    expansionFiles_->init([this] { init(); });
}

std::vector<std::string> App::knownResources(const std::vector<std::string>& names) const {
    std::vector<std::string> known;
    for (const std::string& name : names) {
        if (resourceManager_->hasResourceInfo(name))
            known.push_back(name);
        else
            Log::w(LOG_TITLE, "no resource " + name + " in this build's list: left out of loading");
    }
    return known;
}

void App::init() {
    if (state_ != State::Prepared) return;
    // What a level costs (a life, or its coins) follows the build's game type.
    GameType::setCoinsGame(Config::isCoinsGame());
    // 1. The resource list, with the variants for this device.
    resourceList_ = Config::getResources(&App::hdPredicate);
    std::vector<ResourceManager::Entry> entries(resourceList_.begin(), resourceList_.end());

    // 2. The main resource manager and its processing of loaded files by type.
    ResourceLoadingEnvironment env;
    env.timers = &host_.frameLoop().timers();
    env.loaders = std::make_shared<RMLoaderFactory>(host_.frameLoop().timers(), runtime::HttpClient::shared());
    startupPump_ = std::make_unique<runtime::FramePump>(host_.frameLoop(), workers_.get(), std::chrono::milliseconds(10));
    env.decoder = std::make_shared<ResourceDecoder>(workers_.get());
    std::optional<std::filesystem::path> root;
    if (expansionFiles_->path()) root = std::filesystem::path(*expansionFiles_->path());
    resourceManager_ = std::make_unique<ResourceManager>(env, entries, Config::getEmbeddedDirectory(), std::nullopt, root);
    resourceManager_->setNumTriesToReload(3);
    resourceManager_->setCheckNetworkFunction([this] { return networkManager_->isAvailable(); });
    resourceManager_->setOnNoNetwork([this] {
        // A dialog's art waits for the network under the lost connection's
        // dialog, which takes taps, not under the loading cover.
        if (layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(&dialogArtWaits_);
        networkManager_->alertNoInternet({}, true);
    });
    // A web page packs what the boot screen and the map need and names where
    // the rest lies (its "contentAddress"): those files are fetched when first needed.
    if (auto address = runtime::HostingPage::instance().call("contentAddress"); address && address->is_string())
        resourceManager_->setContentAddress(address->get<std::string>());
    resourceProcessor_ = std::make_unique<ResourceProcessor>(ResourceProcessorContext{
        &providers_->textureAtlas, &providers_->bitmapFont, &providers_->islandPreview, &providers_->particle,
        &GafStorage::instance(), resourceManager_.get(),
        [](const std::string& path) { return Config::getTextureScale(path).value_or(1.0); }});
    resourceProcessor_->installOn(*resourceManager_);
    hooks_.install(
        "scenery resources",
        [this] {
            // The round's scenery decodes on the workers while its loading overlay
            // shows, not on the main thread at the round's first frame.
            GameBackgroundDataStorage::setResources(std::make_shared<ResourceManagerSceneryResources>(
                *resourceManager_, *resourceProcessor_, GameBackgroundDataStorage::roundArtResources(),
                [this](const std::string& name) { decodeAhead(name); }));
        },
        [] { GameBackgroundDataStorage::setResources(nullptr); });
    hooks_.install("dialog art", [this] { DialogArt::setLoader([this](const auto& groups, auto ready) {
                       loadDialogArt(groups, std::move(ready));
                   }); },
                   [] { DialogArt::setLoader(nullptr); });
    // Vector movies hand their symbols to the factory of the classic dialogs,
    // layers and the vector-clip rasterizer.
    symbols_ = std::make_unique<SWFStorage>([](const std::string& message) { Log::e("Vector movie", message); });
    hooks_.install("vector movie registry", nullptr, [] { SWFStorage::clearRegistry(); });
    resourceManager_->setSymbolSaver([this](const std::string&, const DecodedContent& content) {
        auto library = std::any_cast<std::shared_ptr<vector::MovieLibrary>>(&content.object);
        if (!library || !*library) return;
        SWFStorage::registerLibrary(*library);
        symbols_->save(*library);
    });
    hooks_.assign("vector button sounds", SWFStorage::buttonSoundsHook, [](vector::SimpleButton& button) {
        ButtonUtils::addButtonClickSound(button);
        ButtonUtils::addButtonHoverSound(button);
    });
    hooks_.install(
        "display-object factory",
        [this] {
            AbstractDialog::setDisplayObjectFactory(symbols_.get());
            AbstractLayer::setDisplayObjectFactory(symbols_.get());
            StarlingDialog::setDisplayObjectFactory(symbols_.get());
            AnimationRasterizator::setDisplayObjectFactory(symbols_.get());
        },
        [] {
            AbstractDialog::setDisplayObjectFactory(nullptr);
            AbstractLayer::setDisplayObjectFactory(nullptr);
            StarlingDialog::setDisplayObjectFactory(nullptr);
            AnimationRasterizator::setDisplayObjectFactory(nullptr);
        });
    standIns_.push_back(std::make_unique<StandInService>("BGLoadingController: downloads no island art"));

    // 4. Sound, then the server.
    audioOutput_ = runtime::AudioOutput::open(host_.frameLoop().clock());
    audioOutput_->attach(host_.frameLoop());
    audioEngine_ = std::make_unique<AudioEngine>(*tweens_);
    // The server's facade over the offline-first connection; client values
    // (sound switches, counters, lesson flags) go to it.
    createBackend();
    hooks_.install("client values", [this] { backend_->create(); }, [] {
        ClientValuesStorage::reset();
        Analytics::reset();
    });

    // 5. The player.
    player_ = std::make_unique<Player>(backend_->playerBackend());
    paymentLog_ = std::make_unique<AppPaymentLog>(PaymentLog::instance(), *player_);
    // A failed purchase answer is shown as the plain alert.
    player_->setAlertHandler([this](const std::string& title, const std::string& text) {
        if (layerManager_) layerManager_->showDialog(std::make_shared<AlertDialog>(title, text));
    });

    // 6–11. The services and controllers in their fixed order.
    createPaymentService();
    AppLearning::Env learningEnv;
    if (auto it = launchParameters_.find("tutorial"); it != launchParameters_.end() && it->second == "off")
        learningEnv.tutorialOff = true;
    learningEnv.player = player_.get();
    learningEnv.layers = layerManager_.get();
    learningEnv.hideCommonHUD = [this] {
        if (auto* hud = commonHUDController()) hud->setVisible(false);
    };
    learningEnv.startLevel = [this](const StartLevelData& level) {
        if (levelRoad_) levelRoad_->startLevel(level);
    };
    learning_ = std::make_unique<AppLearning>(std::move(learningEnv));
    comics_ = std::make_unique<AppComics>(
        AppComics::Env{[this] { return layerManager_.get(); }, [this] { return resourceManager_.get(); },
                       [this] { return resourceProcessor_.get(); }, learning_.get()});
    expertLevels_ = std::make_unique<AppExpertLevels>(ExpertLevelsController::Env{
        layerManager_.get(), player_.get(),
        [this] { return backendServer() ? backendServer()->getProxyByClass<BackendExpertLevelsProxy>() : nullptr; }});
    totemController_ = std::make_unique<TotemController>([this] { return player_->progress().currentLevel(); });
    AppFreeCoins::Env freeCoinsEnv;
    freeCoinsEnv.timers = &host_.frameLoop().timers();
    freeCoinsEnv.clock = &host_.frameLoop().clock();
    freeCoinsEnv.layers = layerManager_.get();
    freeCoinsEnv.audio = audioEngine_.get();
    freeCoinsEnv.network = networkManager_.get();
    freeCoinsEnv.coinsGame = Config::isCoinsGame();
    freeCoinsEnv.storeAppId = Config::storeAppID();
    freeCoinsEnv.currentLevelOrdinal = [this] {
        return IslandsStorage::getLevelOrdinalLevelId(player_->progress().currentLevel());
    };
    // No ads while the tutorial runs.
    freeCoinsEnv.learningPassed = [this] { return !learningController() || learningController()->isLearningPassed(); };
    freeCoinsEnv.backend = [this] { return backendServer(); };
    freeCoinsEnv.random = &random_;
    freeCoins_ = std::make_unique<AppFreeCoins>(freeCoinsEnv);
    AppShop::Env shopEnv;
    shopEnv.layers = layerManager_.get();
    shopEnv.network = networkManager_.get();
    shopEnv.audio = audioEngine_.get();
    shopEnv.player = player_.get();
    shopEnv.payments = [this] { return paymentService_.get(); };
    shopEnv.backend = [this] { return backendServer(); };
    shopEnv.odnoklassniki = CommonConfig::isForOK();
    shopEnv.socialAvailable = !CommonConfig::isStandalone();
    shopEnv.timers = &host_.frameLoop().timers();
    shopEnv.clock = &host_.frameLoop().clock();
    shopEnv.random = &random_;
    shopEnv.coinsGame = Config::isCoinsGame();
    shopEnv.bonusCoins = [this] { return freeCoins_ ? freeCoins_->bonusCoinsService() : nullptr; };
    shop_ = std::make_unique<AppShop>(shopEnv);
    startupSources_.push_back(freeCoins_->dailyBonusSource());
    // The running sale, through the shop: a forced source.
    startupSources_.push_back(shop_->marketSource());
    installMapServices();
    story_ = std::make_unique<AppStory>(AppStory::Env{
        layerManager_.get(),
        [this](const std::string& resource, std::function<void()> done) {
            if (comics_)
                comics_->playStoryComics(resource, std::move(done));
            else if (done)
                done();
        }});
    createSocial();
    AppProgressRecovery::Env recoveryEnv;
    recoveryEnv.layers = layerManager_.get();
    recoveryEnv.player = player_.get();
    recoveryEnv.backend = [this] { return backendServer(); };
    recoveryEnv.freeCoins = freeCoins_.get();
    recoveryEnv.updateUserProgress = [this](const runtime::Json& data) { updateUserProgress(data); };
    recoveryEnv.updateMap = [this] {
        if (mainLayer_) mainLayer_->updateProgress();
    };
    recoveryEnv.start = [this] { startup(); };
    recoveryEnv.started = [this] { return state_ == State::Started; };
    progressRecovery_ = std::make_unique<AppProgressRecovery>(std::move(recoveryEnv));
    loginRecord_ = std::make_unique<LoginRecord>();
    installInbox();
    livesAnnouncement_ = std::make_unique<AppLivesAnnouncement>(AppLivesAnnouncement::Env{
        &loginRecord_->rewards, player_.get(),
        [this] { return social() ? social()->manager().currency() : std::string(); }, [this] { return backendServer(); }});
    // First in the start-up queue's order of offering.
    startupSources_.insert(startupSources_.begin(), livesAnnouncement_->controller());
    socialHub_->createSelectors();
    // The start-up queue's random source.
    randomStartupSources_.push_back(socialHub_->selectors()->sendCoinsSource());
    analyticsDialogs_ = std::make_unique<AnalyticsDialogsObserver>(
        [this] { return layerManager_ ? layerManager_->currentDialog() : nullptr; });
    startLevelDialog_ = std::make_unique<StartLevelDialogController>(*player_, networkManager_.get(), &viral_);
    startLevelDialog_->setFriendNames(
        [this](const std::string& id, std::function<void(const std::string&, const std::string&)> done) {
            if (social()) social()->friendRecord(id, std::move(done));
        });
    registerPageCallbacks();
    // The tooltips' overlay, and the dialogs' way to the common HUD once the map has made it.
    commonHUD_ = std::make_unique<CommonHUDHub>(*layerManager_, *audioEngine_);
    roundStartLevel_ = std::make_unique<RoundStartLevelDialog>(*startLevelDialog_);
    roundLayers_ = std::make_unique<RoundLayerManager>(*layerManager_);
    // The dialogs' sounds, the reload of the desktop and the browser the update dialog opens.
    DialogServices::playSound() = [this](const std::string& name) {
        if (audioEngine_) audioEngine_->playSFXFromPool(name);
    };
    ReloadDialog::reloadHandler() = [this] { host_.frameLoop().callNextFrame([this] { reloadInProcess(); }); };
    UpdateAvailableDialog::applicationStoreUrl() = Config::applicationStoreUrl().value_or("");
    UpdateAvailableDialog::openUrl() = [](const std::string& url, const std::string&) {
        VAirUtils::getInstance().openURLRestricted(url);
    };
    // The menu's settings, language, cheat and rate-us dialogs and the support page.
    SystemDialogsHub::Env systemDialogs;
    systemDialogs.layers = layerManager_.get();
    systemDialogs.audio = audioEngine_.get();
    systemDialogs.debug = CommonConfig::isDebug();
    systemDialogs.socialNetwork = !Config::isStandalone();
    systemDialogs.socialConnected = [this] { return social() && social()->isConnected(); };
    systemDialogs.cheatProxy = [this] { return backendServer() ? backendServer()->getProxyByClass<BackendCheatProxy>() : nullptr; };
    systemDialogs.currentLevel = [this]() -> std::optional<LevelId> {
        if (!player_) return std::nullopt;
        return player_->progress().currentLevel();
    };
    systemDialogs.openUrl = [](const std::string& url, const std::string&) {
        VAirUtils::getInstance().openURLRestricted(url);
    };
    systemDialogs.storeUrl = Config::applicationStoreUrl().value_or("");
    systemDialogs.reportUrl = CommonConfig::zenDeskReportUrl();
    systemDialogs.isAndroid = [] { return CommonConfig::isAndroid(); };
    systemDialogs_ = std::make_unique<SystemDialogsHub>(std::move(systemDialogs));
    bgLoadingDialog_ = std::make_shared<BGLoadingDialogController>(bgLoading_, layerManager_.get());
    // The start-up queue offers the background download before the free-coins prize.
    startupSources_.push_back(bgLoadingDialog_);
    startupSources_.push_back(freeCoins_->freePackController());

    AppRound::Env roundEnv;
    roundEnv.layers = layerManager_.get();
    roundEnv.roundLayers = roundLayers_.get();
    roundEnv.startLevelDialog = roundStartLevel_.get();
    roundEnv.audio = audioEngine_.get();
    roundEnv.timers = &host_.frameLoop().timers();
    roundEnv.random = &random_;
    roundEnv.network = networkManager_.get();
    roundEnv.player = player_.get();
    roundEnv.paymentLog = paymentLog_.get();
    roundEnv.learning = learning_.get();
    roundEnv.shop = shop_.get();
    roundEnv.freeCoins = freeCoins_.get();
    roundEnv.commonHUDHub = commonHUD_.get();
    roundEnv.stage = &host_.stage();
    roundEnv.backend = [this] { return backendServer(); };
    roundEnv.commonHUD = [this] { return commonHUDController(); };
    if (auto seed = launchParameters_.find("seed"); seed != launchParameters_.end()) roundEnv.seed = seed->second;
    round_ = std::make_unique<AppRound>(std::move(roundEnv));
    AppTotem::Env totemEnv;
    totemEnv.layers = layerManager_.get();
    totemEnv.roundLayers = roundLayers_.get();
    totemEnv.resources = resourceManager_.get();
    totemEnv.processor = resourceProcessor_.get();
    totemEnv.timers = &host_.frameLoop().timers();
    totemEnv.audio = audioEngine_.get();
    totemEnv.player = player_.get();
    totemEnv.controller = totemController_.get();
    totemEnv.learning = learning_.get();
    totemEnv.backend = [this] { return backendServer(); };
    totemEnv.commonHUD = [this] { return commonHUDController(); };
    totemEnv.finished = [this](const std::optional<RewardData>& reward) {
        if (levelRoad_) levelRoad_->onTotemGameFinished(reward);
    };
    totem_ = std::make_unique<AppTotem>(std::move(totemEnv));
    // The road of a level: the map's marks, the start-level dialog and the rounds the hub makes.
    levelRoad_ = std::make_unique<LevelRoad>(
        *player_, *totemController_, levelRoadWorld_,
        [this](const LevelId& levelId) { return round_->makeRound(levelId); },
        layerManager_.get());
    levelRoad_->listen();
    // The map's totem mark, and the end of a totem round.
    NotificationCenter::addObserver(MainLayerNotifications::TOTEM_ISLAND_CLICKED, *this, "onTotemClicked");
    NotificationCenter::addObserver(totem::TotemGameFacadeNotifications::TOTEM_GAME_FINISHED, *this,
                                    "onTotemGameFinished");
    // The map's alert button opens the oldest alert.
    NotificationCenter::addObserver(MainLayerNotifications::ALERT_CLICKED, *this, "showAlertDialog");
    // The map's download button opens the background download's dialog.
    NotificationCenter::addObserver(MainLayerNotifications::DOWNLOAD_CLICKED, *this, "onDownloadClicked");

    state_ = State::Initialised;
    Analytics::instance().onAppInitialized();
    Log::i("Device: " + DeviceInfoService::instance().deviceModel());
    startLoading();
}

void App::registerPageCallbacks() {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (!page.available()) return;
    std::weak_ptr<bool> alive = alive_;
    // The page covers a game its network paused with a dimmed picture of the
    // screen and a line saying why.
    page.addCallback("pauseOverlay", [this, alive](const runtime::Json&) {
        if (alive.expired()) return runtime::Json();
        return runtime::Json{{"image", Screenshot::jpgString(host_.sharedPainter(), &host_.stage())},
                             {"text", loc("game_paused_by_social_net_message")}};
    });
    page.addCallback("getHelpUrl", [](const runtime::Json&) { return runtime::Json(ZenDeskHelper::generateHelpUrl()); });
    page.addCallback("getReportUrl", [](const runtime::Json&) { return runtime::Json(ZenDeskHelper::generateReportUrl()); });
    // The page asks whether the game is there and answering.
    page.addCallback("check", [](const runtime::Json&) { return runtime::Json(true); });
}

void App::loadDialogArt(const std::vector<std::string>& groups, std::function<void()> ready) {
    std::vector<std::string> missing;
    for (const std::string& name : groups)
        if (resourceManager_ && resourceManager_->hasResourceInfo(name) && !resourceManager_->isResLoaded(name) &&
            std::find(missing.begin(), missing.end(), name) == missing.end())
            missing.push_back(name);
    if (missing.empty()) {
        ready();
        return;
    }
    // The art is fetched (a web page left it out of its package): the loading
    // overlay covers the wait; offline, the resource manager shows the lost
    // connection and goes on once back online.
    Log::app("Dialog art", "waiting for " + missing.front() + (missing.size() > 1 ? " and more" : ""));
    std::weak_ptr<bool> alive = alive_;
    auto endWait = [this, alive, ended = std::make_shared<bool>(false)] {
        if (alive.expired() || std::exchange(*ended, true)) return;
        if (--dialogArtWaits_ == 0 && layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(&dialogArtWaits_);
    };
    ++dialogArtWaits_;
    if (layerManager_) layerManager_->loadingOverlay().addLoadingProcess(&dialogArtWaits_, false);
    auto queue = std::make_shared<ResourcesLoadingQueue>(
        resourceManager_.get(), missing, [endWait, alive, ready = std::move(ready)](const ResourceContent&) {
            endWait();
            if (!alive.expired()) ready();
        });
    queue->startLoading({}, [this, endWait, alive](const OptionalLoadingError& error) {
        endWait();
        if (alive.expired()) return;
        // Not drawn without its art: the failure is said on screen instead.
        Log::e("Dialog art", "a dialog's art did not load" + (error ? " (" + error->message + ")" : std::string()));
        if (layerManager_)
            layerManager_->showDialog(std::make_shared<AlertDialog>(loc("error_title"), loc("connection_error_desc")));
    });
}

bool App::waitingForPageContent() {
    // A web page downloads the packs of the map (and of everything after it) in
    // a second package, once the game's code is in. The loading lists what the
    // install holds, so it begins once that package is in, looked for each
    // frame; Play is offered meanwhile, as with the rest of the loading behind
    // it. An install on a disk has every file at once.
    const auto content = runtime::HostingPage::instance().call("packedContentState");
    if (!content || !content->is_string() || content->get<std::string>() == "installed") return false;
    std::weak_ptr<bool> alive = alive_;
    auto lookAgain = [this, alive] {
        host_.frameLoop().callNextFrame([this, alive] {
            if (!alive.expired()) startLoading();
        });
    };
    static const char* const kPackageFailure = "the page's second package did not download";
    if (content->get<std::string>() == "loading") {
        // The page fetches it again once the network is back: Play comes back with it.
        if (loadingFailure_ == kPackageFailure) {
            loadingFailure_.reset();
            gameStartOffered_ = false;
        }
        if (Config::isStandalone() && !loadingFailure_) offerGameStart();
        lookAgain();
        return true;
    }
    // The page says on screen that the package did not come: the boot screen
    // takes Play back, and a press that waited waits no more. The page tries
    // again when the network comes back, so it is looked at still.
    if (!loadingFailure_) {
        loadingFailure_ = kPackageFailure;
        Log::e("Loading", *loadingFailure_);
        startWaiting_ = false;
        if (layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(this);
        if (loadingLayer_) loadingLayer_->withdrawGameStart();
    }
    if (loadingFailure_ == kPackageFailure) lookAgain();
    return true;
}

void App::startLoading() {
    if (waitingForPageContent()) return;
    ResourceGroupSources sources;
    sources.fontResources = [] { return Config::getFontsResources(); };
    ResourceDataStorage groups(sources);

    std::vector<std::string> preload = knownResources(groups.preloadResources());
    std::vector<std::string> main, atlases;
    // A level's scenery is loaded when its round starts (the round waits for it), not at start-up.
    std::vector<std::string> sceneries = GameBackgroundDataStorage::sceneryResources();
    // So are the totem round's backgrounds.
    for (const std::string& name : totem::TotemGameBackgroundDataStorage::resourcesList()) sceneries.push_back(name);
    // The story comics load when they play.
    for (const std::string& name : NarrativeManager::resources()) sceneries.push_back(name);
    // And the comics' pages, when a comics starts.
    for (const std::string& name : AppComics::pageResources()) sceneries.push_back(name);
    const std::set<std::string> later(sceneries.begin(), sceneries.end());
    // What a web page did not pack is fetched when first needed, not at start.
    auto fetchedWhenNeeded = [this](const std::string& name) {
        return !resourceManager_->contentAddress().empty() && !resourceManager_->isResEmbedded(name);
    };
    for (const ResourceInfo& info : resourceList_) {
        if (std::find(preload.begin(), preload.end(), info.name) == preload.end() && !later.count(info.name) &&
            !fetchedWhenNeeded(info.name)) {
            // The loading overlay's art first: a press of Play while loading shows it.
            if (info.name == kOverlayArt)
                main.insert(main.begin(), info.name);
            else
                main.push_back(info.name);
        }
        for (const std::string& path : info.paths)
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0) {
                atlases.push_back(info.name);
                break;
            }
    }

    using LC = LoadingController;
    auto add = [this](const std::string& name, std::shared_ptr<ILoadableComponent> unit, double weight,
                      const char* priority) {
        loadingPlan_.push_back({name, weight, priority});
        loadingController_->registerLoadableComponent(std::move(unit), weight, {}, priority);
    };
    add("payment service", paymentService_, 1, LC::PRIORITY_HIGH);
    // The social manager connects once the preload queue is in.
    loadingPlan_.push_back({"preload queue", 10, LC::PRIORITY_HIGH});
    loadingController_->registerLoadableComponent(
        std::make_shared<ResourcesLoadingQueue>(resourceManager_.get(), preload), 10,
        [this] {
            if (social()) social()->init();
        },
        LC::PRIORITY_HIGH);
    // Once the social layer has connected (or not), the game-start choice is
    // offered while the rest loads behind it.
    loadingPlan_.push_back({"social manager", 10, LC::PRIORITY_HIGH});
    loadingController_->registerLoadableComponent(social()->loadingUnit(), 10, [this] { offerGameStart(); },
                                                  LC::PRIORITY_HIGH);
    // Once logged in, the post-login queue learns what the player's place needs and starts.
    loadingPlan_.push_back({"backend", 20, LC::PRIORITY_LOW});
    loadingController_->registerLoadableComponent(backend_->makeLoadingComponent(), 20, [this] { startPostLoginQueue(); },
                                                  LC::PRIORITY_LOW);
    // The main layer is built from the map's art once the main resources are
    // loaded and the atlases exist, whichever comes last.
    mainLayerCreator_ = std::make_shared<MainLayerCreatorComponent>();
    auto delayedMainLayer = std::make_shared<DelayedLoadingComponent>(mainLayerCreator_);
    auto waitingForMainLayer = std::make_shared<int>(2);
    auto oneDone = [delayedMainLayer, waitingForMainLayer] {
        if (--*waitingForMainLayer == 0) delayedMainLayer->delayedStart();
    };
    loadingPlan_.push_back({"main resource queue", 50, LC::PRIORITY_LOW});
    loadingController_->registerLoadableComponent(
        std::make_shared<ResourcesLoadingQueue>(resourceManager_.get(), main), 50, oneDone, LC::PRIORITY_LOW);
    // Held back until the login names the player's place: its names are set then.
    postLoginQueue_ = std::make_shared<DelayedLoadingQueue>(resourceManager_.get(), std::vector<std::string>{},
                                                            ResourcesLoadingQueue::LoadingCallback{}, true);
    add("post-login queue", postLoginQueue_, 2, LC::PRIORITY_LOW);
    loadingPlan_.push_back({"atlas creator", 4, LC::PRIORITY_LOW});
    loadingController_->registerLoadableComponent(
        std::make_shared<AtlasCreatorComponent>(&providers_->textureAtlas, atlases), 4, oneDone, LC::PRIORITY_LOW);
    loadingPlan_.push_back({"main-layer creator", 10, LC::PRIORITY_LOW});
    loadingController_->registerLoadableComponent(delayedMainLayer, 10, [this] { onMainLayerCreated(); },
                                                  LC::PRIORITY_LOW);
    auto& lc = *loadingController_;
    lc.setLoadingCompleteCallback([this] { loadingCompleteHandler(); });
    lc.setLoadingErrorCallback([this](const OptionalLoadingError& error) { loadingErrorHandler(error); });
    state_ = State::Loading;
    // Start-up reads packed files and converts on workers: more of them at
    // once keeps the workers busy; the map's showing brings back the usual few.
    resourceManager_->maxLoadersAmount = kStartupLoaders;
    if (startupPump_) startupPump_->setOn(true);
    Log::app("Loading", "start-up loading begins");
    // Told before the units start, so a loading that ends at once still ends its reports.
    RemoteLogsTracker::startLoading(&lc);
    lc.startLoading();
    // Without a social layer the choice is Play alone, known before any unit
    // is in: the boot screen offers it at once, and the loading goes on behind it.
    if (Config::isStandalone() && !loadingFailure_) offerGameStart();
    // Play was pressed while a page's second package came: the loading covers the wait from now.
    if (startWaiting_) coverStartWait();
}

bool App::atRest() const {
    return (state_ == State::Loaded || state_ == State::Started) && !startWaiting_ && resourceManager_ &&
           resourceManager_->idle();
}

void App::loadingCompleteHandler() {
    milestone("loaded");
    state_ = State::Loaded;
    RemoteLogsTracker::startTrackingFPS();
    RemoteLogsTracker::finishLoading();
    ResourceSoundFabric fabric(*resourceManager_, *audioOutput_);
    audioEngine_->loadSounds(AppSounds::LIST(), fabric);
    // A sound not loaded at start (a web page fetches its music when first played).
    audioEngine_->setSoundFetcher([this](const std::string& name, AudioEngine::SoundReady ready) {
        if (!resourceManager_->hasResourceInfo(name)) return ready(nullptr);
        resourceManager_->load(name, [this, name, ready] {
            ResourceSoundFabric fabric(*resourceManager_, *audioOutput_);
            ready(fabric.createSound(name));
        });
    });
    hooks_.install(
        "button sounds",
        [this] {
            ButtonUtils::setClickSoundFunction([this] { audioEngine_->playSFXFromPool(AppSounds::BUTTON_CLICK); });
            ButtonUtils::setGuidSoundFunction([this] { audioEngine_->playSFXFromPool(AppSounds::BUTTON_GUIDE); });
        },
        [] {
            ButtonUtils::setClickSoundFunction(nullptr);
            ButtonUtils::setGuidSoundFunction(nullptr);
        });
    audioEngine_->setSavedStates();
    // The map's layer has the map theme, a card round's layer the round's
    // themes; the totem round, the comics and the loading screen keep what plays.
    bgSound_ = std::make_unique<BgSoundController>(
        *audioEngine_,
        [](const std::shared_ptr<ILayer>& layer) {
            if (std::dynamic_pointer_cast<MainLayer>(layer)) return BgSoundController::LayerKind::Map;
            if (std::dynamic_pointer_cast<GameLayer>(layer)) return BgSoundController::LayerKind::Game;
            return BgSoundController::LayerKind::Other;
        },
        random_);
    bgSound_->start();
    startWhenReady();
}

void App::offerGameStart() {
    if (gameStartOffered_ || !loadingLayer_) return;
    gameStartOffered_ = true;
    loadingLayer_->showGameStartDialog([this] { onGameStartChosen(); });
}

void App::onGameStartChosen() {
    if (startWaiting_) return;
    startWaiting_ = true;
    if (state_ == State::Loaded && mainLayer_) {
        startWhenReady();
        return;
    }
    // Chosen before the loading is done: the loading overlay covers the wait.
    // Its spinner's art is loaded first (at the head of the main queue, so
    // usually in already), so that the overlay looks as it always does.
    Log::app("Startup", "the player pressed Play before the loading is done; the game starts when it is");
    if (state_ == State::Loading) {
        coverStartWait();
        return;
    }
    // A page's second package is still coming, and with it the spinner's art:
    // the overlay covers the wait without it until the loading begins.
    if (layerManager_) layerManager_->loadingOverlay().addLoadingProcess(this);
}

void App::coverStartWait() {
    auto overlay = [this] {
        if (startWaiting_ && layerManager_ && state_ != State::Started)
            layerManager_->loadingOverlay().addLoadingProcess(this);
    };
    if (resourceManager_ && resourceManager_->hasResourceInfo(kOverlayArt))
        resourceManager_->load(kOverlayArt, overlay);
    else
        overlay();
}

void App::startWhenReady() {
    // The main layer is made by the last unit, whose own callback runs after
    // the loading-complete one: whichever of the two comes last starts the game.
    if (!startWaiting_ || state_ != State::Loaded || !mainLayer_) return;
    startWaiting_ = false;
    if (layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(this);
    if (progressRecovery_)
        progressRecovery_->startOrAsk();
    else
        startup();
}

void App::loadingErrorHandler(const OptionalLoadingError& error) {
    if (startupPump_) startupPump_->setOn(false);
    // A press of Play that waits for the loading waits no more: the reload dialog shows instead.
    startWaiting_ = false;
    if (layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(this);
    loadingFailure_ = error ? error->message : std::string("a loading component failed");
    Log::e("Loading", loc("loading_error_desc") + (error ? " " + error->message : std::string()));
    RemoteLogsTracker::errorLoading(error);
    if (error && error->localFile && onInstallDamaged_) {
        auto report = onInstallDamaged_;
        report("a file of the install is missing or cannot be read (" + error->message + ")");
        return;
    }
    showReloadDialog(loc("loading_error_desc"));
}

void App::showReloadDialog(const std::string& description) {
    layerManager_->stopAllAndShowDialog(std::make_shared<ReloadDialog>(description));
}

void App::showSaveFailedDialog(const std::string& error) {
    Log::e("Save", "a save did not reach the disk: " + error);
    saveFailureUnseen_ = true;
    showUnseenSaveFailure();
}

void App::showUnseenSaveFailure() {
    // A layer shown after the alert (the round that was loading) closes it
    // unanswered: it comes back over the new layer until the player answers.
    if (!saveFailureUnseen_ || !layerManager_) return;
    if (auto shown = saveFailedDialog_.lock(); shown && layerManager_->isDialogOpenOrQueued(shown.get())) return;
    auto dialog = std::make_shared<AlertDialog>(loc("error_title"), loc("save_error_desc"),
                                                [this] { saveFailureUnseen_ = false; });
    saveFailedDialog_ = dialog;
    layerManager_->showDialog(dialog, true);
}

void App::reloadInProcess() {
    if (!layerManager_ || !loadingLayer_) return;
    Log::app("Loading", "the start-up loading runs again");
    loadingFailure_.reset();
    startWaiting_ = false;
    // The game-start choice is offered again as the loading begins again.
    gameStartOffered_ = false;
    loadingLayer_->hideGameStartDialog();
    layerManager_->resumeAfterStop();
    if (layerManager_->currentLayer() != loadingLayer_) layerManager_->showLayer(loadingLayer_);
    loadingPlan_.clear();
    loadingController_ = std::make_unique<LoadingController>(loadingLayer_);
    startLoading();
}

void App::showStartLevel(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId, bool expert) {
    player_->setSelectedLevelId(levelId);
    startLevelDialog_->setLevel(preview, stars, levelId);
    layerManager_->showDialog(startLevelDialog_->getDialog(), false, expert);
}

bool App::LevelRoadWorld::isStartLevelDialogCurrent() const {
    const auto& dialog = app_.startLevelDialog_ ? app_.startLevelDialog_->dialog() : nullptr;
    return dialog && app_.layerManager_ && app_.layerManager_->currentDialog() == dialog;
}

void App::runStartupDialogs(std::function<void()> onComplete) {
    // A new queue each run; it keeps itself alive while it waits for dialogs to close.
    auto queue = std::make_shared<StartupDialogsController>(*layerManager_, 3, &random_);
    for (const auto& source : startupSources_)
        if (source) queue->addProvider(source);
    queue->addRandomProvider(randomStartupSources_);
    queue->onCompleteHandler = std::move(onComplete);
    queue->show();
}

void App::showAlertDialog() {
    if (IAlert* alert = alerts_.getAlertFirst()) layerManager_->showDialog(alert->getDialog());
}

void App::startup() {
    if (loadingLayer_) loadingLayer_->hideGameStartDialog();
    state_ = State::Started;
    // Purchases paid before the last run ended are checked from here on.
    if (paymentService_ && !paymentService_->started()) paymentService_->start();
    if (!mainLayer_) {
        Log::app("Startup", "the player pressed Play; the island map was not built");
        return;
    }
    if (learningController()) learningController()->sessionStarted();
    // A first session goes to level 1-1 at once; the map lies under the round and comes when it is won.
    if (learningController() && !learningController()->isFirstLevelPassed()) {
        showMainLayer(false);
        comics_->startIntroOrFirstLevel();
        return;
    }
    showMainLayer(true);
    // Far into the islands with the download unfinished, its dialog comes too
    // (the controller shows one dialog at a time, so never twice with the start-up queue's).
    if (player_ && player_->progress().currentLevel().island() > 3 && bgLoading_.status() != BGLoadingStatus::COMPLETE)
        bgLoadingDialog_->showDialog();
}

void App::createPaymentService() {
    // The simulated store with the local server (the shipped desktop and web
    // builds); no store otherwise, since the native billing adapter does not
    // exist on these platforms: the service's init then fails and the shop's
    // request shows the init error alert.
    if (Config::usesSimulatedStore()) {
        storeSave_ = std::make_unique<SharedObjectSaveManager>();
        store_ = std::make_unique<IAPNullable>(host_.frameLoop().timers(), storeSave_.get());
        MobileIAPManager::Options options;
        if (!Config::googlePlayKey().empty()) options.storeKey = Config::googlePlayKey();
        iapManager_ = std::make_unique<MobileIAPManager>(*store_, host_.frameLoop().timers(), options);
    } else {
        Log::w("PaymentService", "no store on this build: store type \"" + Config::storeType() + "\" with " +
                                     (CommonConfig::isLocalServer() ? "the local server" : "a remote server"));
    }
    PaymentService::Services s;
    s.market = [this] { return backendServer() ? backendServer()->getProxyByClass<BackendMarketProxy>() : nullptr; };
    s.network = networkManager_.get();
    if (iapManager_) {
        MobileIAPManager* manager = iapManager_.get();
        s.makePlatform = [this, manager](std::function<void(bool)> init) -> std::unique_ptr<IPaymentPlatform> {
            // In a network's page the network's payment window takes the
            // money; the local server checks it as it checks the store's
            // receipts (the network's own notice to a server has no stand-in).
            if (SocialManager* web = social() ? social()->webManager() : nullptr) {
                manager->init(std::move(init));
                return std::make_unique<SocialPaymentPlatform>(
                    [web](const Product& product, std::function<void(bool)> done) {
                        web->showPaymentFromSource(product, std::move(done));
                    },
                    true, storeSave_.get());
            }
            return std::make_unique<MobilePaymentPlatform>(*manager, std::move(init));
        };
    }
    s.alert = [this](const std::string& title, const std::string& text) {
        if (layerManager_) layerManager_->showDialog(std::make_shared<AlertDialog>(loc(title), loc(text)), true);
    };
    s.timers = &host_.frameLoop().timers();
    // A move of the pointer (hovering or dragging) or a press anywhere on the stage.
    s.watchPointer = [this](std::function<void()> onActivity) -> std::shared_ptr<void> {
        display::Stage* stage = layerManager_ ? layerManager_->stage() : nullptr;
        if (!stage) return nullptr;
        const runtime::ListenerId id =
            stage->addEventListener(display::TouchEvent::TOUCH, [onActivity](runtime::Event& event) {
                auto* touches = dynamic_cast<display::TouchEvent*>(&event);
                if (!touches) return;
                for (const auto& touch : touches->touches()) {
                    const auto phase = touch->phase();
                    if (phase == display::TouchPhase::Hover || phase == display::TouchPhase::Moved ||
                        phase == display::TouchPhase::Began) {
                        onActivity();
                        return;
                    }
                }
            });
        std::weak_ptr<display::DisplayObject> weakStage = stage->weak_from_this();
        return std::shared_ptr<void>(nullptr, [weakStage, id](void*) {
            if (auto alive = weakStage.lock()) alive->removeEventListener(id);
        });
    };
    TransactionsTracker::Screen screen;
    screen.layerName = [this] {
        auto layer = layerManager_ ? layerManager_->currentLayer() : nullptr;
        return layer ? getShortClassName(*layer) : std::string();
    };
    screen.dialogName = [this] {
        auto dialog = layerManager_ ? layerManager_->currentDialog() : nullptr;
        return AnalyticsDialogsObserver::dialogName(dialog.get());
    };
    screen.inRoundOrStartLevel = [this] {
        if (!layerManager_) return false;
        auto layer = layerManager_->currentLayer();
        auto dialog = layerManager_->currentDialog();
        return (layer && dynamic_cast<const GameLayer*>(layer.get())) ||
               AnalyticsDialogsObserver::dialogName(dialog.get()).rfind("StartLevelDialog", 0) == 0;
    };
    screen.selectedLevel = [this]() -> std::optional<LevelId> {
        if (!player_ || player_->selectedLevelId().island() == 0) return std::nullopt;
        return player_->selectedLevelId();
    };
    if (!storeSave_) storeSave_ = std::make_unique<SharedObjectSaveManager>();
    s.tracker = std::make_unique<TransactionsTracker>(Analytics::instance(), &Analytics::instance().dialogsTracker(),
                                                      s.market, *storeSave_, host_.frameLoop().clock(),
                                                      std::move(screen));
    paymentService_ = std::make_shared<PaymentService>(std::move(s));
}

void App::installMapServices() {
    mapServices_.progress = &player_->progress();
    // A build with a social network shows the map's login button, which invites once logged in.
    mapServices_.socialEnabled = !Config::isStandalone();
    mapServices_.socialConnected = [this] { return social() && social()->isConnected(); };
    createPhotoLoader();
    if (freeCoins_) {
        FreePackController* pack = freeCoins_->freePackController().get();
        mapServices_.freeCoinsAvailable = [pack] { return pack->isAvailable(); };
        mapServices_.freeCoinsChanges = pack;
    }
    mapServices_.totemLevel = [this] { return totemController_->levelId(); };
    mapServices_.minTotemAvailableLevel = [] { return uint32_t(std::max(0, TotemController::minTotemAvailableLevel())); };
    mapServices_.playSound = [this](const std::string& name) {
        if (audioEngine_) audioEngine_->playSFXFromPool(name);
    };
    mapServices_.loadResource = [this](const std::string& name, std::function<void()> done) {
        if (resourceManager_ && resourceManager_->hasResourceInfo(name))
            resourceManager_->load(name, std::move(done));
        else if (done)
            done();
    };
    mapServices_.createAtlas = [this](const std::string& name, std::function<void()> done) {
        providers_->textureAtlas.createAtlas(name, std::move(done));
    };
    mapServices_.islandPreview = &providers_->islandPreview;
    MapServices::install(&mapServices_);
}

void App::onMainLayerCreated() {
    mainLayer_ = mainLayerCreator_ ? mainLayerCreator_->mainLayer() : nullptr;
    if (!mainLayer_) return;
    Log::app("Loading", "the island map is built");
    // The common HUD of the game type is made now and sits on the map from now on.
    createCommonHUD();
    if (ICommonHUD* hud = CommonHUD::instance()) hud->moveViewOn(CommonHUDHost(mainLayer_.get()));
    // The layer was built (and read the progress) when its unit started; a login answered
    // since then found no map to show its progress on: it is shown now.
    if (BackendServer* server = backendServer(); server && server->loggedIn()) showProgressOnMap();
    startWhenReady();
}

void App::showMainLayer(bool withStartUpDialogs) {
    if (!mainLayer_ || !layerManager_) return;
    if (layerManager_->currentLayer() != mainLayer_) layerManager_->showLayer(mainLayer_);
    mainLayer_->setInboxAmount(inbox_ ? inbox_->controller()->amount() : 0);
    mainLayer_->setAlertAmount(uint32_t(alerts_.amount()));
    if (withStartUpDialogs) {
        // The map's totem step waits for the start-up dialogs.
        std::weak_ptr<MainLayer> map = mainLayer_;
        runStartupDialogs([map] {
            if (auto layer = map.lock()) layer->showTotem();
        });
    } else {
        mainLayer_->showTotem();
    }
    if (!mapShownLogged_) {
        mapShownLogged_ = true;
        if (startupPump_) startupPump_->setOn(false);
        if (resourceManager_) resourceManager_->maxLoadersAmount = kLoaders;
        milestone("map shown");
        // A saved game damaged beyond repair (and its last good copy with it)
        // began afresh: the player hears why the progress is gone.
        if (layerManager_ && runtime::SharedObject::getLocal(SharedObjectSaveManager::STORE_NAME)->startedAfresh())
            layerManager_->showDialog(std::make_shared<AlertDialog>(loc("error_title"), loc("save_started_afresh")), true);
    }
}

void App::LevelRoadWorld::mainLayerInputEnabled(bool enabled) {
    if (app_.mainLayer_) app_.mainLayer_->setInteractionEnabled(enabled);
}

std::optional<uint32_t> App::LevelRoadWorld::mainLayerShownIsland() const {
    if (!app_.mainLayer_) return std::nullopt;
    return app_.mainLayer_->shownIsland();
}

void App::LevelRoadWorld::mainLayerShowIsland(uint32_t island, Done done) {
    if (!app_.mainLayer_) return StandInLevelRoadWorld::mainLayerShowIsland(island, std::move(done));
    app_.mainLayer_->showIsland(island, std::move(done));
}

void App::LevelRoadWorld::mainLayerShowPassedLevelStars(const LevelId& levelId, const LevelStars& stars, Done done) {
    if (!app_.mainLayer_) return StandInLevelRoadWorld::mainLayerShowPassedLevelStars(levelId, stars, std::move(done));
    app_.mainLayer_->showPassedLevelStars(levelId, stars, std::move(done));
}

void App::LevelRoadWorld::mainLayerShowLastLevelPassed(Done done) {
    if (!app_.mainLayer_) return StandInLevelRoadWorld::mainLayerShowLastLevelPassed(std::move(done));
    app_.mainLayer_->lastLevelPassed(std::move(done));
}

void App::LevelRoadWorld::mainLayerUnlockLevel(const LevelId& levelId, Done done) {
    if (!app_.mainLayer_) return StandInLevelRoadWorld::mainLayerUnlockLevel(levelId, std::move(done));
    app_.mainLayer_->unlockLevel(levelId, std::move(done));
}

void App::LevelRoadWorld::mainLayerStartTotemAnimation(const LevelId& levelId, Done done) {
    if (app_.mainLayer_) app_.mainLayer_->showAnimationStartMiniGame(levelId);
    if (done) done();
}

void App::LevelRoadWorld::mainLayerHideTotem() {
    if (app_.mainLayer_) app_.mainLayer_->hideTotem();
}

void App::createCommonHUD() {
    if (!commonHUD_ || commonHUDController()) return;
    CommonHUDEnv env;
    env.clock = &host_.frameLoop().clock();
    env.timers = &host_.frameLoop().timers();
    env.audio = audioEngine_.get();
    env.debug = CommonConfig::isDebug();
    env.isMainLayerCurrent = [this] { return mainLayer_ && layerManager_->currentLayer() == mainLayer_; };
    env.showSettingsDialog = [this] { systemDialogs_->showSettingsDialog(); };
    env.currentLayer = [this] { return CommonHUDHost(layerManager_->currentLayer()); };
    env.maxLives = [] { return Constants::MAX_LIVES_COUNT(); };
    // The free-coins buttons hide on the level's layer.
    env.hidesFreeCoins = [](const CommonHUDHost& host) { return dynamic_cast<const GameLayer*>(host.layer) != nullptr; };
    env.bonusCoins = freeCoins_.get();
    commonHUD_->create(Config::isCoinsGame(), *player_, std::move(env));
}

void App::LevelRoadWorld::commonHUDVisible(bool visible) {
    if (auto* hud = app_.commonHUDController()) hud->setVisible(visible);
}

void App::LevelRoadWorld::commonHUDUnattachView() {
    if (auto* hud = app_.commonHUDController()) hud->unattachView();
}

void App::LevelRoadWorld::commonHUDShowPlayerCoins() {
    if (app_.commonHUD_) app_.commonHUD_->showPlayerCoins();
}

void App::LevelRoadWorld::commonHUDMoveViewOn(const ILayer* layer) {
    if (auto* hud = app_.commonHUDController()) hud->moveViewOn(CommonHUDHost(layer));
}

// The round is over and the map is back: its scenery leaves memory, and the
// next round that needs it loads it again.
void App::LevelRoadWorld::destroyLevelBackgroundData() { GameBackgroundDataStorage::destroyBgDataProvider(); }

void App::LevelRoadWorld::storyLevelPassed(const LevelId& levelId, Done done) {
    if (!app_.story_) return StandInLevelRoadWorld::storyLevelPassed(levelId, std::move(done));
    app_.story_->levelPassed(levelId, std::move(done));
}

bool App::LevelRoadWorld::isTutorialPassed() const { return !app_.learning_ || app_.learning_->isTutorialPassed(); }

bool App::LevelRoadWorld::isFirstLevelPassed() const { return !app_.learning_ || app_.learning_->isFirstLevelPassed(); }

void App::LevelRoadWorld::showTotemDialog() { app_.totem_->showTotemDialog(); }

void App::LevelRoadWorld::loadTotemBackground(const LevelId& totemLevel) { app_.totem_->loadBackground(totemLevel); }

std::shared_ptr<ITotemRound> App::LevelRoadWorld::createTotemGameFacade() { return app_.totem_->makeRound(); }

void App::LevelRoadWorld::showInfiniteLivesDialog(uint32_t hours) { app_.totem_->showInfiniteLivesDialog(hours); }

std::shared_ptr<ILevelRound> App::LevelRoadWorld::createTutorialGameFacade(const LevelId& levelId) {
    return app_.round_->makeRound(levelId);
}

void App::LevelRoadWorld::rateUsTrigger(Done done) { app_.systemDialogs_->rateUs().trigger(std::move(done)); }

void App::LevelRoadWorld::luckyCardCheckActivation(Done done) {
    if (!app_.shop_) return StandInLevelRoadWorld::luckyCardCheckActivation(std::move(done));
    app_.shop_->luckyCards().activateIfNeeded(std::move(done));
}

bool App::LevelRoadWorld::isSaleRunning() const { return app_.shop_ && app_.shop_->sale() && app_.shop_->sale()->isActive(); }

void App::LevelRoadWorld::saleLevelPassed(const LevelId& levelId, Done done) {
    if (!app_.shop_ || !app_.shop_->sale()) return StandInLevelRoadWorld::saleLevelPassed(levelId, std::move(done));
    app_.shop_->sale()->onLevelPassed(levelId, std::move(done));
}

void App::LevelRoadWorld::showMoreCoinsControllerDialog() {
    if (app_.shop_) app_.shop_->showMoreCoinsDialog();
}

void App::LevelRoadWorld::openCoinShop() {
    if (app_.shop_) app_.shop_->openCoinShop("");
}

void App::LevelRoadWorld::showMoreLivesDialog(bool overStartLevelDialog) {
    if (app_.shop_) app_.shop_->showMoreLivesDialog(overStartLevelDialog);
}

void App::LevelRoadWorld::showBgLoadingDialog() { app_.bgLoadingDialog_->showDialog(); }

void App::LevelRoadWorld::showBgLoadingDialogFirstTime(Done done) {
    app_.bgLoadingDialog_->showDialogFirstTime(std::move(done));
}

// The level road's expert steps -------------------------------------------------------

void App::LevelRoadWorld::showExpertLevelsDialog(bool openPacks, Done callback) {
    if (!app_.expertLevels_) {
        if (callback) callback();
        return;
    }
    app_.expertLevels_->controller().showDialog(openPacks, std::move(callback));
}

void App::LevelRoadWorld::showExpertProgressText() {
    // The map has no expert-levels button to carry the progress: nothing shows it.
}

bool App::LevelRoadWorld::isExpertLevelNewlyUnlocked(const LevelId& levelId) const {
    return app_.expertLevels_ && app_.expertLevels_->controller().checkUnlocked(levelId);
}

void App::LevelRoadWorld::showExpertLevelsUnlockedDialog() {
    if (app_.expertLevels_) app_.expertLevels_->controller().showUnlockedDialog();
}

void App::LevelRoadWorld::showExpertLevelsOffer(const LevelId& levelId) {
    if (app_.expertLevels_) app_.expertLevels_->controller().showOffer(levelId);
}

// --- the server ------------------------------------------------------------------

BackendServer& App::backend() {
    if (!backendServer()) throw std::logic_error("AppController is not initialized");
    return *backendServer();
}

BackendServer* App::backendServer() const { return backend_ ? backend_->server() : nullptr; }

MobileBackendConnection* App::mobileConnection() const { return backend_ ? backend_->mobileConnection() : nullptr; }

void App::createBackend() {
    AppBackend::Env env;
    env.timers = &host_.frameLoop().timers();
    env.clock = &host_.frameLoop().clock();
    env.delayedCall = delayedCall_.get();
    env.network = networkManager_.get();
    env.layers = layerManager_.get();
    env.player = [this] { return player_.get(); };
    env.resources = [this] { return resourceManager_.get(); };
    env.learning = [this] { return learningController(); };
    env.freeCoins = [this] { return freeCoins_.get(); };
    env.showReloadDialog = [this](const std::string& text) { showReloadDialog(text); };
    env.connected = [this](const runtime::Json& data) { onConnectedToBackend(data); };
    backend_ = std::make_unique<AppBackend>(std::move(env));
}

std::vector<std::string> App::postLoginResources() const {
    std::vector<std::string> names;
    auto want = [&](const std::string& name) {
        if (name.empty() || !resourceManager_ || !resourceManager_->hasResourceInfo(name) ||
            resourceManager_->isResLoaded(name) || std::find(names.begin(), names.end(), name) != names.end())
            return;
        names.push_back(name);
    };
    const LevelId current = player_ ? player_->progress().currentLevel() : LevelId(1, 1);
    // The current island's art and the intro comics when the first start shows
    // them. A level's scenery is left to its round, which loads it and lets it
    // go when the map is back: start-up keeps it out of memory.
    want(MapIslandViewDataContainer::resForIsland(current.island()));
    if (Constants::IS_INTRO_REQUIRED())
        for (const std::string& page : IntroLayer::resources()) want(page);
    return names;
}

void App::startPostLoginQueue() {
    if (!postLoginQueue_) return;
    const std::vector<std::string> names = postLoginResources();
    Log::app("Loading", "post-login queue: " + std::to_string(names.size()) + " resources");
    postLoginQueue_->setResources(names);
    postLoginQueue_->delayedStart();
}

void App::onConnectedToBackend(const runtime::Json& data) {
    updateUserProgress(data);
    // The bonuses a recovered state comes without, and the recovery point.
    if (progressRecovery_) progressRecovery_->onLogin(data);
    if (freeCoins_ && backendServer()) freeCoins_->onConnectedToBackend(data, *backendServer());
    // The server says a newer version exists: the map's alert button offers the update.
    alerts_.onLogin(data);
    if (mainLayer_) mainLayer_->setAlertAmount(uint32_t(alerts_.amount()));
    std::string userId = player_ ? player_->userId() : std::string();
    if (userId.empty()) userId = "none";
    // A milestone of the start-up (never with the session key).
    const std::string line = "logged in: user " + userId + ", " + std::to_string(IslandsStorage::ISLANDS().size()) +
                             " islands, " + std::to_string(player_ ? player_->coinsCount() : 0) + " coins, " +
                             std::to_string(player_ ? player_->lives().count() : 0) + " lives";
    milestone(line);
}

void App::updateUserProgress(const runtime::Json& data) {
    // In the fixed order: constants, client values, prices, bonuses, islands,
    // progress and expert progress, rewards and requests, sale, lucky card,
    // market, ads, lives announcement, totem, the analytics hub and the
    // payment log, with the tutorial's bookkeeping after the progress: the
    // rewards service takes the mail, then the lives announcement, the inbox,
    // the shop (sale, lucky card, market) and the free coins (ads, free pack)
    // read their parts.
    if (backend_) backend_->applyStorages(data);
    const auto member = &AppBackend::member;
    if (player_) {
        player_->updateProgress(member(data, "progress"));
        if (!member(data, "expertProgress").is_null()) player_->updateExpertProgress(member(data, "expertProgress"));
        // The tutorial's passed levels follow the progress; its lesson flags are client values.
        if (learningController()) learningController()->fetch(player_->progress());
        // The count of passed expert levels, used until the expert progress is fetched.
        if (const auto passed = serverCount(member(data, "lastExpertLevel"), 4294967295u, "lastExpertLevel"))
            player_->setPassedExpertLevelsCount(uint32_t(*passed));
    }
    if (loginRecord_) {
        LoginRecord& s = *loginRecord_;
        s.rewards.update(member(data, "requestsToUser"), member(data, "requestsFromUser"), member(data, "rewards"));
    }
    if (livesAnnouncement_) livesAnnouncement_->controller()->update();
    if (inbox_) inbox_->controller()->update();
    if (shop_) shop_->onConnectedToBackend(data);
    if (freeCoins_) freeCoins_->onBackendLogin();
    if (totemController_ && !member(data, "totem").is_null()) totemController_->update(member(data, "totem"));
    Analytics::instance().onConnectedToBackend(player_ ? player_->userId() : std::string());
    if (paymentLog_) paymentLog_->applyLogin(data);
    showProgressOnMap();
}

void App::showProgressOnMap() {
    // The map may be built before the login's answer comes (in the browser the
    // answer waits for its save to reach IndexedDB): it takes the answer's
    // progress then, and until the player has seen it opens on the current island.
    if (!mainLayer_ || !player_) return;
    mainLayer_->updateProgress();
    const uint32_t island = player_->progress().currentLevel().island();
    const bool seen = layerManager_ && layerManager_->currentLayer() == std::static_pointer_cast<ILayer>(mainLayer_);
    if (!seen && island != mainLayer_->shownIsland() &&
        (island <= MapController::PRELOADED_ISLANDS || MapServices::instance().bgLoadingComplete()))
        mainLayer_->showIsland(island, {});
}

void App::onFrame() {
    // Per frame, in order: the frame scheduler, the vector-clip rasterizer and
    // the remote-log tracker.
    globalTimer_->update();
    AnimationRasterizator::onEnterFrame();
    RemoteLogsTracker::onEnterFrame();
}


void App::createSocial() {
    AppSocialHub::Env env;
    env.player = player_.get();
    env.layers = layerManager_.get();
    env.timers = &host_.frameLoop().timers();
    env.clock = &host_.frameLoop().clock();
    env.network = networkManager_.get();
    env.hooks = &hooks_;
    env.launchParameters = launchParameters_;
    env.backend = [this] { return backendServer(); };
    env.progressRecovery = [this] { return progressRecovery(); };
    env.rewards = [this]() -> IRewardsService* { return loginRecord_ ? &loginRecord_->rewards : nullptr; };
    env.refreshInbox = [this] {
        if (inbox_) inbox_->refresh();
    };
    env.started = [this] { return state_ == State::Started; };
    socialHub_ = std::make_unique<AppSocialHub>(std::move(env));
}

void App::createPhotoLoader() {
    if (photoLoader_) return;
    photoLoader_ = std::make_unique<ImageLoader>(runtime::HttpClient::shared(), CommonConfig::isForOK(),
                                                 runtime::Files::installFolder() / Config::getEmbeddedDirectory());
    ImageLoader* loader = photoLoader_.get();
    // The selectors' photo rows load through the same bounded loader.
    ui::ImageLoader::loader = [loader](const std::string& source, ui::ImageLoader::Done done) {
        loader->loadImage(source, [done](const ImageLoader::Bitmap& bitmap) {
            if (!bitmap || bitmap == ImageLoader::emptyBitmapData()) return done(nullptr);
            done(display::Texture::fromBitmap(*bitmap));
        });
    };
    hooks_.install(
        "the photo rows' loader", [] {}, [] { ui::ImageLoader::loader = nullptr; });
    mapServices_.imageLoader = loader;
    mapServices_.photoURL = [this] {
        // The player keeps the picture's address as "photo".
        const runtime::Json& url = player_ ? player_->socialField("photo") : runtime::Json();
        return url.is_string() ? url.get<std::string>() : std::string();
    };
    mapServices_.friendPhotoURL = [this](const std::string& friendId) {
        const auto record = player_ ? player_->getFriend(friendId) : std::nullopt;
        const bool has = record && record->is_object() && record->contains(UIF::photoURL) && (*record)[UIF::photoURL].is_string();
        return has ? (*record)[UIF::photoURL].get<std::string>() : std::string();
    };
}

void App::installInbox() {
    AppInbox::Env env;
    env.layers = layerManager_.get();
    env.player = player_.get();
    env.network = networkManager_.get();
    env.backend = [this] { return backendServer(); };
    env.social = [this] { return social(); };
    env.mainLayer = [this] { return mainLayer_.get(); };
    env.coinsGame = Config::isCoinsGame();
    env.facebook = CommonConfig::isForFB();
    inbox_ = std::make_unique<AppInbox>(loginRecord_->rewards, std::move(env));
    // The inbox comes second in the start-up run, after the lives announcement.
    startupSources_.insert(startupSources_.begin(), inbox_->controller());
}

}  // namespace game
