#pragma once

#include <functional>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/IBuyable.h"

namespace game {

// The "in_game_purchases" area: buying an item for coins. One purchase at a
// time: a call while one waits sends nothing and its callback never runs.
class BackendInGamePurchaseProxy : public BaseBackendProxy {
public:
    // (the server confirmed it, the answer's error or null)
    using Callback = std::function<void(bool confirmed, const runtime::Json& error)>;

    BackendInGamePurchaseProxy() : BaseBackendProxy("BackendInGamePurchaseProxy") {}
    void buyItem(const IBuyable& item, Callback callback);
    bool isWaiting() const { return static_cast<bool>(callback_); }

private:
    Callback callback_;
};

}  // namespace game
