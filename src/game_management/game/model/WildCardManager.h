#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/notifications/NotificationObserver.h"
#include "core/utils/CryptInt.h"
#include "model/IBuyable.h"
#include "runtime/EventDispatcher.h"

namespace game {

class Player;

// The store product of one wild card, as the market answers it.
struct WildCardProduct {
    std::string id;
    Price price;
};

// The market and payment side of buying wild cards through the store (coins game).
class IWildCardStore {
public:
    virtual ~IWildCardStore() = default;
    virtual void requestWildCardProduct(std::function<void(const WildCardProduct&)> callback) = 0;
    // Starts the store payment of the product ("LayerManagerNotifications_showPayment").
    virtual void showPayment(const WildCardProduct& product) = 0;
};

// Watches the player's stock of wild cards for one round. It observes
// "PlayerNotifications_WILD_CARDS_UPDATED" and the payment flow's
// "LayerManagerNotifications_purchaseSuccess" / "_purchaseFailed", whose data is
// the paid product (a WildCardProduct, or its id as a string).
class WildCardManager : public runtime::EventDispatcher, public NotificationObserver {
public:
    // Without a player (help pages, previews) nothing is watched and the amounts read 0.
    explicit WildCardManager(Player* player = nullptr, IWildCardStore* store = nullptr, bool coinsGame = true);
    ~WildCardManager() override { destroy(); }

    std::optional<Price> wildCardPrice() const;
    int32_t availableAmount() const;
    uint32_t actualAmount() const;
    uint32_t usedCount() const { return used_.value() < 0 ? 0 : uint32_t(used_.value()); }
    bool opened() const { return opened_; }
    void openWildCard();
    void useWildCard();
    void onDeckListed();
    void onUndo(const class Card* deckCard);
    void purchaseWildCard();
    // The payment flow's answers for a product.
    void onPurchaseSuccess(const std::string& productId);
    void onPurchaseFailed(const std::string& productId);
    // Stock changed outside the round ("PlayerNotifications_WILD_CARDS_UPDATED").
    void onStockChanged();
    void setTranslateEvents(bool value) { translateEvents_ = value; }
    bool translateEvents() const { return translateEvents_; }
    void destroy();

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onPurchaseSuccessNotification(const PaymentDescriptionPtr& payment);
    void onPurchaseFailedNotification(const PaymentDescriptionPtr& payment);
    static std::string productIdOf(const PaymentDescriptionPtr& payment);
    void amountUpdate();
    Player* player_;
    IWildCardStore* store_;
    std::optional<WildCardProduct> product_;
    bool opened_ = false;
    CryptInt used_;
    bool observing_ = false;
    bool translateEvents_ = true;
};

// What can be bought inside a round besides boosters.
struct PurchaseType {
    static constexpr const char* BOOSTER = "Booster";
    static constexpr const char* UNDO = "Undo";
    static constexpr const char* WILD_CARD = "WildCard";
    static constexpr const char* ADD_CARD = "AddCards";
    static constexpr const char* REFILL_LIVES = "RefillLives";
};

class AdditionalCardsPurchase : public IBuyable {
public:
    static constexpr uint32_t cardsCount = 5;
    explicit AdditionalCardsPurchase(Price price) : price_(price) {}
    Price price() const override { return price_; }
    std::string type() const override { return "inGameAdditionalCards"; }
    std::string id() const override { return "inGameAdditionalCards"; }
    uint32_t count() const override { return 1; }
    std::string logName() const override { return PurchaseType::ADD_CARD; }

private:
    Price price_;
};

class UndoPurchase : public IBuyable {
public:
    explicit UndoPurchase(Price price) : price_(price) {}
    Price price() const override { return price_; }
    std::string type() const override { return "InGameUndo"; }
    std::string id() const override { return "InGameUndo"; }
    uint32_t count() const override { return 1; }
    std::string logName() const override { return PurchaseType::UNDO; }

private:
    Price price_;
};

class WildCardPurchase : public IBuyable {
public:
    Price price() const override;
    std::string type() const override { return "inGameWildCard"; }
    std::string id() const override { return "inGameWildCard"; }
    uint32_t count() const override { return 1; }
    std::string logName() const override { return PurchaseType::WILD_CARD; }
};

}  // namespace game
