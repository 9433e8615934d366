/*
 * Tracks the wild cards a player can use during a round and handles buying more. The player object
 * holds the stock, while opened_ marks a card that lies open but is not yet spent, and
 * AMOUNT_UPDATE tells listeners to read the amounts again. Purchases go out through the store, and
 * their results come back as notifications that are matched by product id.
 */
#include "game_management/game/model/WildCardManager.h"

#include "model/PaymentDescription.h"

#include "core/notifications/NotificationCenter.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "player/Player.h"

namespace game {

Price WildCardPurchase::price() const {
    auto p = PricesStorage::getWildCardPrice();
    return p ? *p : Price(0);
}

WildCardManager::WildCardManager(Player* player, IWildCardStore* store, bool coinsGame) : player_(player), store_(store) {
    // Leaves before any subscription or product request, so such a manager stays passive.
    if (!player_) return;
    amountUpdate();
    // The method names given here must match the keys in notificationHandler().
    NotificationCenter::addObserver(PlayerNotifications::WILD_CARDS_UPDATED, *this, "onStockChanged");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_SUCCESS, *this, "onPurchaseSuccessNotification");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFailedNotification");
    observing_ = true;
    if (coinsGame && store_) {
        store_->requestWildCardProduct([this](const WildCardProduct& product) {
            // Until this answer arrives product_ is empty: wildCardPrice() falls back to the
            // configured price and purchaseWildCard() does nothing.
            product_ = product;
            dispatchEventWith(WildCardManagerEvent::PRICE_UPDATE);
        });
    }
}

void WildCardManager::amountUpdate() {
    if (translateEvents_) dispatchEventWith(WildCardManagerEvent::AMOUNT_UPDATE);
}

std::optional<Price> WildCardManager::wildCardPrice() const {
    if (product_) return product_->price;
    return PricesStorage::getWildCardPrice();
}

int32_t WildCardManager::availableAmount() const {
    if (!player_) return 0;
    const int32_t count = int32_t(player_->wildCardsCount());
    // An open card is still in the player's stock, so it is taken off here: with 3 in stock and
    // one open, this gives 2 while actualAmount() gives 3.
    return opened_ && count > 0 ? count - 1 : count;
}

uint32_t WildCardManager::actualAmount() const { return player_ ? player_->wildCardsCount() : 0; }

void WildCardManager::openWildCard() {
    if (!player_) return;
    opened_ = true;
    amountUpdate();
}

void WildCardManager::useWildCard() {
    used_.inc();
    if (player_) player_->useWildCard();
    // Cleared before the event, so listeners do not see the spent card subtracted as an open one.
    opened_ = false;
    amountUpdate();
}

// Listing the deck covers an open wild card without spending it, so it counts as available again.
void WildCardManager::onDeckListed() {
    if (opened_) {
        opened_ = false;
        amountUpdate();
    }
}

void WildCardManager::onUndo(const Card* deckCard) {
    // When the card back on the deck is a wild card, it is open again; the stock and used_ are not
    // touched.
    if (deckCard && deckCard->kind() == CardKind::WildCard) {
        opened_ = true;
        amountUpdate();
    }
}

void WildCardManager::purchaseWildCard() {
    if (!product_ || !store_) return;
    // Sent before the payment starts, so listeners hear of the start ahead of any result.
    dispatchEventWith(WildCardManagerEvent::START_PURCHASE);
    store_->showPayment(*product_);
}

void WildCardManager::onPurchaseSuccess(const std::string& productId) {
    // The notifications can concern other products, so those with a different id are ignored.
    if (!product_ || product_->id != productId) return;
    dispatchEventWith(WildCardManagerEvent::PURCHASE_SUCCESS);
    if (player_) {
        // Worked out in 64 bits so that it can fall below 0 and be cut there: 5 in stock with 2
        // used gives 3, 1 with 2 used gives 0.
        const int64_t left = int64_t(player_->wildCardsCount()) - usedCount();
        player_->updateWildCards(uint32_t(left < 0 ? 0 : left));
    }
}

void WildCardManager::onPurchaseFailed(const std::string& productId) {
    if (!product_ || product_->id != productId) return;
    dispatchEventWith(WildCardManagerEvent::PURCHASE_FAILED);
}

void WildCardManager::onStockChanged() { amountUpdate(); }

// Binds a method name from the constructor to its member function. The two purchase entries also
// name their notification, as their methods receive the payment.
NotificationHandler WildCardManager::notificationHandler(std::string_view method) {
    static const NotificationHandlers<WildCardManager> handlers{
        {"onStockChanged", &WildCardManager::onStockChanged},
        {"onPurchaseSuccessNotification", LayerManagerNotifications::PURCHASE_SUCCESS,
         &WildCardManager::onPurchaseSuccessNotification},
        {"onPurchaseFailedNotification", LayerManagerNotifications::PURCHASE_FAILED,
         &WildCardManager::onPurchaseFailedNotification}};
    return handlers.bind(*this, method);
}

// Gives an empty id when the payment or its product is null.
std::string WildCardManager::productIdOf(const PaymentDescriptionPtr& payment) {
    return payment && payment->product ? payment->product->id() : std::string();
}

void WildCardManager::onPurchaseSuccessNotification(const PaymentDescriptionPtr& payment) {
    onPurchaseSuccess(productIdOf(payment));
}
void WildCardManager::onPurchaseFailedNotification(const PaymentDescriptionPtr& payment) {
    onPurchaseFailed(productIdOf(payment));
}

// May run twice, since the destructor calls it as well; observing_ makes sure the observer is
// removed once.
void WildCardManager::destroy() {
    if (observing_) NotificationCenter::removeObserverForAllNotifications(this);
    observing_ = false;
    product_.reset();
    store_ = nullptr;
}

}  // namespace game
