#pragma once

#include "model/IPaymentLog.h"

#include <algorithm>
#include <functional>

#include "core/binding/Binding.h"
#include "core/utils/CryptInt.h"
#include "model/IBuyable.h"

namespace game {

class Player;

// The purchase-context log as a round tells it of its purchases and deck openings.

// The coins balance spent inside a round. It follows the player's real coins and
// is set back to them when the round is over. Its fields "coinsCount" and
// "score" can be bound.
class GamePlayerBudget : public BindingSource {
public:
    explicit GamePlayerBudget(bool coinsGame, IPaymentLog* paymentLog = nullptr) : coinsGame_(coinsGame), paymentLog_(paymentLog) {}
    ~GamePlayerBudget() override { destroy(); }

    void setPlayer(Player* player);
    void buyItem(const IBuyable& item, const std::function<void(bool)>& callback);
    void addCoins(int64_t count);
    void removeCoins(int64_t count);
    void onGameFinished();
    uint32_t coinsCount() const { return unsignedOf(balance_); }
    int32_t score() const { return score_.value(); }
    bool gameFinished() const { return gameFinished_; }
    void destroy();

    runtime::Json bindingField(std::string_view field) const override;

private:
    static uint32_t unsignedOf(const CryptInt& v) { return v.value() < 0 ? 0 : uint32_t(v.value()); }
    void setBalanceFromPlayer();
    bool coinsGame_;
    IPaymentLog* paymentLog_;
    Player* player_ = nullptr;
    BindingId binding_ = 0;
    CryptInt realCoins_, balance_, score_;
    bool gameFinished_ = false;
};

}  // namespace game
