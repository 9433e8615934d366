#include "backend/proxies/BackendInGamePurchaseProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendInGamePurchaseProxy::buyItem(const IBuyable& item, Callback callback) {
    if (callback_) return;
    runtime::Json data{{"price", item.price().amount}, {"id", item.id()}, {"type", item.type()}, {"count", item.count()}};
    // Without a callback the purchase is sent and nothing stays open.
    if (!callback) {
        send(BackendProtocol::IN_GAME_PURCHASES_BUY_ITEM, std::move(data));
        return;
    }
    callback_ = std::move(callback);
    send(
        BackendProtocol::IN_GAME_PURCHASES_BUY_ITEM, std::move(data),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            const runtime::Json& data = r.data();
            const bool confirmed = data.is_object() && data.contains("confirmed") && data["confirmed"].is_boolean() &&
                                   data["confirmed"].get<bool>();
            // Cleared after the call, so a purchase made from inside it is still refused.
            Callback callback = callback_;
            callback(confirmed, r.error());
            callback_ = nullptr;
        },
        [this] { callback_ = nullptr; });
}

}  // namespace game
