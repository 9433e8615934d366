// The hub's making of the social manager: the friends' tops of the levels, and
// the analytics children that go through the social network.

#include "app/App.h"
#include "app/AppSocial.h"
#include "app/Config.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "configuration/IslandsStorage.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "model/analytics/Analytics.h"

namespace game {

void App::createSocial() {
    AppSocial::Env env;
    env.player = player_.get();
    env.layers = layerManager_.get();
    env.timers = &host_.frameLoop().timers();
    env.friendsProxy = [this]() -> BackendFriendsProxy* {
        return backend_ ? backend_->getProxyByClass<BackendFriendsProxy>() : nullptr;
    };
    runtime::Json launch = runtime::Json::object();
    for (const auto& [key, value] : launchParameters_) launch[key] = value;
    social_ = std::make_unique<AppSocial>(std::move(env), std::move(launch));
    hooks_.install(
        "friends' tops", [this] { IslandsStorage::setTopSource(social_.get()); },
        [] { IslandsStorage::setTopSource(nullptr); });

    AnalyticsGameFacts facts;
    const runtime::Clock* clock = &host_.frameLoop().clock();
    facts.nowMs = [clock] { return double(clock->epochMs()); };
    facts.islandLastLevel = [](uint32_t island) {
        IslandPtr found = IslandsStorage::getIsland(island);
        return found ? found->getLevelsAmount() : 0u;
    };
    if (social_->addAnalytics(Analytics::instance(), Config::appsFlyerDevID(), Config::storeAppID(), CommonConfig::isDebug(),
                              std::move(facts)))
        Log::app("Analytics", "the install-attribution and app-event services are added");
}

}  // namespace game
