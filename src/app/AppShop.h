#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/lucky_card/LuckyCardService.h"
#include "dialogs/market/MarketController.h"
#include "dialogs/sale/SaleKinds.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace game {

class AudioEngine;
class Booster;
class BackendServer;
class INetworkManager;
class LayerManager;
class PaymentService;
class Player;

// The hub's part for the shop: the coin shop opened from the coins plate and
// from every "not enough coins" path ("CommonHUDNotifications_BUY_COINS_CLICKED"
// with the source), and the thanks shown over the open dialogs once the
// server confirmed a store purchase; the more-lives prompt and the refill it
// buys for coins; the offer of a booster the player has none of; the
// running sale, built from each login's `sale`, and the lucky card it plants.
class AppShop : public NotificationObserver {
public:
    struct Env {
        LayerManager* layers = nullptr;
        INetworkManager* network = nullptr;
        AudioEngine* audio = nullptr;
        Player* player = nullptr;
        std::function<PaymentService*()> payments;
        std::function<BackendServer*()> backend;
        bool odnoklassniki = false;
        // A social network is there to ask friends.
        bool socialAvailable = false;
        runtime::Timers* timers = nullptr;
        const runtime::Clock* clock = nullptr;
        bool coinsGame = false;
        // The coins game's bonus-coins service of the last login (none before it).
        std::function<class BonusCoinsService*()> bonusCoins;
        runtime::IRandomSource* random = nullptr;
    };
    explicit AppShop(Env env);
    ~AppShop() override;
    AppShop(const AppShop&) = delete;
    AppShop& operator=(const AppShop&) = delete;

    // At each login: the shop's pages.
    void onConnectedToBackend(const runtime::Json& data);
    // Opens the shop from that source.
    void openCoinShop(const std::string& source);
    // A new more-lives prompt: over the open dialog when that is the start-level
    // dialog, else behind the open dialogs.
    void showMoreLivesDialog(bool overStartLevelDialog);
    // The more-coins prompt of a coins game, behind the open dialogs; nothing
    // in a lives game or before a login made the bonus-coins service.
    void showMoreCoinsDialog();

    MarketController& market() { return *market_; }
    // The shop as the start-up queue's forced sale source.
    const std::shared_ptr<MarketController>& marketSource() const { return market_; }
    // The running sale, or none.
    AbstractSaleController* sale() const { return sale_.get(); }
    LuckyCardService& luckyCards() { return *luckyCards_; }
    // Builds the sale of a `sale` record as a login does (the debug console's
    // `sale` command); the previous sale goes first. None for an unknown kind.
    AbstractSaleController* startSale(const runtime::Json& record);
    // A record of each kind for the debug console, with the first start's packs.
    static runtime::Json debugSaleRecord(const std::string& type);

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onBuyCoinsClicked(const std::string& source);
    void onPurchaseSuccess(const PaymentDescriptionPtr& description);
    void onMoreLivesClicked();
    void onRefillLivesClicked();
    void onBuyBooster(const std::shared_ptr<Booster>& booster);
    void playSound(const std::string& name);

    SaleServices saleServices();
    class SaleLogView;
    class BonusSource;

    Env env_;
    std::shared_ptr<MarketController> market_;
    std::unique_ptr<AbstractSaleController> sale_;
    std::unique_ptr<LuckyCardService> luckyCards_;
    std::shared_ptr<SaleLogView> saleLog_;
    std::unique_ptr<BonusSource> bonusSource_;
    std::unique_ptr<class MoreCoinsDialogController> moreCoins_;
    // Dropped with the shop: an opener whose art arrives later finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
