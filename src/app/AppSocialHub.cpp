// The hub's making of the social manager: the friends' tops of the levels, the
// analytics children that go through the social network, the friend selectors
// and the loader of the friends' and the player's photos.

#include "app/App.h"
#include "app/AppProgressRecovery.h"
#include "app/AppInbox.h"
#include "app/AppSocial.h"
#include "app/Config.h"
#include "app/LoginRecord.h"
#include "app/selector/AppSelectors.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "backend/proxies/BackendViralProxy.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "screen/layers/LayerManager.h"
#include "configuration/IslandsStorage.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "display/Texture.h"
#include "model/analytics/Analytics.h"
#include "player/Player.h"
#include "runtime/Files.h"
#include "runtime/Http.h"
#include "screen/resources/ImageLoader.h"
#include "social/MobileSocialManager.h"
#include "social/UIF.h"
#include "ui/ImageLoader.h"

namespace game {

void App::createSocial() {
    AppSocial::Env env;
    env.player = player_.get();
    env.layers = layerManager_.get();
    env.timers = &host_.frameLoop().timers();
    env.friendsProxy = [this]() -> BackendFriendsProxy* {
        return backend_ ? backend_->getProxyByClass<BackendFriendsProxy>() : nullptr;
    };
    // The standalone network's pictures are the ones packed with the program.
    if (Config::isStandalone()) env.contentHost = ImageLoader::LOCAL_SCHEME;
    env.afterLogin = [this](std::function<void()> announce) { socialConnect(std::move(announce)); };
    env.afterLogout = [this] { socialDisconnect(); };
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

void App::socialConnect(std::function<void()> announce) {
    // Whose mail it is changes with the login: the inbox asks the server again.
    auto finish = [this, announce = std::move(announce)] {
        if (announce) announce();
        if (inbox_) inbox_->refresh();
    };
    BackendViralProxy* viral = backend_ ? backend_->getProxyByClass<BackendViralProxy>() : nullptr;
    if (!viral || !player_ || !social_) {
        finish();
        return;
    }
    // The screen stays in sight under the overlay while the server answers.
    if (layerManager_) layerManager_->loadingOverlay().addLoadingProcess(viral, false);
    viral->socialConnect(*player_, social_->loginParams(Config::version()),
                         [this, viral, finish](const runtime::Json&, const std::optional<ProgressRecoveryPoint>& point) {
                             if (layerManager_) layerManager_->loadingOverlay().removeLoadingProcess(viral);
                             if (!progressRecovery_) return finish();
                             // A point still waiting from the start-up login stays (this one is refused, logged).
                             if (point) progressRecovery_->controller().addRecoveryPoint(point);
                             // Logged in from the boot screen, before the game started: the
                             // point is settled by the start's own question, which Play asks.
                             if (state_ != State::Started) return finish();
                             progressRecovery_->controller().ask(finish);
                         });
}

void App::socialDisconnect() {
    auto finish = [this] {
        if (inbox_) inbox_->refresh();
    };
    BackendViralProxy* viral = backend_ ? backend_->getProxyByClass<BackendViralProxy>() : nullptr;
    if (!viral) return finish();
    viral->logout([this, finish](const runtime::Json& state) {
        if (!progressRecovery_ || !state.is_object() || state.empty()) {
            Log::w("ProgressRecovery", "the disconnect answered no player state; the game goes on with the one it has");
            return finish();
        }
        try {
            progressRecovery_->controller().applyRecoveryState(state, finish);
        } catch (const std::exception& e) {
            Log::w("ProgressRecovery", e.what());
            finish();
        }
    });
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

void App::createSelectors() {
    SelectorServices services;
    services.player = player_.get();
    services.rewards = [this]() -> IRewardsService* { return loginRecord_ ? &loginRecord_->rewards : nullptr; };
    services.social = [this]() -> BaseSocialManager* { return social_ ? &social_->manager() : nullptr; };
    services.friendsProxy = [this]() -> BackendFriendsProxy* {
        return backend_ ? backend_->getProxyByClass<BackendFriendsProxy>() : nullptr;
    };
    services.network = networkManager_.get();
    selectors_ = std::make_unique<AppSelectors>(std::move(services), layerManager_.get());
    // The start-up queue's random source.
    randomStartupSources_.push_back(selectors_->sendCoinsSource());
}

}  // namespace game
