#include "app/AppSocial.h"

#include "model/market/Currency.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/SharedObjectSaveManager.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "model/analytics/Analytics.h"
#include "player/Player.h"
#include "screen/layers/LayerManager.h"
#include "social/MobileSocialManager.h"
#include "social/SocialNotifications.h"
#include "social/UIF.h"
#include "social/facebook/MobileFacebookManager.h"
#include "social/facebook/ScriptedFacebookSdk.h"
#include "social/web/SocialManager.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "AppSocial";
// A launch parameter taken from a notification is a claim: kept as text, bounded.
constexpr std::size_t MAX_LAUNCH_TEXT = 256;

std::string boundedText(const runtime::Json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : std::string();
    if (text.size() > MAX_LAUNCH_TEXT) text.resize(MAX_LAUNCH_TEXT);
    return text;
}

std::vector<SocialUser> usersOf(const runtime::Json& list) {
    std::vector<SocialUser> users;
    if (list.is_array())
        for (const auto& user : list)
            if (user.is_object()) users.push_back(user);
    return users;
}

// The install-attribution service of a build without its SDK: the events go to the log.
class LoggedAttributionTracker final : public IAttributionTracker {
public:
    void setDebug(bool) override {}
    void startTracking(const std::string&, const std::string& appId) override {
        Log::app("Attribution", "tracking starts for " + appId);
    }
    void setCustomerUserId(const std::string&) override {}
    void trackAppLaunch() override { Log::app("Attribution", "app launch"); }
    void trackEvent(const std::string& name, const std::string& parameters) override {
        Log::app("Attribution", name + " " + parameters);
    }
    std::string deviceId() const override { return {}; }
};

// The app events of a network that has none: each is a line in the log.
class LoggedAppEvents final : public IAppEvents {
public:
    void logLearningFinished() override { Log::app("AppEvents", "tutorial finished"); }
    void logPurchaseInit(double, const std::string&, const std::string& contentId, uint32_t, const std::string&,
                         const std::string&, const std::string&) override {
        Log::app("AppEvents", "checkout of " + contentId);
    }
    void logPurchase(double, const std::string&, const std::string& contentId, uint32_t, const std::string&,
                     const std::string&, const std::string&) override {
        Log::app("AppEvents", "purchase of " + contentId);
    }
    void logCustomEvent(const std::string& name, const runtime::Json& record) override {
        Log::app("AppEvents", name + " " + record.dump());
    }
};

// The web manager as the start-up loading holds it: it connects as loading
// starts, and once the player's record is in (progress 0.5) it is asked for
// both friend lists, after which its loading is complete.
class WebSocialLoading final : public ILoadableComponent, public std::enable_shared_from_this<WebSocialLoading> {
public:
    explicit WebSocialLoading(std::shared_ptr<SocialManager> manager) : manager_(std::move(manager)) {}
    void startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback errorCallback) override {
        std::weak_ptr<WebSocialLoading> weak = weak_from_this();
        manager_->startLoading(
            [weak, progressCallback](ILoadableComponent*, double progress) {
                auto self = weak.lock();
                if (!self) return;
                if (progressCallback) progressCallback(self.get(), progress);
                if (progress == 0.5) self->manager_->requireFriends();
            },
            std::move(errorCallback));
    }
    double loadingProgress() const override { return manager_->loadingProgress(); }
    bool fullyLoaded() const override { return manager_->fullyLoaded(); }

private:
    std::shared_ptr<SocialManager> manager_;
};

bool isPageNetwork(const std::string& network) {
    return network == CommonConfig::VK || network == CommonConfig::OK || network == CommonConfig::FB ||
           network == CommonConfig::MM || network == CommonConfig::FS;
}

}  // namespace

std::optional<AppSocial::PageNetwork> AppSocial::pageNetwork(runtime::HostingPage& page) {
    if (!page.available()) return std::nullopt;
    const std::optional<runtime::Json> answer = page.call("socialLaunch", runtime::Json::array());
    if (!answer || !answer->is_object()) return std::nullopt;
    const runtime::Json network = answer->value("network", runtime::Json());
    if (!network.is_string() || !isPageNetwork(network.get<std::string>())) return std::nullopt;
    PageNetwork named;
    named.network = network.get<std::string>();
    // The values themselves are read by the network's proxy, through its whitelist.
    const runtime::Json launch = answer->value("launch", runtime::Json());
    if (launch.is_object()) named.launch = launch;
    return named;
}

AppSocial::AppSocial(Env env, runtime::Json flashVars)
    : env_(std::move(env)), launchParams_(flashVars.is_object() ? std::move(flashVars) : runtime::Json::object()) {
    if (!env_.save) {
        ownSave_ = std::make_unique<SharedObjectSaveManager>();
        env_.save = ownSave_.get();
    }
    runtime::HostingPage& page = env_.page ? *env_.page : runtime::HostingPage::instance();
    const std::optional<PageNetwork> named = env_.network ? std::nullopt : pageNetwork(page);
    if (named && env_.timers) {
        SocialManager::Env web;
        web.page = {&page, env_.timers, nullptr};
        web.contentHost = env_.contentHost;
        web.launch = named->launch;
        web_ = std::make_shared<SocialManager>(named->network, std::move(web));
        loadingUnit_ = std::make_shared<WebSocialLoading>(web_);
        Log::app(LOG_TITLE, "the page's network: " + named->network);
    }
    // The shop's prices are in the money of the page's network, when it names one.
    market::Currency::setPageNetwork(web_ && named ? named->network : std::string());
    const std::string network = env_.network ? *env_.network : CommonConfig::socialNet().value_or("");
    MobileSocialManager::Env social;
    social.network = network;
    social.save = env_.save;
    social.contentHost = env_.contentHost;
    if (!web_ && network == CommonConfig::FB && env_.timers) {
        // No native SDK can be linked into this build: the mobile path runs over the scripted one.
        sdk_ = std::make_unique<ScriptedFacebookSdk>();
        MobileFacebookManager::Settings settings;
        settings.appId = CommonConfig::privateKey();
        settings.android = CommonConfig::isAndroid();
        settings.appLinkUrl = std::string(FbDataContainer::APP_HOST) + "/" + FbDataContainer::APP_NAMESPACE;
        settings.contentHost = env_.contentHost.value_or(CommonConfig::baseUrlHost());
        facebook_ = std::make_unique<MobileFacebookManager>(*sdk_, *env_.timers, settings);
        social.strategy = facebook_.get();
        social.appEvents = facebook_.get();
    }
    LayerManager* layers = env_.layers;
    social.askQuestion = [layers](const std::string& title, const std::string& text, std::function<void()> yes,
                                  std::function<void()> no) {
        if (!layers) {
            // Nowhere to ask: the answer is no, so the game goes on logged out.
            if (no) no();
            return;
        }
        layers->showDialog(std::make_shared<QuestionDialog>(title, text, false, std::move(yes), std::move(no)), true);
    };
    if (!web_) {
        manager_ = std::make_shared<MobileSocialManager>(launchParams_, std::move(social));
        loadingUnit_ = manager_;
    }
    droppedEvents_ = std::make_unique<LoggedAppEvents>();

    using S = SocialNotifications;
    NotificationCenter::addObserver(S::SOCIAL_USER_DATA_RECEIVED, *this, "onUserData");
    NotificationCenter::addObserver(S::SOCIAL_NOTIFICATIONS_PARSED, *this, "onNotificationsParsed");
    NotificationCenter::addObserver(S::SOCIAL_APP_FRIENDS_GOT, *this, "onAppFriends");
    NotificationCenter::addObserver(S::SOCIAL_FRIENDS_GOT, *this, "onFriends");
    NotificationCenter::addObserver(S::SOCIAL_CONNECTION_ERROR, *this, "onConnectionError");
    NotificationCenter::addObserver(S::LOGIN_CLICKED, *this, "onLoginClicked");
    NotificationCenter::addObserver(S::LOGOUT_CLICKED, *this, "onLogoutClicked");
}

AppSocial::~AppSocial() { NotificationCenter::removeObserverForAllNotifications(this); }

BaseSocialManager& AppSocial::manager() const {
    if (web_) return *web_;
    return *manager_;
}

bool AppSocial::isConnected() const { return web_ ? web_->isConnected() : manager_->isConnected(); }

void AppSocial::init() {
    if (manager_) manager_->init();
}

void AppSocial::notifyRequest(const runtime::Json& text, SocialIds& selectedFriends, const std::string& type,
                              std::function<void(const SocialIds&)> callback) {
    if (web_) return web_->selectiveInvite(text, selectedFriends, type, std::move(callback));
    manager_->notifyRequest(text, selectedFriends, type, std::move(callback));
}

NotificationHandler AppSocial::notificationHandler(std::string_view method) {
    using S = SocialNotifications;
    static const NotificationHandlers<AppSocial> handlers{
        {"onUserData", S::SOCIAL_USER_DATA_RECEIVED, &AppSocial::onUserData},
        {"onNotificationsParsed", S::SOCIAL_NOTIFICATIONS_PARSED, &AppSocial::onNotificationsParsed},
        {"onAppFriends", S::SOCIAL_APP_FRIENDS_GOT, &AppSocial::onAppFriends},
        {"onFriends", S::SOCIAL_FRIENDS_GOT, &AppSocial::onFriends},
        {"onConnectionError", S::SOCIAL_CONNECTION_ERROR, &AppSocial::onConnectionError},
        {"onLoginClicked", &AppSocial::onLoginClicked},
        {"onLogoutClicked", &AppSocial::onLogoutClicked}};
    return handlers.bind(*this, method);
}

void AppSocial::onUserData(const runtime::Json& record) {
    runtime::Json user = record;
    if (!user.contains(UIF::currency)) user[UIF::currency] = manager().currency();
    // The player keeps the picture's address as "photo".
    if (user.contains(UIF::photoURL) && !user.contains("photo")) user["photo"] = user[UIF::photoURL];
    Log::app(LOG_TITLE, "logged in to the social network as " + boundedText(user.value(UIF::uid, runtime::Json())));
    if (env_.player) env_.player->updateSocialData(user);
}

void AppSocial::onNotificationsParsed(const runtime::Json& list) {
    if (!list.is_array() || list.empty() || !list.back().is_object()) return;
    const runtime::Json& last = list.back();
    if (!last.contains("v_source")) return;
    launchParams_["v_source"] = boundedText(last["v_source"]);
    launchParams_["v_type"] = boundedText(last.value("v_type", runtime::Json()));
    launchParams_["v_from"] = boundedText(last.value("friendId", runtime::Json()));
}

void AppSocial::onAppFriends(const runtime::Json& list) {
    if (env_.player) env_.player->setAppFriends(usersOf(list));
}

void AppSocial::onFriends(const runtime::Json& list) {
    if (!env_.player) return;
    Player* player = env_.player;
    player->fillFriends(usersOf(list));
    Log::app(LOG_TITLE, std::to_string(player->appFriends().size()) + " friends play, " +
                            std::to_string(player->allFriends().size()) + " more friends");
    BackendFriendsProxy* proxy = env_.friendsProxy ? env_.friendsProxy() : nullptr;
    if (!proxy) return;
    // The server learns who of the friends play and answers their progress.
    proxy->updateFriendsList(player->appFriends(), uint32_t(player->appFriends().size() + player->allFriends().size()),
                             [player](const runtime::Json& progress) { player->updateFriendsProgress(progress); });
}

void AppSocial::onLoginClicked() {
    // The page's network is logged in by its page, not by the game's buttons.
    if (!manager_ || manager_->isConnected()) return;
    // A failed login has shown its message (onConnectionError); the buttons stay.
    manager_->connect(
        [after = env_.afterLogin] {
            auto announce = [] { NotificationCenter::post(SocialNotifications::CONNECTION_SUCCESS); };
            if (after) after(announce);
            else announce();
        },
        nullptr);
}

runtime::Json AppSocial::loginParams(const std::string& version) const {
    runtime::Json params = runtime::Json::object();
    for (const char* key : {"campId", "sourceId", "creativeId", "referenceId"})
        params[key] = boundedText(launchParams_.value(key, runtime::Json()));
    params["version"] = version;
    const std::string source = boundedText(launchParams_.value("v_source", runtime::Json()));
    if (!source.empty())
        params["viral_reference"] = {{"source", source},
                                     {"type", boundedText(launchParams_.value("v_type", runtime::Json()))},
                                     {"from_user_id", boundedText(launchParams_.value("v_from", runtime::Json()))}};
    return params;
}

void AppSocial::onLogoutClicked() {
    if (!manager_) return;
    if (env_.player) env_.player->clearSocialData();
    manager_->disconnect();
    if (env_.afterLogout) env_.afterLogout();
}

void AppSocial::onConnectionError(const runtime::Json& text) {
    if (!text.is_string() || !env_.layers) return;
    env_.layers->showDialog(std::make_shared<AlertDialog>(loc("error_title"), text.get<std::string>()));
}

bool AppSocial::isFriendsProgressFetched() const {
    return env_.player && env_.player->progress().isFriendsProgressFetched();
}

std::string AppSocial::playerSocialId() const { return env_.player ? env_.player->socialId() : std::string(); }

void AppSocial::requestLevelTop(const LevelId& levelId, std::function<void(const runtime::Json&)> callback) {
    BackendFriendsProxy* proxy = env_.friendsProxy ? env_.friendsProxy() : nullptr;
    if (!proxy) {
        if (callback) callback(runtime::Json());
        return;
    }
    proxy->requestLevelTop(levelId, std::move(callback));
}

void AppSocial::friendName(const std::string& socialId, std::function<void(const std::string&)> done) {
    if (!done) return;
    if (env_.player && !socialId.empty() && socialId == env_.player->socialId())
        return done(boundedText(env_.player->socialField(UIF::firstName)));
    if (env_.player)
        if (auto known = env_.player->getFriend(socialId)) return done(boundedText(known->value(UIF::name, runtime::Json())));
    manager().requestUserData(socialId, [done](const runtime::Json& record) {
        done(boundedText(record.is_object() ? record.value(UIF::name, runtime::Json()) : runtime::Json()));
    });
}

void AppSocial::friendRecord(const std::string& socialId,
                             std::function<void(const std::string&, const std::string&)> done) {
    if (!done) return;
    auto photoOf = [this](const runtime::Json& record) {
        const runtime::Json photo = record.is_object() ? record.value(UIF::photoURL, runtime::Json()) : runtime::Json();
        if (photo.is_string() && !photo.get<std::string>().empty()) return boundedText(photo);
        const bool female = record.is_object() && record.value(UIF::gender, runtime::Json()) == UIF::female;
        if (web_) return female ? web_->femaleDefaultPhotoUrl() : web_->maleDefaultPhotoUrl();
        if (manager_) return female ? manager_->dataContainer().femaleDefaultPhotoUrl() : manager_->dataContainer().maleDefaultPhotoUrl();
        return std::string();
    };
    if (env_.player && !socialId.empty() && socialId == env_.player->socialId()) {
        runtime::Json own = runtime::Json::object();
        own[UIF::photoURL] = env_.player->socialField(UIF::photoURL);
        own[UIF::gender] = env_.player->socialField(UIF::gender);
        return done(boundedText(env_.player->socialField(UIF::firstName)), photoOf(own));
    }
    if (env_.player)
        if (auto known = env_.player->getFriend(socialId))
            return done(boundedText(known->value(UIF::name, runtime::Json())), photoOf(*known));
    manager().requestUserData(socialId, [done, photoOf](const runtime::Json& record) {
        done(boundedText(record.is_object() ? record.value(UIF::name, runtime::Json()) : runtime::Json()), photoOf(record));
    });
}

bool AppSocial::addAnalytics(Analytics& hub, const std::string& devKey, const std::string& storeAppId, bool debugBuild,
                             AnalyticsGameFacts facts) {
    if (devKey.empty() || debugBuild || !analytics_.empty()) return false;
    IAppEvents& events = manager_ && manager_->appEvents() ? *manager_->appEvents() : *droppedEvents_;
    analytics_.push_back(
        std::make_unique<AppsFlyerAnalytics>(std::make_unique<LoggedAttributionTracker>(), devKey, storeAppId, debugBuild, facts));
    analytics_.push_back(std::make_unique<FacebookAnalytics>(events, facts));
    for (const auto& child : analytics_) hub.addChild(child.get());
    return true;
}

void AppSocial::removeAnalytics(Analytics& hub) {
    for (const auto& child : analytics_) hub.removeChild(child.get());
    analytics_.clear();
}

}  // namespace game
