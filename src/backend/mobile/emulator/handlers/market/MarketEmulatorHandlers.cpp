/*
 * Applies purchases to the emulator's state and answers product queries. A store check turns the
 * server's answer into credits on the profile, while a purchase for coins is left to the in-game
 * purchases object, whose verdict is passed on. The product queries may be answered after the
 * handler has returned, so they carry their own copy of the request and a weak reference that
 * tells whether the handler still exists.
 */
#include "backend/mobile/emulator/handlers/market/MarketEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/AdsConfig.h"

namespace game {

using json::member;

void MarketCheckEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                 Callback callback) {
    _message = message;
    runtime::Json data = response.data();
    auto& profile = _data.profile();
    // The build's local server names the simulated store's order: it is
    // spent in the same saved batch as the credit, so a check answered twice
    // (a crash between the two, a replay) credits once.
    if (const auto order = member(data, "order"); order.is_string() && json::isTrue(member(data, "purchase_made"))) {
        if (_data.isReceiptSpent(order.get<std::string>())) {
            // Replacing the whole answer also drops its pack and count, so the credit below is
            // skipped and the caller learns why.
            data = {{"purchase_made", false}, {"receipt_spent", true}};
        } else {
            _data.spendReceipt(order.get<std::string>());
        }
    }
    // Read again from data, since a spent order has just turned it to false.
    if (json::isTrue(member(data, "purchase_made"))) {
        const auto pack = member(data, "pack");
        if (pack.is_object()) {
            profile.addCoins(json::unsignedOr(member(pack, "coins"), 0));
            if (const auto boosters = member(pack, "boosters"); boosters.is_array())
                for (const auto& id : boosters)
                    if (id.is_string()) profile.addBooster(id.get<std::string>());
            profile.addWildCards(json::unsignedOr(member(pack, "wildCards"), 0));
        } else {
            // Without a pack object the answer is a plain coin purchase: a count of 500 adds 500
            // coins, a missing one adds 0.
            profile.addCoins(json::unsignedOr(member(data, "count"), 0));
        }
    }
    respond(callback, data, profile.toObject());
}

void MarketProductByCodeEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                         Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    // Copied because message is a reference that need not outlive this call, while the product may
    // arrive later.
    BackendMessage request = message;
    _data.products().getProductByCode(json::textOr(member(message.data(), "code")),
                                      [this, alive, request, callback](const runtime::Json& product) {
                                          if (!alive.lock()) return;
                                          // Set only now, as another request may have changed
                                          // _message during the wait.
                                          _message = request;
                                          respond(callback, product);
                                      });
}

void MarketGetProductsEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                       Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    BackendMessage request = message;
    _data.products().getProducts(member(message.data(), "ids"), [this, alive, request, callback](const runtime::Json& list) {
        if (!alive.lock()) return;
        _message = request;
        // An empty list is still an answer with data.
        respond(callback, list.is_null() ? runtime::Json::array() : list);
    });
}

void InGamePurchasesBuyItemEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                            Callback callback) {
    _message = message;
    // The lambda captures callback by reference, so buyItem has to call it before this method
    // returns. The profile form is built inside it, after the purchase was decided.
    _data.inGamePurchases().buyItem(message.data(), [&](bool confirmed, const std::optional<std::string>& error) {
        respond(callback, {{"confirmed", confirmed}}, _data.profile().toObject(),
                error ? runtime::Json(*error) : runtime::Json());
    });
}

}  // namespace game
