#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ProcessHooks.h"
#include "app/StandInLevelRoadWorld.h"
#include "core/loading/LoadingError.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/alert/IAlert.h"
#include "dialogs/check_connection/ConnectionAbortedDialogController.h"
#include "dialogs/startup/StartupDialogsController.h"
#include "dialogs/viral/ViralDialogController.h"
#include "map/MapServices.h"
#include "native/ExpansionFileService.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Json.h"
#include "runtime/Random.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/resources/ResourceInfo.h"

namespace display {
class DisplayHost;
class DisplayObjectContainer;
}  // namespace display
namespace vector {
class Sprite;
class VectorLayer;
}  // namespace vector
namespace runtime {
class AudioOutput;
class DesktopNetworkInfo;
class FramePump;
class WorkerPool;
}  // namespace runtime
namespace tween {
class TweenManager;
}

namespace game {

namespace totem {
struct RewardData;
}
struct LoginRecord;
class AlertDialog;
class AnalyticsDialogsObserver;
class AppBackend;
class AppComics;
class AppExpertLevels;
class AppFreeCoins;
class AppInbox;
class AppLearning;
class AppLivesAnnouncement;
class AppPaymentLog;
class AppProgressRecovery;
class AppRound;
class AppShop;
class AppSocial;
class AppSocialHub;
class AppStory;
class AppTotem;
class AudioEngine;
class BackendServer;
class BGLoadingDialogController;
class BgSoundController;
class CommonHUDController;
class CommonHUDHub;
class DelayedCall;
class DelayedLoadingQueue;
class DisplayParticleProvider;
class ExpansionFilesController;
class GlobalTimer;
class IIAP;
class ILayer;
class ILoadableComponent;
class ImageLoader;
class INetworkManager;
class IntroLayer;
class LayerManager;
class LearningController;
class LevelRoad;
class LivesAnnouncementController;
class LoadingController;
class LoadingProgressDialog;
class LocalizationService;
class MainLayer;
class MainLayerCreatorComponent;
class MaskController;
class MobileBackendConnection;
class MobileIAPManager;
class NarrativeManager;
class NetworkManager;
class PaymentService;
class Player;
class ProgressRecoveryController;
struct Providers;
class RemoteLogsShell;
class ResourceManager;
class ResourceProcessor;
class ResourcesLoadingQueue;
class RoundLayerManager;
class RoundStartLevelDialog;
class SharedObjectSaveManager;
class StandInService;
class StarlingLoadingLayer;
class StartLevelDialogController;
class SWFStorage;
class SystemDialogsHub;
class TotemController;

// The application hub: owns every long-lived service and controller, runs the
// start-up loading; the document class that makes it, and through it the
// tests, reach its services through this object. One per run.
class App : public NotificationObserver {
public:
    enum class State { Constructed, Prepared, Initialised, Loading, Loaded, Started };

    // The launch parameters of the stage (what the document class was given).
    using LaunchParameters = std::map<std::string, std::string>;

    App(display::DisplayHost& host, LaunchParameters launchParameters = {});
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The services, made with the hub; each fails with "AppController is not initialized" while it is not there.
    LayerManager& layerManager();
    ResourceManager& resourceManager();
    AudioEngine& audioEngine();
    GlobalTimer& globalTimer();
    Providers& providers();
    DelayedCall& delayedCall();
    // The game server's facade, over the offline-first connection.
    BackendServer& backend();
    // The offline-first connection under the facade (its emulator's mirror); none when it could not be made.
    MobileBackendConnection* mobileConnection() const;

    State state() const { return state_; }
    // The start-up loading has ended and nothing is being loaded: the page's
    // frame loop may slow down while the player leaves it alone.
    bool atRest() const;
    // Why the start-up loading failed, once it has; empty until then.
    const std::optional<std::string>& loadingFailure() const { return loadingFailure_; }
    // Why the boot screen's packed art could not be used (a damaged install):
    // the game cannot show its start and says so without that art.
    const std::optional<std::string>& bootArtFailure() const { return bootArtFailure_; }
    // Called once when the start-up loading finds a file of the install missing
    // or unreadable (a damaged install, which no reload mends), with what it
    // found; the reload dialog then does not show. Without it, the reload
    // dialog shows as for any failed loading.
    void setOnInstallDamaged(std::function<void(const std::string& why)> handler) {
        onInstallDamaged_ = std::move(handler);
    }
    // Play was pressed and the game starts as soon as loading is done (the loading overlay shows meanwhile).
    bool startWaiting() const { return startWaiting_; }
    const LaunchParameters& flashVars() const { return launchParameters_; }
    INetworkManager& networkManager();
    Player& player() { return *player_; }
    // The social manager and what the hub does with its deliveries (once the services are made).
    AppSocial* social() const;
    TotemController& totemController() { return *totemController_; }
    // The tutorial's bookkeeping (made with the services, before any login).
    LearningController* learningController() const;
    // The story after a newly passed level (conversations and story comics).
    NarrativeManager* narrativeManager() const;
    // The payment service, once the services are made.
    PaymentService* paymentService() const { return paymentService_.get(); }
    LevelRoad& levelRoad() { return *levelRoad_; }
    StarlingLoadingLayer* loadingLayer() const { return loadingLayer_.get(); }
    LoadingController* loadingController() const { return loadingController_.get(); }
    const std::vector<std::unique_ptr<StandInService>>& standInServices() const { return standIns_; }
    // What the hub keeps of the login answer for the run: the friends' mail.
    const LoginRecord& loginRecord() const { return *loginRecord_; }
    LivesAnnouncementController* livesAnnouncement() const;
    ProgressRecoveryController* progressRecovery() const;
    // The friends' mail and the inbox, once the services are made.
    AppInbox* inbox() const { return inbox_.get(); }
    // The start-up loading units in registration order: what, its weight and its priority.
    struct LoadingStep {
        std::string name;
        double weight;
        std::string priority;
    };
    const std::vector<LoadingStep>& loadingPlan() const { return loadingPlan_; }
    // The GPU tree's root sprite: the game area, scaled and placed by the size manager.
    const std::shared_ptr<display::DisplayObjectContainer>& gameRoot() const { return gpuRoot_; }
    // The classic display tree's layer over the stage (none before the hub is prepared).
    const std::shared_ptr<vector::VectorLayer>& vectorLayer() const { return vectorLayer_; }
    // The process-wide hooks the hub has set, cleared when it goes.
    const ProcessHooks& hooks() const { return hooks_; }
    void showConnectionAbortedDialog(std::function<void()> confirmCallback, bool force);
    AlertController& alertController() { return alerts_; }
    ViralDialogController& viralController() { return viral_; }
    // The settings, language, cheat and rate-us dialogs of the menu.
    SystemDialogsHub& systemDialogs() { return *systemDialogs_; }
    StartLevelDialogController& startLevelDialogController() { return *startLevelDialog_; }
    BGLoadingDialogController& bgLoadingDialogController() { return *bgLoadingDialog_; }
    // The island map's screen, once the start-up loading has built it.
    const std::shared_ptr<MainLayer>& mainLayer() const { return mainLayer_; }
    // Shows the map (the main layer becomes the current layer); with the
    // start-up dialogs, the map's totem step follows them.
    void showMainLayer(bool withStartUpDialogs = false);
    // The free coins: bonus coins (coins game), ads and their rewards.
    AppFreeCoins* freeCoins() const { return freeCoins_.get(); }
    // The coin shop, its prompts and the sales, once the services are made.
    AppShop* shop() const { return shop_.get(); }
    // The one common HUD, made when the map is built; null before.
    CommonHUDController* commonHUDController() const;
    // What a round is given of the dialogs (its `layerManager` and `startLevelDialog`):
    // its dialogs on the layer manager, and the start-level dialog it retries with.
    RoundLayerManager& roundLayerManager() { return *roundLayers_; }
    RoundStartLevelDialog& roundStartLevelDialog() { return *roundStartLevel_; }
    // The start-up dialogs of the map's first showing in a session: a new queue
    // of three over the sources in their order of offering (then one of the
    // random sources), shown one at a time; `onComplete` (the map's totem
    // step) runs once the last has closed, at once when none has anything to show.
    void runStartupDialogs(std::function<void()> onComplete);
    // The sources in their order: lives announcement, inbox, daily bonus, sale,
    // background download, free coins (of these the daily bonus, the sale and the free coins are built),
    // and the random ones (the send-coins selector).
    std::vector<StartupDialogsController::ProviderPtr>& startupDialogSources() { return startupSources_; }
    std::vector<StartupDialogsController::ProviderPtr>& randomStartupDialogSources() { return randomStartupSources_; }
    // The hub's start-level step: the selected level, the controller's level and its dialog on screen.
    void showStartLevel(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId, bool expert);
    // Shows the first alert's dialog (the map's alert button).
    void showAlertDialog();
    // The terminal error: every dialog goes and the reload dialog stays.
    void showReloadDialog(const std::string& description);
    // A save the device's storage refused: an alert over the other dialogs
    // (one at a time); the game goes on, and the next save tries again.
    void showSaveFailedDialog(const std::string& error);
    void showUnseenSaveFailure();
    // The desktop's reload: the start-up loading runs again in this process.
    void reloadInProcess();

    // Applies a login answer's payload to the storages and the player, in the fixed order.
    void updateUserProgress(const runtime::Json& data);
    // The map, once built, shows the player's progress as it is now.
    void showProgressOnMap();

    // HD art for a resource: the comics always; on the desktop never (it is not a phone).
    static bool hdPredicate(const std::string& resourceName);

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    // Has a loaded animation resource's pictures decoded on the workers ahead of their first draw.
    void decodeAhead(const std::string& resource);
    // The server's part: made with the services; the facade of the moment, none before it.
    void createBackend();
    BackendServer* backendServer() const;
    // The login has succeeded: its answer goes to the storages, the player and the parts.
    void onConnectedToBackend(const runtime::Json& data);

    void prepare();
    void init();
    void startLoading();
    // True while a web page's second package is on its way (startLoading comes
    // again when it is in) or failed to come.
    bool waitingForPageContent();
    // The loading overlay over a press of Play that waits for the loading.
    void coverStartWait();
    void loadingCompleteHandler();
    void loadingErrorHandler(const OptionalLoadingError& error);
    // Shows the game-start choice on the boot screen, once in a loading run.
    void offerGameStart();
    // Play (or a login) was chosen: the game starts now, or when loading is done.
    void onGameStartChosen();
    void startWhenReady();
    void startup();
    void onMainLayerCreated();
    void createCommonHUD();
    void installMapServices();
    // The friends' mail and the inbox (AppInbox.cpp).
    void installInbox();
    // The social network's part: the manager, its login's server side and the friend selectors.
    void createSocial();
    // The loader of friends' and the player's photos.
    void createPhotoLoader();
    void createPaymentService();
    void onFrame();
    bool decodePackedLoadingArt();
    std::vector<std::string> knownResources(const std::vector<std::string>& names) const;

    display::DisplayHost& host_;
    LaunchParameters launchParameters_;
    State state_ = State::Constructed;
    ProcessHooks hooks_;
    std::optional<std::string> loadingFailure_;
    std::optional<std::string> bootArtFailure_;
    std::function<void(const std::string&)> onInstallDamaged_;
    std::weak_ptr<AlertDialog> saveFailedDialog_;
    // A failed save the player has not answered yet.
    bool saveFailureUnseen_ = false;

    std::unique_ptr<Providers> providers_;
    // Friends' and the player's photos, for the map's marks and the selectors' rows.
    std::unique_ptr<ImageLoader> photoLoader_;
    std::unique_ptr<MaskController> maskController_;
    std::unique_ptr<DisplayParticleProvider> particleProvider_;
    std::shared_ptr<tween::TweenManager> tweens_;
    std::shared_ptr<DelayedCall> delayedCall_;
    ConnectionAbortedDialogController connectionAbortedDialog_;
    AlertController alerts_;
    ViralDialogController viral_;
    std::unique_ptr<SystemDialogsHub> systemDialogs_;
    // The background download of island art: complete from the start, as the
    // game has none to download, so its dialog never offers itself.
    FakeBackgroundLoadingController bgLoading_;
    std::shared_ptr<BGLoadingDialogController> bgLoadingDialog_;
    std::unique_ptr<StartLevelDialogController> startLevelDialog_;
    std::unique_ptr<CommonHUDHub> commonHUD_;
    std::unique_ptr<RoundStartLevelDialog> roundStartLevel_;
    std::unique_ptr<RoundLayerManager> roundLayers_;
    std::vector<StartupDialogsController::ProviderPtr> startupSources_, randomStartupSources_;
    std::shared_ptr<LoadingProgressDialog> expansionProgress_;
    std::shared_ptr<display::DisplayObjectContainer> gpuRoot_;
    std::shared_ptr<vector::VectorLayer> vectorLayer_;
    std::shared_ptr<vector::Sprite> documentSprite_;
    std::unique_ptr<LayerManager> layerManager_;
    std::unique_ptr<LocalizationService> localization_;
    std::unique_ptr<runtime::DesktopNetworkInfo> networkInfo_;
    std::unique_ptr<NetworkManager> networkManager_;
    std::unique_ptr<GlobalTimer> globalTimer_;
    runtime::ListenerId frameListener_ = 0;

    std::shared_ptr<StarlingLoadingLayer> loadingLayer_;
    std::unique_ptr<LoadingController> loadingController_;
    native::DesktopExpansionFileService expansionService_;
    std::unique_ptr<ExpansionFilesController> expansionFiles_;

    // Decodes images off the main thread; it outlives the resource manager, so
    // answers still in flight when the manager goes are dropped, never delivered.
    std::unique_ptr<runtime::WorkerPool> workers_;
    // From the start of loading until the map is shown, a chain of file loads
    // and decodes goes on within a frame rather than a frame a link.
    std::unique_ptr<runtime::FramePump> startupPump_;
    std::vector<ResourceInfo> resourceList_;
    std::unique_ptr<ResourceManager> resourceManager_;
    std::unique_ptr<ResourceProcessor> resourceProcessor_;
    std::unique_ptr<SWFStorage> symbols_;
    std::unique_ptr<runtime::AudioOutput> audioOutput_;
    std::unique_ptr<AudioEngine> audioEngine_;
    // The server: the facade (with the connection it owns), the play sessions'
    // save, the loading unit that waits for the login and the player's way to
    // the server; it goes after the rounds, the player and the social part.
    std::unique_ptr<AppBackend> backend_;
    // The rounds of cards the level road starts, and what they reach outside themselves.
    std::unique_ptr<AppRound> round_;
    // The totem round, its offer dialog and its prize's news.
    std::unique_ptr<AppTotem> totem_;
    std::unique_ptr<Player> player_;
    // The social manager and the friend selectors (gone before the player and the server).
    std::unique_ptr<AppSocialHub> socialHub_;
    // The store, its adapter and the payment service: made with the services,
    // gone before the server's facade.
    std::unique_ptr<SharedObjectSaveManager> storeSave_;
    std::unique_ptr<IIAP> store_;
    std::unique_ptr<MobileIAPManager> iapManager_;
    std::shared_ptr<PaymentService> paymentService_;
    // The purchase log's connections (made with the player, gone before it).
    std::unique_ptr<AppPaymentLog> paymentLog_;
    std::unique_ptr<TotemController> totemController_;
    // The tutorial: its bookkeeping, the start-level dialog's booster lesson, and level 1-1 of a first session.
    std::unique_ptr<AppLearning> learning_;
    // The intro before level 1-1, the island 1 ending, and their pages' art.
    std::unique_ptr<AppComics> comics_;
    std::unique_ptr<AppFreeCoins> freeCoins_;
    std::unique_ptr<AppShop> shop_;
    std::unique_ptr<AppExpertLevels> expertLevels_;
    std::unique_ptr<AppStory> story_;
    // The level road's world over the hub's map, HUD, dialogs and services; the
    // frame-rate log's two steps and the inbox's update (the inbox asks again
    // by itself when a totem round ends) keep the base's empty answers.
    class LevelRoadWorld : public StandInLevelRoadWorld {
    public:
        explicit LevelRoadWorld(App& app) : app_(app) {}
        void showStartLevelDialog(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId,
                                  bool expert) override {
            app_.showStartLevel(preview, stars, levelId, expert);
        }
        bool isStartLevelDialogCurrent() const override;
        bool hasMainLayer() const override { return app_.mainLayer_ != nullptr; }
        void showMainLayer() override { app_.showMainLayer(); }
        void mainLayerInputEnabled(bool enabled) override;
        std::optional<uint32_t> mainLayerShownIsland() const override;
        void mainLayerShowIsland(uint32_t island, Done done) override;
        void mainLayerShowPassedLevelStars(const LevelId& levelId, const LevelStars& stars, Done done) override;
        void mainLayerShowLastLevelPassed(Done done) override;
        void mainLayerUnlockLevel(const LevelId& levelId, Done done) override;
        void mainLayerStartTotemAnimation(const LevelId& levelId, Done done) override;
        void mainLayerHideTotem() override;
        void commonHUDVisible(bool visible) override;
        void commonHUDUnattachView() override;
        void commonHUDShowPlayerCoins() override;
        void commonHUDMoveViewOn(const ILayer* layer) override;
        void destroyLevelBackgroundData() override;
        void rateUsTrigger(Done done) override;
        void storyLevelPassed(const LevelId& levelId, Done done) override;
        void showBgLoadingDialog() override;
        void showBgLoadingDialogFirstTime(Done done) override;
        void openCoinShop() override;
        void showMoreCoinsControllerDialog() override;
        void luckyCardCheckActivation(Done done) override;
        bool isSaleRunning() const override;
        void saleLevelPassed(const LevelId& levelId, Done done) override;
        void showMoreLivesDialog(bool overStartLevelDialog) override;
        bool isTutorialPassed() const override;
        bool isFirstLevelPassed() const override;
        std::shared_ptr<ILevelRound> createTutorialGameFacade(const LevelId& levelId) override;
        // The expert levels' steps (AppExpertLevels.cpp).
        void showExpertLevelsDialog(bool openPacks, Done callback) override;
        void showExpertProgressText() override;
        bool isExpertLevelNewlyUnlocked(const LevelId& levelId) const override;
        void showExpertLevelsUnlockedDialog() override;
        void showExpertLevelsOffer(const LevelId& levelId) override;
        void showTotemDialog() override;
        void showInfiniteLivesDialog(uint32_t hours) override;
        void loadTotemBackground(const LevelId& totemLevel) override;
        std::shared_ptr<ITotemRound> createTotemGameFacade() override;

    private:
        App& app_;
    };
    LevelRoadWorld levelRoadWorld_{*this};
    std::unique_ptr<LevelRoad> levelRoad_;
    MapServices mapServices_;
    std::shared_ptr<MainLayerCreatorComponent> mainLayerCreator_;
    std::shared_ptr<MainLayer> mainLayer_;
    bool mapShownLogged_ = false;
    // Play was chosen and the game starts once loading is done and the map is built.
    bool startWaiting_ = false;
    bool gameStartOffered_ = false;
    std::vector<std::unique_ptr<StandInService>> standIns_;
    std::unique_ptr<LoginRecord> loginRecord_;
    // The first start-up source: the notice of the lives game or the new-lives dialog.
    std::unique_ptr<AppLivesAnnouncement> livesAnnouncement_;
    // The choice between this device's progress and the one the login found saved on the server.
    std::unique_ptr<AppProgressRecovery> progressRecovery_;
    std::unique_ptr<AppInbox> inbox_;
    std::unique_ptr<AnalyticsDialogsObserver> analyticsDialogs_;
    std::unique_ptr<RemoteLogsShell> remoteLogs_;
    runtime::SeededRandom random_;
    std::unique_ptr<BgSoundController> bgSound_;
    std::vector<LoadingStep> loadingPlan_;
    // Brings a dialog's art groups into memory, then opens it (DialogArt's loader).
    void loadDialogArt(const std::vector<std::string>& groups, std::function<void()> ready);
    // The hosting page's callbacks of the hub: the pause overlay's picture and
    // text, the help desk's two addresses, and the page's check that the game runs.
    void registerPageCallbacks();
    // What the post-login queue loads for the player's place: the current
    // island and the intro comics when they are due.
    std::vector<std::string> postLoginResources() const;
    std::shared_ptr<DelayedLoadingQueue> postLoginQueue_;
    void startPostLoginQueue();
    unsigned dialogArtWaits_ = 0;  // fetches of dialogs' art under way; the loading overlay's key
    // Dropped first: a fetch of a dialog's art that ends later finds the hub gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
