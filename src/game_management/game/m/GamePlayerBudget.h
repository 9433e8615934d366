#pragma once

#include <algorithm>
#include <functional>

#include "player/IBuyable.h"

namespace game {

class Player;

// The purchase-context log as a round tells it of its purchases and deck openings.
class IPaymentLog {
public:
    virtual ~IPaymentLog() = default;
    virtual void setGameModel(const class GameModel*) {}
    virtual void openNextDeckCard() {}
    virtual void buyItem(const IBuyable&) {}
    virtual void useBooster(const IBuyable&) {}
};

// The coins balance spent inside a round. It follows the player's real coins and
// is set back to them when the round is over.
class GamePlayerBudget {
public:
    explicit GamePlayerBudget(bool coinsGame, IPaymentLog* paymentLog = nullptr) : coinsGame_(coinsGame), paymentLog_(paymentLog) {}
    ~GamePlayerBudget() { destroy(); }

    void setPlayer(Player* player);
    void buyItem(const IBuyable& item, const std::function<void(bool)>& callback);
    void addCoins(int64_t count);
    void removeCoins(int64_t count);
    void onGameFinished();
    uint32_t coinsCount() const { return balance_; }
    int64_t score() const { return score_; }
    void destroy();

    // Told with the field name ("coinsCount", "score") whenever it changes.
    std::function<void(const char*)> onFieldUpdated;

private:
    void announce(const char* field) {
        if (onFieldUpdated) onFieldUpdated(field);
    }
    bool coinsGame_;
    IPaymentLog* paymentLog_;
    Player* player_ = nullptr;
    uint32_t realCoins_ = 0, balance_ = 0;
    int64_t score_ = 0;
    bool gameFinished_ = false;
};

}  // namespace game
