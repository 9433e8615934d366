/*
 * Keeps a round's working balance apart from the player's real coins and tells bound listeners of
 * each change. Binding a player copies the real coins into both values; purchases and rewards then
 * move only the balance, until a change of the real coins or the round's end overwrites it.
 */
#include "game_management/game/model/GamePlayerBudget.h"

#include "player/Player.h"

namespace game {

// With 100 real coins and 30 spent here, a change of the real coins to 150 makes the balance 150,
// not 120.
void GamePlayerBudget::setBalanceFromPlayer() {
    realCoins_.setValue(int64_t(player_->coinsCount()));
    balance_.setValue(int64_t(player_->coinsCount()));
    Binding::fieldUpdated(*this, "coinsCount");
}

void GamePlayerBudget::setPlayer(Player* player) {
    // The bound callback captures this object, so the old binding must go before another replaces
    // it.
    if (binding_) Binding::unbind(binding_);
    binding_ = 0;
    player_ = player;
    if (!player_) return;
    setBalanceFromPlayer();
    // A change of the real coins during the round replaces the balance.
    binding_ = Binding::bindToFunction(*player_, "coinsCount",
                                       [this](const runtime::Json&, const runtime::Json&, const std::string&,
                                              const BindingDescription&) { setBalanceFromPlayer(); });
}

void GamePlayerBudget::buyItem(const IBuyable& item, const std::function<void(bool)>& callback) {
    const Price price = item.price();
    // A refused purchase changes nothing and isn't logged; a price equal to the balance passes.
    if (price.amount < 0 || int64_t(coinsCount()) < price.amount) {
        if (callback) callback(false);
        return;
    }
    if (paymentLog_) paymentLog_->buyItem(item);
    balance_.sub(double(price.amount));
    Binding::fieldUpdated(*this, "coinsCount");
    if (callback) callback(true);
}

void GamePlayerBudget::addCoins(int64_t count) {
    if (coinsGame_) {
        balance_.setValue(std::clamp<int64_t>(int64_t(coinsCount()) + count, 0, 2147483647));
        Binding::fieldUpdated(*this, "coinsCount");
    }
    // The score moves even when coinsGame_ is false, and without the balance's clamp.
    score_.add(double(count));
    Binding::fieldUpdated(*this, "score");
}

void GamePlayerBudget::removeCoins(int64_t count) {
    if (coinsGame_) {
        // Taking 80 from 50 leaves 0, yet the score still drops by 80.
        balance_.setValue(count >= int64_t(coinsCount()) ? 0 : int64_t(coinsCount()) - count);
        Binding::fieldUpdated(*this, "coinsCount");
    }
    score_.sub(double(count));
    Binding::fieldUpdated(*this, "score");
}

void GamePlayerBudget::onGameFinished() {
    // Set before the update, so listeners already see the round as finished.
    gameFinished_ = true;
    balance_.setValue(int64_t(unsignedOf(realCoins_)));
    Binding::fieldUpdated(*this, "coinsCount");
}

void GamePlayerBudget::destroy() {
    if (binding_) Binding::unbind(binding_);
    // Zeroing the id lets the destructor call this again harmlessly.
    binding_ = 0;
    player_ = nullptr;
}

runtime::Json GamePlayerBudget::bindingField(std::string_view field) const {
    if (field == "coinsCount") return coinsCount();
    if (field == "score") return score();
    return nullptr;
}

}  // namespace game
