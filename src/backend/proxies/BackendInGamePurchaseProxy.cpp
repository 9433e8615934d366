#include "backend/proxies/BackendInGamePurchaseProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendInGamePurchaseProxy::buyItem(const IBuyable& item, Callback callback) {
    if (callback_) return;
    callback_ = callback ? std::move(callback) : [](bool, const runtime::Json&) {};
    send(
        BackendProtocol::IN_GAME_PURCHASES_BUY_ITEM,
        {{"price", item.price().amount}, {"id", item.id()}, {"type", item.type()}, {"count", item.count()}},
        [this](const BackendResponse& r) {
            checkResponseError(r);
            const runtime::Json& data = r.data();
            const bool confirmed = data.is_object() && data.contains("confirmed") && data["confirmed"].is_boolean() &&
                                   data["confirmed"].get<bool>();
            Callback callback = std::move(callback_);
            callback_ = nullptr;
            callback(confirmed, r.error());
        },
        [this] { callback_ = nullptr; });
}

}  // namespace game
