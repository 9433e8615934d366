#pragma once

#include <functional>
#include <memory>

#include "dialogs/info/BaseInfoDialog.h"
#include "game_management/game/core/boosters/Booster.h"

namespace game {

// The offer of a booster the player has none of: its name, what it does, its
// picture and its price in coins. Buy closes this dialog, then calls back with
// the booster.
class BuyBoosterDialog : public BaseInfoDialog {
public:
    using BuyCallback = std::function<void(const std::shared_ptr<Booster>& booster)>;
    BuyBoosterDialog(std::shared_ptr<Booster> booster, BuyCallback buy);
    ~BuyBoosterDialog() override;

    GameButton* buyButton() const { return buy_.get(); }

private:
    std::shared_ptr<Booster> booster_;
    BuyCallback onBuy_;
    std::shared_ptr<GameButton> buy_;
};

}  // namespace game
