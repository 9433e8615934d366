/*
 * Keeps two coin figures for a round: the player's real count and a balance that purchases eat
 * into. An update from the player sets both, purchases and coin changes touch the balance alone,
 * and finishing the round copies the real count back over it. The score moves beside them and may
 * go negative.
 */
#include "game_management/game/m/GamePlayerBudget.h"

#include "player/Player.h"

namespace game {

void GamePlayerBudget::setPlayer(Player* player) {
    // The callback captures this object, so the former player must drop it before another one is
    // attached.
    if (player_) player_->onCoinsCountUpdated = nullptr;
    player_ = player;
    if (!player_) return;
    realCoins_ = balance_ = player_->coinsCount();
    player_->onCoinsCountUpdated = [this](uint32_t value, uint32_t) {
        realCoins_ = balance_ = value;
        announce("coinsCount");
    };
}

void GamePlayerBudget::buyItem(const IBuyable& item, const std::function<void(bool)>& callback) {
    const Price price = item.price();
    if (price.amount < 0 || int64_t(balance_) < price.amount) {
        if (callback) callback(false);
        return;
    }
    if (paymentLog_) paymentLog_->buyItem(item);
    // The check above keeps the price between 0 and the balance, so the unsigned subtraction
    // cannot wrap: 100 coins and a price of 100 leave 0.
    balance_ -= uint32_t(price.amount);
    announce("coinsCount");
    if (callback) callback(true);
}

void GamePlayerBudget::addCoins(int64_t count) {
    if (coinsGame_) {
        // Added in 64 bits and then clamped, so the sum stops at the 32-bit limit instead of
        // wrapping.
        balance_ = uint32_t(std::clamp<int64_t>(int64_t(balance_) + count, 0, 4294967295LL));
        announce("coinsCount");
    }
    score_ += count;
    announce("score");
}

void GamePlayerBudget::removeCoins(int64_t count) {
    if (coinsGame_) {
        balance_ = count >= int64_t(balance_) ? 0 : uint32_t(int64_t(balance_) - count);
        announce("coinsCount");
    }
    score_ -= count;
    announce("score");
}

void GamePlayerBudget::onGameFinished() {
    gameFinished_ = true;
    balance_ = realCoins_;
    announce("coinsCount");
}

void GamePlayerBudget::destroy() {
    if (player_) player_->onCoinsCountUpdated = nullptr;
    player_ = nullptr;
}

}  // namespace game
