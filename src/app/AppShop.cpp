#include "app/AppShop.h"

#include "backend/BackendServer.h"
#include "configuration/IslandsStorage.h"
#include "core/logger/Log.h"
#include "payment_log/PaymentLog.h"
#include "runtime/Random.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/PricesStorage.h"
#include "dialogs/bonus_coins/BonusCoinsService.h"
#include "dialogs/market/BuyBoosterDialog.h"
#include "dialogs/market/InfiniteLivesDialog.h"
#include "dialogs/market/MoreCoinsDialogController.h"
#include "dialogs/market/MoreLivesDialog.h"
#include "dialogs/market/PurchaseCompleteDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "model/analytics/Analytics.h"
#include "payment/PaymentService.h"
#include "player/Player.h"
#include "screen/audio/AudioEngine.h"
#include "screen/layers/DialogArt.h"
#include "screen/layers/LayerManager.h"

namespace game {

// The bonus-coins service as the more-coins prompt reads it.
class AppShop::BonusSource : public IGameBonusSource {
public:
    explicit BonusSource(BonusCoinsService& service) : service_(service) {}
    void fetchGameBonusSize(std::function<void(uint32_t)> callback) override { service_.fetchGameBonusSize(std::move(callback)); }
    void claimGameBonus(std::function<void(uint32_t)> callback) override { service_.claimGameBonus(std::move(callback)); }
    bool gameBonusAvailable() const override { return service_.gameBonusAvailable(); }
    int64_t gameBonusTimeLeft() const override { return service_.gameBonusTimeLeft(); }
    const BonusCoinsService& service() const { return service_; }

private:
    BonusCoinsService& service_;
};

// The running sale as the purchase log reads it (gone with the sale).
class AppShop::SaleLogView : public IPaymentLogSale {
public:
    explicit SaleLogView(const AbstractSaleController& sale) : sale_(sale) {}
    std::string type() const override { return sale_.type(); }
    double secondsLeft() const override { return sale_.secondsLeft(); }
    bool isActive() const override { return sale_.isActive(); }

private:
    const AbstractSaleController& sale_;
};

AppShop::AppShop(Env env) : env_(std::move(env)) {
    MarketController::Services s;
    s.paymentsAvailable = [this](bool showAlert) {
        PaymentService* payments = env_.payments ? env_.payments() : nullptr;
        return payments && payments->checkAvailable(showAlert);
    };
    s.paymentOpen = [this] {
        PaymentService* payments = env_.payments ? env_.payments() : nullptr;
        return payments && payments->paymentOpen();
    };
    s.requestProducts = [this](const std::vector<std::string>& ids,
                               std::function<void(const std::vector<Product>&)> answer) {
        BackendServer* backend = env_.backend ? env_.backend() : nullptr;
        auto* market = backend ? backend->getProxyByClass<BackendMarketProxy>() : nullptr;
        if (market) market->requestProducts(ids, std::move(answer));
    };
    s.layers = env_.layers;
    s.network = env_.network;
    s.overOpenDialogs = [this] {
        return env_.layers && (env_.layers->dialogInQueueByClass<NoTurnsDialog>() ||
                               env_.layers->dialogInQueueByClass<StartLevelDialog>());
    };
    s.playSound = [this](const std::string& name) { playSound(name); };
    s.onMarketOpenFrom = [](const std::string& source) { Analytics::instance().dialogsTracker().onMarketOpenFrom(source); };
    s.hidePriceInBigSlots = env_.odnoklassniki;
    market_ = std::make_shared<MarketController>(std::move(s));
    static runtime::SeededRandom fallbackRandom;
    luckyCards_ = std::make_unique<LuckyCardService>(env_.random ? *env_.random : fallbackRandom, env_.layers);
    NotificationCenter::addObserver(CommonHUDNotifications::BUY_COINS_CLICKED, *this, "onBuyCoinsClicked");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_SUCCESS, *this, "onPurchaseSuccess");
    NotificationCenter::addObserver(MainLayerNotifications::MORE_LIVES_CLICKED, *this, "onMoreLivesClicked");
    NotificationCenter::addObserver(MainLayerNotifications::REFILL_LIVES_CLICKED, *this, "onRefillLivesClicked");
    NotificationCenter::addObserver(MainLayerNotifications::BUY_BOOSTER, *this, "onBuyBooster");
}

AppShop::~AppShop() {
    NotificationCenter::removeObserverForAllNotifications(this);
    if (luckyCards_) luckyCards_->update(nullptr);
    if (market_) market_->onConnectedToBackend(market_->pages(), nullptr);
    if (sale_) sale_->destroy();
    sale_.reset();
    saleLog_.reset();
    moreCoins_.reset();
}

NotificationHandler AppShop::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AppShop> handlers{
        {"onBuyCoinsClicked", CommonHUDNotifications::BUY_COINS_CLICKED, &AppShop::onBuyCoinsClicked},
        {"onPurchaseSuccess", LayerManagerNotifications::PURCHASE_SUCCESS, &AppShop::onPurchaseSuccess},
        {"onMoreLivesClicked", &AppShop::onMoreLivesClicked},
        {"onRefillLivesClicked", &AppShop::onRefillLivesClicked},
        {"onBuyBooster", MainLayerNotifications::BUY_BOOSTER, &AppShop::onBuyBooster},
    };
    return handlers.bind(*this, method);
}

void AppShop::onConnectedToBackend(const runtime::Json& data) {
    const runtime::Json pages = data.is_object() && data.contains("market") ? data["market"] : runtime::Json::object();
    market_->onConnectedToBackend(pages, market_->sale());
    startSale(data.is_object() && data.contains("sale") ? data["sale"] : runtime::Json());
}

SaleServices AppShop::saleServices() {
    SaleServices s;
    s.timers = env_.timers;
    s.clock = env_.clock;
    s.layers = env_.layers;
    s.requestActivateSale = [this](const std::string& type, std::function<void(const runtime::Json&)> answer) {
        BackendServer* backend = env_.backend ? env_.backend() : nullptr;
        auto* market = backend ? backend->getProxyByClass<BackendMarketProxy>() : nullptr;
        if (!market) {
            Log::e("Sale", "no server to activate the " + type + "; it starts all the same");
            if (answer) answer(runtime::Json());
            return;
        }
        market->requestActivateSale(type, [type, answer](const runtime::Json& data) {
            // What the player bought is decided by the purchase check alone; a
            // refused activation is only noted, and the sale starts anyway.
            if (data.is_object() && data.contains("error"))
                Log::e("Sale", "the activation of the " + type + " failed: " + data["error"].dump());
            if (answer) answer(data);
        });
    };
    s.requestProducts = [this](const std::vector<std::string>& ids,
                               std::function<void(const std::vector<Product>&)> answer) {
        BackendServer* backend = env_.backend ? env_.backend() : nullptr;
        auto* market = backend ? backend->getProxyByClass<BackendMarketProxy>() : nullptr;
        if (market) market->requestProducts(ids, std::move(answer));
    };
    s.paymentOpen = [this] {
        PaymentService* payments = env_.payments ? env_.payments() : nullptr;
        return payments && payments->paymentOpen();
    };
    s.currentLevelOrdinal = [this] {
        return env_.player ? IslandsStorage::getLevelOrdinalLevelId(env_.player->progress().currentLevel()) : 0u;
    };
    s.saleStarted = [this](const AbstractSaleController& sale) {
        saleLog_ = std::make_shared<SaleLogView>(sale);
        PaymentLog::instance().startSale(saleLog_);
    };
    s.openShop = [this](const std::string& source, std::function<void()> onHidden) {
        // The shop's art first, so that the shop opens (or not) at once below.
        DialogArt::whenLoaded(std::vector<std::string>{DialogArt::MARKET, DialogArt::SALES},
                              [this, source, onHidden, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            const bool wasOpen =
                market_->dialog() && env_.layers && env_.layers->isDialogOpenOrQueued(market_->dialog().get());
            market_->showDialog(source, onHidden);
            const bool opened =
                market_->dialog() && env_.layers && env_.layers->isDialogOpenOrQueued(market_->dialog().get());
            // No shop opened: the flow goes on at once.
            if ((!opened || wasOpen) && onHidden) onHidden();
        });
    };
    s.luckyCardShop = [this](uint32_t factor) -> std::shared_ptr<IDialog> {
        auto dialog = market_->getDialog();
        if (dialog) dialog->showLuckyCard(factor);
        return dialog;
    };
    return s;
}

AbstractSaleController* AppShop::startSale(const runtime::Json& record) {
    market_->forgetSale(sale_.get());
    luckyCards_->update(nullptr);
    if (sale_) sale_->destroy();
    sale_.reset();
    saleLog_.reset();
    PaymentService* payments = env_.payments ? env_.payments() : nullptr;
    if (payments && !payments->crashed()) sale_ = SaleControllerFactory::createSale(record, saleServices());
    luckyCards_->update(sale_.get());
    market_->onConnectedToBackend(market_->pages(), sale_.get());
    return sale_.get();
}

runtime::Json AppShop::debugSaleRecord(const std::string& type) {
    runtime::Json record{{"type", type}, {"activeTime", 3600000}, {"resetAfterPayment", true}};
    if (type == SaleType::LUCKY_CARD) {
        record["factor"] = 2;
        record["products"] = runtime::Json::array();
        record["market"] = {{"main", {"coins_2000_lc_x2_sale", "coins_10200_lc_x2_sale", "coins_22000_lc_x2_sale",
                                      "coins_45200_lc_x2_sale", "coins_98000_lc_x2_sale", "coins_270000_lc_x2_sale"}}};
    } else if (type == SaleType::NON_PAYING_SALE) {
        record["products"] = {"coins_5100_npu_sale_60_off"};
    } else if (type == SaleType::FLASH_SALE) {
        record["products"] = {"coins_9000_fs_sale_90_off"};
    } else if (type == SaleType::STARTER_PACK) {
        record["products"] = {"sp_sale"};
    } else {
        record["products"] = {"coins_5100_npu_sale_40_off"};
    }
    return record;
}

void AppShop::openCoinShop(const std::string& source) { market_->showDialog(source); }

void AppShop::onBuyCoinsClicked(const std::string& source) { openCoinShop(source); }

void AppShop::onPurchaseSuccess(const PaymentDescriptionPtr& description) {
    if (!env_.layers || !description || !description->product) return;
    std::function<void()> onClose;
    const uint32_t hours = description->product->pack().infiniteHours;
    if (hours > 0 && env_.player) {
        // A pack with hours of infinite lives tells of them once its thanks close.
        onClose = [this, hours] {
            if (!env_.player || !env_.layers) return;
            const auto [shownHours, secondsLeft] = env_.player->lives().createInfiniteLivesDialog(hours);
            env_.layers->showDialog(std::make_shared<InfiniteLivesDialog>(shownHours, uint32_t(std::max(0.0, secondsLeft))),
                                    false, true);
        };
    }
    auto dialog = std::make_shared<PurchaseCompleteDialog>(std::move(onClose));
    dialog->setProduct(*description->product);
    env_.layers->showDialog(dialog, false, true);
}

void AppShop::onMoreLivesClicked() { showMoreLivesDialog(false); }

void AppShop::showMoreLivesDialog(bool overStartLevelDialog) {
    if (!env_.layers || !env_.player) return;
    DialogArt::whenLoaded(DialogArt::MARKET, [this, overStartLevelDialog, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        auto dialog = std::make_shared<MoreLivesDialog>(
            env_.player->lives(), [] { NotificationCenter::post(MainLayerNotifications::REFILL_LIVES_CLICKED); },
            [] { NotificationCenter::post(MainLayerNotifications::ASK_FRIENDS_CLICKED); }, env_.socialAvailable,
            env_.timers);
        env_.layers->showDialog(dialog, false, overStartLevelDialog);
    });
}

void AppShop::showMoreCoinsDialog() {
    if (!env_.coinsGame || !env_.layers) return;
    BonusCoinsService* service = env_.bonusCoins ? env_.bonusCoins() : nullptr;
    if (!service) return;
    // A new login made a new service: a new controller over it.
    if (!bonusSource_ || &bonusSource_->service() != service) {
        moreCoins_.reset();
        bonusSource_ = std::make_unique<BonusSource>(*service);
        moreCoins_ = std::make_unique<MoreCoinsDialogController>(*bonusSource_, env_.timers, env_.socialAvailable,
                                                                 uint32_t(PricesStorage::REWARD_BIG_AMOUNT()));
    }
    DialogArt::whenLoaded(DialogArt::MARKET, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired() && moreCoins_) env_.layers->showDialog(moreCoins_->dialog());
    });
}

void AppShop::onRefillLivesClicked() {
    Player* player = env_.player;
    if (!player || player->lives().isMaximum()) return;
    const RefillLivesPurchase refill(player->lives().neededCount(), player->lives().refillFree());
    player->buyItem(refill, [](bool success) {
        if (!success)
            NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED,
                                     std::string(MarketController::FROM_REFILL_LIVES));
    });
}

void AppShop::onBuyBooster(const std::shared_ptr<Booster>& booster) {
    if (!env_.layers || !booster) return;
    auto dialog = std::make_shared<BuyBoosterDialog>(booster, [this](const std::shared_ptr<Booster>& chosen) {
        Player* player = env_.player;
        auto toShop = [] {
            NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED,
                                     std::string(MarketController::FROM_BUY_BOOSTER));
        };
        if (!player || !chosen || !player->enoughResources(chosen->price())) return toShop();
        player->buyItem(*chosen, [this, chosen, toShop](bool success) {
            if (!success) return toShop();
            NotificationCenter::post(MainLayerNotifications::BOOSTER_BOUGHT, chosen->id());
            playSound("booster_bought_mp3");
        });
    });
    env_.layers->showDialog(dialog, false, true);
}

void AppShop::playSound(const std::string& name) {
    if (env_.audio) env_.audio->playSFXFromPool(name);
}

}  // namespace game
