#pragma once

#include <cstdint>
#include <functional>

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "bonus_coins" area of the coins game: the daily bonus, the game bonus
// and its size. Each operation waits for its own answer: a call while one
// waits sends nothing and its callback never runs (a call without a callback
// is sent and keeps nothing open).
class BackendBonusCoinsProxy : public BaseBackendProxy {
public:
    using ErrorCallback = std::function<void(const runtime::Json& error)>;
    using AmountCallback = std::function<void(const runtime::Json& amount)>;
    // (the answer's error, the delay until the next game bonus, its size; 0 without data)
    using GameBonusCallback = std::function<void(const runtime::Json& error, uint64_t next, uint64_t amount)>;

    BackendBonusCoinsProxy() : BaseBackendProxy("BackendBonusCoinsProxy") {}
    void claimDailyBonus(uint32_t amount, ErrorCallback callback);
    void fetchGameBonusAmount(AmountCallback callback);
    void claimGameBonus(uint32_t gameBonusAmount, GameBonusCallback callback);

private:
    ErrorCallback claimDailyBonusCallback_;
    AmountCallback fetchGameBonusSizeCallback_;
    GameBonusCallback claimGameBonusCallback_;
};

}  // namespace game
