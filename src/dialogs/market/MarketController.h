#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/layers/DialogArt.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/market/IMarketSale.h"
#include "dialogs/market/MarketDialog.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "core/notifications/AppNotifications.h"
#include "model/PaymentDescription.h"
#include "model/Product.h"
#include "runtime/Json.h"

namespace game {

class INetworkManager;
class LayerManager;

// The coin shop's controller: which packs the shop shows (the login's pages,
// or the running sale's), the one shop dialog, a tap on a pack turned into a
// store payment, and the running sale offered to the start-up queue.
//
// A pack's coins come only with the payment service's outcome: on
// "LayerManagerNotifications_purchaseSuccess" for a product on show the kept
// success callback runs and "coins_bought_mp3" plays.
class MarketController : public NotificationObserver, public IStartupDialogProvider {
public:
    static constexpr const char* FROM_BUY_BOOSTER = "buy_booster";
    static constexpr const char* FROM_BUY_5_CARDS = "buy_5_cards";
    static constexpr const char* FROM_BUY_COINS = "buy_coins";
    static constexpr const char* FROM_BUY_LEVEL = "buy_level";
    static constexpr const char* FROM_UNDO = "buy_undo";
    static constexpr const char* FROM_REFILL_LIVES = "refill_lives";
    static constexpr const char* FROM_BUY_WILD_CARD = "buy_wild_card";
    static constexpr const char* MAIN_PAGE = "main";
    static constexpr const char* BOUGHT_SOUND = "coins_bought_mp3";

    struct Services {
        // Whether store payments work; with `showAlert` a failure is shown to the player.
        std::function<bool(bool showAlert)> paymentsAvailable;
        // Whether a store payment is open: a pack tapped meanwhile starts nothing.
        std::function<bool()> paymentOpen;
        // Asks the server for the products of those backend ids ("market"/"get_products").
        std::function<void(const std::vector<std::string>& ids, std::function<void(const std::vector<Product>&)> answer)>
            requestProducts;
        LayerManager* layers = nullptr;
        INetworkManager* network = nullptr;
        // Whether the shop lies over the open dialogs at once (a no-turns or a
        // start-level dialog is open or waiting) rather than waiting behind them.
        std::function<bool()> overOpenDialogs;
        std::function<void(const std::string& sound)> playSound;
        // Told where the shop was opened from (the analytics and the purchase descriptions).
        std::function<void(const std::string& source)> onMarketOpenFrom;
        bool hidePriceInBigSlots = false;
    };

    explicit MarketController(Services services);
    ~MarketController() override;

    // At each login: the login's shop pages (page name to product ids) and the sale.
    void onConnectedToBackend(const runtime::Json& pages, IMarketSale* sale);
    // The sale went (a new login builds the next one).
    void forgetSale(IMarketSale* sale) {
        if (sale_ == sale) sale_ = nullptr;
    }

    // Opens the shop, unless it is already open or waiting or payments do not
    // work; `onHidden` runs when the shown dialog has hidden.
    void showDialog(const std::string& source, std::function<void()> onHidden = {});
    // The shop dialog, made and filled on first use.
    std::shared_ptr<MarketDialog> getDialog();
    void buyCoinsProduct(const Product& product, std::function<void()> onSuccess = {});

    bool isNeedToShowStartupDialog() override;
    std::shared_ptr<IDialog> createStartupDialog() override;
    std::vector<std::string> startupDialogArt() const override { return {DialogArt::SALES}; }
    bool force() const override { return true; }

    const std::vector<std::shared_ptr<const Product>>& products() const { return products_; }
    const std::string& currentPage() const { return currentPage_; }
    const runtime::Json& pages() const { return pages_; }
    IMarketSale* sale() const { return sale_; }
    const std::shared_ptr<MarketDialog>& dialog() const { return dialog_; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onBuy(const std::string& code);
    void onPurchaseSuccess(const PaymentDescriptionPtr& description);
    void onPurchaseFailed(const PaymentDescriptionPtr& description);
    bool onShow(const PaymentDescriptionPtr& description) const;
    std::vector<std::string> productIds() const;

    Services services_;
    std::shared_ptr<MarketDialog> dialog_;
    std::vector<std::shared_ptr<const Product>> products_;
    std::function<void()> onSuccess_;
    IMarketSale* sale_ = nullptr;
    runtime::Json pages_ = runtime::Json::object();
    std::string currentPage_ = MAIN_PAGE;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
