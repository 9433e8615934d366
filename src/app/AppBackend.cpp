// The hub's side of the game server: the facade over the offline-first
// connection, the start-up loading's backend unit, and what a login answer
// changes in the storages and the player.
#include "app/App.h"

#include <algorithm>

#include "comics/IntroLayer.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "map/MapIslandViewDataContainer.h"
#include "core/utils/ServerNumbers.h"


#include "app/AppInbox.h"
#include "app/AppLivesAnnouncement.h"
#include "app/AppProgressRecovery.h"
#include "learning/LearningController.h"
#include "app/Config.h"
#include "app/LoginRecord.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "backend/BackendGameProxy.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/proxies/BackendClientValuesProxy.h"
#include "backend/proxies/BackendInGamePurchaseProxy.h"
#include "backend/proxies/BackendLogProxy.h"
#include "backend/proxies/BackendProfileProxy.h"
#include "backend/proxies/BackendViralProxy.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "core/logger/Milestone.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/DurableClientValuesProxy.h"
#include "core/save/SharedObjectSaveManager.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "model/analytics/Analytics.h"
#include "runtime/Files.h"
#include "runtime/Http.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "Backend";

// The connection of a run whose connection could not be made: every command
// is answered at once with the reason as its error, so the login fails and
// the player sees the reload dialog instead of a loading that never ends.
class UnavailableBackendConnection final : public IBackendConnection {
public:
    UnavailableBackendConnection(std::string reason, DelayedCall& dc) : reason_(std::move(reason)), dc_(dc) {}
    ~UnavailableBackendConnection() override { *alive_ = false; }
    void sendMessage(BackendMessage, Callback callback) override {
        std::weak_ptr<bool> alive = alive_;
        dc_.call([alive, callback, reason = reason_] {
            auto token = alive.lock();
            if (token && *token && callback)
                callback(BackendResponse(runtime::Json{{"error", {{"message", reason}}}}), std::nullopt);
        });
    }
    void setServerHost(std::string) override {}
    void setSessionKey(std::string) override {}

private:
    std::string reason_;
    DelayedCall& dc_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

const runtime::Json& member(const runtime::Json& data, const char* key) {
    static const runtime::Json none;
    if (!data.is_object()) return none;
    auto it = data.find(key);
    return it == data.end() ? none : *it;
}

// Client values as {key: {value, expire}}, from either stored form (a list of
// {key, value, expire} records or that object).
runtime::Json clientValueRecords(const runtime::Json& values) {
    runtime::Json out = runtime::Json::object();
    if (values.is_object()) {
        for (const auto& [key, record] : values.items())
            if (!key.empty() && record.is_object() && record.contains("value")) out[key] = record;
    } else if (values.is_array()) {
        for (const auto& record : values) {
            if (!record.is_object() || !record.contains("value")) continue;
            auto key = record.find("key");
            if (key == record.end() || !key->is_string() || key->get<std::string>().empty()) continue;
            runtime::Json entry{{"value", record["value"]}};
            if (record.contains("expire")) entry["expire"] = record["expire"];
            out[key->get<std::string>()] = std::move(entry);
        }
    }
    return out;
}

}  // namespace

// The backend's unit of the start-up loading: it starts the handshake and is
// loaded once the login has succeeded; a failed login is its loading error.
class App::BackendLoadingComponent : public BaseLoadingComponent {
public:
    explicit BackendLoadingComponent(App& app) : app_(app) {}
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override {
        BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
        app_.connectBackend(*this);
    }
    void loggedIn() { setLoadingProgress(1); }
    void failed(const std::string& why) { errorOccurred(LoadingError{why}); }

private:
    App& app_;
};

// The player's purchases and free life go through the facade's proxies.
class App::PlayerBackend : public IPlayerBackend {
public:
    explicit PlayerBackend(App& app) : app_(app) {}
    void claimFreeLive() override {
        if (auto* proxy = app_.backend_ ? app_.backend_->getProxyByClass<BackendProfileProxy>() : nullptr)
            proxy->claimFreeLive();
    }
    void buyItem(const IBuyable& item, std::function<void(bool, const std::string&)> callback) override {
        auto* proxy = app_.backend_ ? app_.backend_->getProxyByClass<BackendInGamePurchaseProxy>() : nullptr;
        if (!proxy) {
            if (callback) callback(false, "no server");
            return;
        }
        proxy->buyItem(item, [callback](bool confirmed, const runtime::Json& error) {
            std::string text;
            if (error.is_object() && error.contains("message") && error["message"].is_string())
                text = error["message"].get<std::string>();
            else if (!error.is_null())
                text = error.dump();
            if (callback) callback(confirmed, text);
        });
    }

private:
    App& app_;
};

BackendServer& App::backend() {
    if (!backend_) throw std::logic_error("AppController is not initialized");
    return *backend_;
}

IPlayerBackend* App::playerBackend() {
    if (!playerBackend_) playerBackend_ = std::make_unique<PlayerBackend>(*this);
    return playerBackend_.get();
}

void App::createBackend() {
    mobileConnection_ = nullptr;
    std::unique_ptr<IBackendConnection> connection;
    const std::filesystem::path install = runtime::Files::installFolder();
    try {
        MobileBackendOptions options;
        options.timers = &host_.frameLoop().timers();
        options.http = &runtime::HttpClient::shared();
        options.delayedCall = delayedCall_.get();
        options.network = networkManager_.get();
        options.version = Config::version();
        options.socialId = [this]() -> std::optional<std::string> {
            if (!player_ || player_->socialId().empty()) return std::nullopt;
            return player_->socialId();
        };
        options.levelPlaces = {runtime::Files::storageFolder(), install / Config::getEmbeddedDirectory(),
                               Config::getMaxLevelTimestampMap(), {}};
        // A web page's level files lie beside it with the other files it fetches when first needed.
        if (resourceManager_) options.levelPlaces.fetchedAddress = resourceManager_->contentAddress();
        // A tutorial level costs no life, won or lost.
        options.environment.hasActiveLearning = [this](const LevelId& id) {
            return learningController() && learningController()->hasActiveLearning(id);
        };
        options.environment.isSecondLevelPassed = [this] {
            return !learningController() || learningController()->isSecondLevelPassed();
        };
        options.environment.playerCurrentLevel = [this] {
            return player_ ? player_->progress().currentLevel() : LevelId(1, 1);
        };
        // The emulator's product table takes the store's prices and texts.
        options.environment.loadProductDetails = [](const std::vector<std::string>& codes,
                                                    std::function<void(const runtime::Json&)> callback) {
            if (MobileIAPManager::exists())
                MobileIAPManager::instance().registerProducts(codes, std::move(callback));
            else if (callback)
                callback(nullptr);
        };
        options.localServer = CommonConfig::isLocalServer();
        options.firstStartFile = install / LocalEmulatorServer::FIRST_START_PATH;
        if (!options.localServer) options.settings = BackendSettings::fromBuildConfiguration();
        auto mobile = makeMobileBackendConnection(std::move(options));
        mobileConnection_ = mobile.get();
        connection = std::move(mobile);
    } catch (const std::exception& e) {
        Log::e(LOG_TITLE, std::string("no connection to the game server: ") + e.what());
        connection = std::make_unique<UnavailableBackendConnection>(e.what(), *delayedCall_);
    }

    BackendServer::Hooks hooks;
    hooks.version = Config::version();
    hooks.showReloadDialog = [this](const std::string& text) { showReloadDialog(text); };
    hooks.showForcedUpdateDialog = [this] {
        layerManager_->stopAllAndShowDialog(std::make_shared<UpdateAvailableDialog>(true));
    };
    hooks.loggedIn = [this] {
        if (auto unit = backendLoading_.lock()) unit->loggedIn();
    };
    hooks.loginFailed = [this] {
        if (auto unit = backendLoading_.lock()) unit->failed("the login failed");
    };
    hooks.onActionPerformed = [] { Analytics::instance().onActionPerformed(); };
    // The log proxy is the analytics hub's first child; a facade made again
    // after a failed handshake takes the place of the one it replaces.
    if (freeCoins_) freeCoins_->forgetBackend();
    if (backend_) Analytics::instance().removeChild(backend_->getProxyByClass<BackendLogProxy>());
    // Play sessions are kept in the device's save, on the frame clock.
    if (!sessionSave_) sessionSave_ = std::make_unique<SharedObjectSaveManager>();
    Analytics::instance().setSessionServices(sessionSave_.get(), &host_.frameLoop().clock(), nullptr);
    backend_ = std::make_unique<BackendServer>(std::move(connection), std::move(hooks));
    Analytics::instance().addChild(backend_->getProxyByClass<BackendLogProxy>());
    backend_->setOnProfileUpdate([this](const runtime::Json& profile) {
        if (player_) player_->updateProfile(profile);
    });
    backendConnectStarted_ = false;

    // Client values: what the mirror and an older build's local copy hold
    // until the login brings the server's; every change goes to the server.
    clientValuesProxy_ = backend_->getProxyByClass<BackendClientValuesProxy>();
    runtime::Json seed = mobileConnection_ ? mobileConnection_->emulatorData().clientValues().toObject() : runtime::Json();
    ClientValuesStorage::init(withLocallySavedClientValues(seed, nullptr), clientValuesSink());
}

std::shared_ptr<ILoadableComponent> App::makeBackendLoadingComponent() {
    auto unit = std::make_shared<BackendLoadingComponent>(*this);
    backendLoading_ = unit;
    return unit;
}

std::shared_ptr<IClientValuesProxy> App::clientValuesSink() {
    // The proxy belongs to the facade; the storage gets a handle that does not own it.
    if (!clientValuesProxy_) return nullptr;
    return std::shared_ptr<IClientValuesProxy>(std::shared_ptr<void>(), clientValuesProxy_);
}

runtime::Json App::withLocallySavedClientValues(const runtime::Json& values, std::vector<ClientValue>* migrated) {
    runtime::Json records = clientValueRecords(values);
    const DurableClientValuesProxy saved(std::make_shared<SharedObjectSaveManager>());
    for (const auto& [key, record] : saved.storedValues().items()) {
        if (records.contains(key)) continue;
        records[key] = record;
        if (!migrated) continue;
        ClientValue value{key, record["value"], std::nullopt};
        if (record.contains("expire") && record["expire"].is_number_integer())
            value.expire = record["expire"].get<int64_t>();
        migrated->push_back(std::move(value));
    }
    return records;
}

void App::connectBackend(BackendLoadingComponent& unit) {
    if (backend_->loggedIn()) {
        unit.loggedIn();
        return;
    }
    // One handshake a facade: a reload after a failed one starts over on a new facade.
    if (backendConnectStarted_) createBackend();
    backendConnectStarted_ = true;
    runtime::Json social = player_ ? BackendViralProxy::getPlayerSocialData(*player_) : runtime::Json();
    backend_->connect(std::move(social), CommonConfig::serverHost(),
                      [this](const runtime::Json& data) { onConnectedToBackend(data); });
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
    if (freeCoins_ && backend_) freeCoins_->onConnectedToBackend(data, *backend_);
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
    Constants::init(member(data, "constants"));

    std::vector<ClientValue> migrated;
    ClientValuesStorage::init(withLocallySavedClientValues(member(data, "client_values"), &migrated),
                              clientValuesSink());
    if (!migrated.empty() && clientValuesProxy_) {
        // An older build kept these on the device only: they go to the server
        // once, and the local copy is emptied (its form stays readable).
        clientValuesProxy_->valueUpdated(migrated, {});
        try {
            SharedObjectSaveManager().write(DurableClientValuesProxy::SAVE_KEY, runtime::Json::object());
        } catch (const std::exception& e) {
            Log::e(LOG_TITLE, std::string("could not empty the local client values: ") + e.what());
        }
    }

    PricesStorage::init(member(data, "prices"));
    GameBonusStorage::init(member(data, "bonuses"));
    IslandsStorage::init(member(data, "islands"));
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

}  // namespace game
