#include "app/AppFreeCoins.h"

#include "backend/proxies/BackendFreePackProxy.h"
#include "dialogs/ads/AdProviders.h"

#include "configuration/Constants.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/audio/AudioEngine.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
// Forwards to the service of the current login.
class DailyBonusSource final : public IStartupDialogProvider {
public:
    explicit DailyBonusSource(const AppFreeCoins& hub) : hub_(hub) {}
    bool isNeedToShowStartupDialog() override {
        return hub_.bonusCoinsService() && hub_.bonusCoinsService()->isNeedToShowStartupDialog();
    }
    std::shared_ptr<IDialog> createStartupDialog() override {
        return hub_.bonusCoinsService() ? hub_.bonusCoinsService()->createStartupDialog() : nullptr;
    }
    bool force() const override { return false; }

private:
    const AppFreeCoins& hub_;
};
}  // namespace

AppFreeCoins::AppFreeCoins(Env env) : env_(std::move(env)), dailySource_(std::make_shared<DailyBonusSource>(*this)) {
    PLKAdsManager::Env ads;
    ads.layers = env_.layers;
    ads.audio = env_.audio;
    ads.network = env_.network;
    ads.config = [] { return AdsConfig::fromObject(Constants::adsConfig()); };
    ads.currentLevelOrdinal = env_.currentLevelOrdinal;
    ads.learningPassed = env_.learningPassed;
    ads.clock = env_.clock;
    // The desktop and web builds have no ads service: the dummy controller plays.
    auto controller = std::make_shared<DummyAdsController>(env_.layers->loadingOverlay(), *env_.timers);
    ads_ = std::make_unique<PLKAdsManager>(controller, std::move(ads));
    ads_->init(env_.storeAppId);
    winBonus_ = std::make_unique<WinGameBonusCoinsController>(
        *ads_, [] { return WinGameBonusCoinsMultiplier::fromObject(Constants::winBonusCoinsMultiplierConfig()); },
        env_.network);
    FreePackController::Env pack;
    pack.layers = env_.layers;
    pack.network = env_.network;
    pack.config = [] { return FreePackConfig::fromObject(Constants::freePackConfig()); };
    pack.clock = env_.clock;
    pack.random = env_.random;
    pack.hud = nullptr;  // the common HUD is made with the map, after this
    AudioEngine* audio = env_.audio;
    pack.playSound = [audio](const std::string& name) {
        if (audio) audio->playSFXFromPool(name);
    };
    pack.livesGame = !env_.coinsGame;
    auto backend = env_.backend;
    freePack_ = std::make_shared<FreePackController>(
        *ads_,
        [backend]() -> BackendFreePackProxy* {
            BackendServer* server = backend ? backend() : nullptr;
            return server ? server->getProxyByClass<BackendFreePackProxy>() : nullptr;
        },
        std::move(pack));
}

void AppFreeCoins::onBackendLogin() {
    ads_->onBackendLogin();
    freePack_->init();
}

AppFreeCoins::~AppFreeCoins() {
    // The start-up sources may keep the controller: it lets go of the ads now.
    freePack_->destroy();
}

void AppFreeCoins::onConnectedToBackend(const runtime::Json& data, BackendServer& backend) {
    if (!env_.coinsGame) return;
    auto* proxy = backend.getProxyByClass<BackendBonusCoinsProxy>();
    if (!proxy) return;
    const runtime::Json bonusCoins = data.is_object() && data.contains("bonusCoins") ? data["bonusCoins"] : runtime::Json();
    BonusCoinsService::Env env;
    env.timers = env_.timers;
    env.clock = env_.clock;
    env.layers = env_.layers;
    AudioEngine* audio = env_.audio;
    env.playSound = [audio](const std::string& name) {
        if (audio) audio->playSFXFromPool(name);
    };
    bonusCoins_.reset();
    bonusCoins_ = std::make_unique<BonusCoinsService>(bonusCoins, *proxy, std::move(env));
    // The coins plate learns the new login's state.
    NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, bonusCoins_->gameBonusAvailable());
}

void AppFreeCoins::forgetBackend() { bonusCoins_.reset(); }

}  // namespace game
