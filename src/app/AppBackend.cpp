// The hub's part for the game server: the facade over the offline-first
// connection, the start-up loading's backend unit, the player's way to the
// server, and the storages a login answer fills.
#include "app/AppBackend.h"

#include "app/AppFreeCoins.h"
#include "app/Config.h"
#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/proxies/BackendClientValuesProxy.h"
#include "backend/proxies/BackendInGamePurchaseProxy.h"
#include "backend/proxies/BackendLogProxy.h"
#include "backend/proxies/BackendProfileProxy.h"
#include "backend/proxies/BackendViralProxy.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "core/callbacks/DelayedCall.h"
#include "core/configuration/CommonConfig.h"
#include "core/loading/BaseLoadingComponent.h"
#include "core/logger/Log.h"
#include "core/save/ClientValue.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/DurableClientValuesProxy.h"
#include "core/save/SharedObjectSaveManager.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "learning/LearningController.h"
#include "model/analytics/Analytics.h"
#include "payment/MobileIAPManager.h"
#include "player/Player.h"
#include "runtime/Files.h"
#include "runtime/Http.h"
#include "screen/layers/LayerManager.h"
#include "screen/resources/ResourceManager.h"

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

const runtime::Json& AppBackend::member(const runtime::Json& data, const char* key) {
    static const runtime::Json none;
    if (!data.is_object()) return none;
    auto it = data.find(key);
    return it == data.end() ? none : *it;
}

// The backend's unit of the start-up loading: it starts the handshake and is
// loaded once the login has succeeded; a failed login is its loading error.
class AppBackend::LoadingComponent : public BaseLoadingComponent {
public:
    explicit LoadingComponent(AppBackend& part) : part_(part) {}
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override {
        BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
        part_.connect(*this);
    }
    void loggedIn() { setLoadingProgress(1); }
    void failed(const std::string& why) { errorOccurred(LoadingError{why}); }

private:
    AppBackend& part_;
};

// The player's purchases and free life go through the facade's proxies.
class AppBackend::PlayerBackend : public IPlayerBackend {
public:
    explicit PlayerBackend(AppBackend& part) : part_(part) {}
    void claimFreeLive() override {
        if (auto* proxy = part_.server_ ? part_.server_->getProxyByClass<BackendProfileProxy>() : nullptr)
            proxy->claimFreeLive();
    }
    void buyItem(const IBuyable& item, std::function<void(bool, const std::string&)> callback) override {
        auto* proxy = part_.server_ ? part_.server_->getProxyByClass<BackendInGamePurchaseProxy>() : nullptr;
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
    AppBackend& part_;
};

AppBackend::AppBackend(Env env) : env_(std::move(env)) {}

AppBackend::~AppBackend() = default;

IPlayerBackend* AppBackend::playerBackend() {
    if (!playerBackend_) playerBackend_ = std::make_unique<PlayerBackend>(*this);
    return playerBackend_.get();
}

void AppBackend::create() {
    mobileConnection_ = nullptr;
    std::unique_ptr<IBackendConnection> connection;
    const std::filesystem::path install = runtime::Files::installFolder();
    try {
        MobileBackendOptions options;
        options.timers = env_.timers;
        options.http = &runtime::HttpClient::shared();
        options.delayedCall = env_.delayedCall;
        options.network = env_.network;
        options.version = Config::version();
        options.socialId = [this]() -> std::optional<std::string> {
            Player* p = player();
            if (!p || p->socialId().empty()) return std::nullopt;
            return p->socialId();
        };
        options.levelPlaces = {runtime::Files::storageFolder(), install / Config::getEmbeddedDirectory(),
                               Config::getMaxLevelTimestampMap(), {}};
        // A web page's level files lie beside it with the other files it fetches when first needed.
        if (ResourceManager* resources = env_.resources ? env_.resources() : nullptr)
            options.levelPlaces.fetchedAddress = resources->contentAddress();
        // A tutorial level costs no life, won or lost.
        auto learning = env_.learning;
        options.environment.hasActiveLearning = [learning](const LevelId& id) {
            LearningController* l = learning ? learning() : nullptr;
            return l && l->hasActiveLearning(id);
        };
        options.environment.isSecondLevelPassed = [learning] {
            LearningController* l = learning ? learning() : nullptr;
            return !l || l->isSecondLevelPassed();
        };
        options.environment.playerCurrentLevel = [this] {
            Player* p = player();
            return p ? p->progress().currentLevel() : LevelId(1, 1);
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
        connection = std::make_unique<UnavailableBackendConnection>(e.what(), *env_.delayedCall);
    }

    BackendServer::Hooks hooks;
    hooks.version = Config::version();
    hooks.showReloadDialog = [this](const std::string& text) {
        if (env_.showReloadDialog) env_.showReloadDialog(text);
    };
    hooks.showForcedUpdateDialog = [this] {
        env_.layers->stopAllAndShowDialog(std::make_shared<UpdateAvailableDialog>(true));
    };
    hooks.loggedIn = [this] {
        if (auto unit = loading_.lock()) unit->loggedIn();
    };
    hooks.loginFailed = [this] {
        if (auto unit = loading_.lock()) unit->failed("the login failed");
    };
    hooks.onActionPerformed = [] { Analytics::instance().onActionPerformed(); };
    // The log proxy is the analytics hub's first child; a facade made again
    // after a failed handshake takes the place of the one it replaces.
    if (AppFreeCoins* freeCoins = env_.freeCoins ? env_.freeCoins() : nullptr) freeCoins->forgetBackend();
    if (server_) Analytics::instance().removeChild(server_->getProxyByClass<BackendLogProxy>());
    // Play sessions are kept in the device's save, on the frame clock.
    if (!sessionSave_) sessionSave_ = std::make_unique<SharedObjectSaveManager>();
    Analytics::instance().setSessionServices(sessionSave_.get(), env_.clock, nullptr);
    server_ = std::make_unique<BackendServer>(std::move(connection), std::move(hooks));
    Analytics::instance().addChild(server_->getProxyByClass<BackendLogProxy>());
    server_->setOnProfileUpdate([this](const runtime::Json& profile) {
        if (Player* p = player()) p->updateProfile(profile);
    });
    connectStarted_ = false;

    // Client values: what the mirror and an older build's local copy hold
    // until the login brings the server's; every change goes to the server.
    clientValuesProxy_ = server_->getProxyByClass<BackendClientValuesProxy>();
    runtime::Json seed = mobileConnection_ ? mobileConnection_->emulatorData().clientValues().toObject() : runtime::Json();
    ClientValuesStorage::init(withLocallySavedClientValues(seed, nullptr), clientValuesSink());
}

std::shared_ptr<ILoadableComponent> AppBackend::makeLoadingComponent() {
    auto unit = std::make_shared<LoadingComponent>(*this);
    loading_ = unit;
    return unit;
}

std::shared_ptr<IClientValuesProxy> AppBackend::clientValuesSink() {
    // The proxy belongs to the facade; the storage gets a handle that does not own it.
    if (!clientValuesProxy_) return nullptr;
    return std::shared_ptr<IClientValuesProxy>(std::shared_ptr<void>(), clientValuesProxy_);
}

runtime::Json AppBackend::withLocallySavedClientValues(const runtime::Json& values, std::vector<ClientValue>* migrated) {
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

void AppBackend::connect(LoadingComponent& unit) {
    if (server_->loggedIn()) {
        unit.loggedIn();
        return;
    }
    // One handshake a facade: a reload after a failed one starts over on a new facade.
    if (connectStarted_) create();
    connectStarted_ = true;
    Player* p = player();
    runtime::Json social = p ? BackendViralProxy::getPlayerSocialData(*p) : runtime::Json();
    server_->connect(std::move(social), CommonConfig::serverHost(), [this](const runtime::Json& data) {
        if (env_.connected) env_.connected(data);
    });
}

void AppBackend::applyStorages(const runtime::Json& data) {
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
}

}  // namespace game
