/*
 * Declares the handlers for store checks, product queries and purchases for coins. The check needs
 * a connection, as its credit rests on the server's answer, while the others derive from the plain
 * handler and answer from the emulator's data. The two product handlers also own a lifetime flag
 * for callbacks that can come late.
 */
#pragma once

#include <memory>

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "market"/"check": credits a store purchase the server confirmed.
class MarketCheckEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "market"/"product_by_code" and "market"/"get_products": from the product
// list, once the store's details are in.
class MarketProductByCodeEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    ~MarketProductByCodeEmulatorHandler() override { *alive_ = false; }
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;

private:
    // The handler must stay the only strong owner: callbacks hold a weak_ptr, and its lock() fails
    // once this member is destroyed. A callback keeping a shared_ptr would still pass that test
    // after the handler is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
class MarketGetProductsEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    ~MarketGetProductsEmulatorHandler() override { *alive_ = false; }
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "in_game_purchases"/"buy_item": a purchase for coins, checked and applied.
class InGamePurchasesBuyItemEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
