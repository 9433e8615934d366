// The hub's part for the social network: the social manager, the friends'
// tops of the levels, the analytics children that go through the social
// network, what a login or logout from the login button tells the server, and
// the friend selectors.

#include "app/AppSocialHub.h"

#include "app/AppSocial.h"
#include "app/Config.h"
#include "app/ProcessHooks.h"
#include "app/selector/AppSelectors.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "backend/proxies/BackendViralProxy.h"
#include "configuration/IslandsStorage.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "model/analytics/Analytics.h"
#include "player/Player.h"
#include "runtime/Clock.h"
#include "screen/layers/LayerManager.h"
#include "screen/resources/ImageLoader.h"
#include "social/MobileSocialManager.h"

namespace game {

AppSocialHub::AppSocialHub(Env env) : env_(std::move(env)) {
    AppSocial::Env social;
    social.player = env_.player;
    social.layers = env_.layers;
    social.timers = env_.timers;
    social.friendsProxy = [this]() -> BackendFriendsProxy* {
        return backend() ? backend()->getProxyByClass<BackendFriendsProxy>() : nullptr;
    };
    // The standalone network's pictures are the ones packed with the program.
    if (Config::isStandalone()) social.contentHost = ImageLoader::LOCAL_SCHEME;
    social.afterLogin = [this](std::function<void()> announce) { socialConnect(std::move(announce)); };
    social.afterLogout = [this] { socialDisconnect(); };
    runtime::Json launch = runtime::Json::object();
    for (const auto& [key, value] : env_.launchParameters) launch[key] = value;
    social_ = std::make_unique<AppSocial>(std::move(social), std::move(launch));
    if (env_.hooks)
        env_.hooks->install(
            "friends' tops", [this] { IslandsStorage::setTopSource(social_.get()); },
            [] { IslandsStorage::setTopSource(nullptr); });

    AnalyticsGameFacts facts;
    const runtime::Clock* clock = env_.clock;
    facts.nowMs = [clock] { return double(clock->epochMs()); };
    facts.islandLastLevel = [](uint32_t island) {
        IslandPtr found = IslandsStorage::getIsland(island);
        return found ? found->getLevelsAmount() : 0u;
    };
    if (social_->addAnalytics(Analytics::instance(), Config::appsFlyerDevID(), Config::storeAppID(), CommonConfig::isDebug(),
                              std::move(facts)))
        Log::app("Analytics", "the install-attribution and app-event services are added");
}

AppSocialHub::~AppSocialHub() = default;

void AppSocialHub::socialConnect(std::function<void()> announce) {
    // Whose mail it is changes with the login: the inbox asks the server again.
    auto finish = [this, announce = std::move(announce)] {
        if (announce) announce();
        refreshInbox();
    };
    BackendViralProxy* viral = backend() ? backend()->getProxyByClass<BackendViralProxy>() : nullptr;
    if (!viral || !env_.player || !social_) {
        finish();
        return;
    }
    // The screen stays in sight under the overlay while the server answers.
    if (env_.layers) env_.layers->loadingOverlay().addLoadingProcess(viral, false);
    std::weak_ptr<bool> alive = alive_;
    viral->socialConnect(*env_.player, social_->loginParams(Config::version()),
                         [this, alive, viral, finish](const runtime::Json&, const std::optional<ProgressRecoveryPoint>& point) {
                             if (alive.expired()) return;
                             if (env_.layers) env_.layers->loadingOverlay().removeLoadingProcess(viral);
                             ProgressRecoveryController* recovery = progressRecovery();
                             if (!recovery) return finish();
                             // A point still waiting from the start-up login stays (this one is refused, logged).
                             if (point) recovery->addRecoveryPoint(point);
                             // Logged in from the boot screen, before the game started: the
                             // point is settled by the start's own question, which Play asks.
                             if (!env_.started || !env_.started()) return finish();
                             recovery->ask(finish);
                         });
}

void AppSocialHub::socialDisconnect() {
    auto finish = [this] { refreshInbox(); };
    BackendViralProxy* viral = backend() ? backend()->getProxyByClass<BackendViralProxy>() : nullptr;
    if (!viral) return finish();
    std::weak_ptr<bool> alive = alive_;
    viral->logout([this, alive, finish](const runtime::Json& state) {
        if (alive.expired()) return;
        ProgressRecoveryController* recovery = progressRecovery();
        if (!recovery || !state.is_object() || state.empty()) {
            Log::w("ProgressRecovery", "the disconnect answered no player state; the game goes on with the one it has");
            return finish();
        }
        try {
            recovery->applyRecoveryState(state, finish);
        } catch (const std::exception& e) {
            Log::w("ProgressRecovery", e.what());
            finish();
        }
    });
}

void AppSocialHub::createSelectors() {
    SelectorServices services;
    services.player = env_.player;
    services.rewards = env_.rewards;
    services.social = [this]() -> BaseSocialManager* { return social_ ? &social_->manager() : nullptr; };
    services.friendsProxy = [this]() -> BackendFriendsProxy* {
        return backend() ? backend()->getProxyByClass<BackendFriendsProxy>() : nullptr;
    };
    services.network = env_.network;
    selectors_ = std::make_unique<AppSelectors>(std::move(services), env_.layers);
}

}  // namespace game
