#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// The daily bonus: the kit's dialog on its first frame, the amount between a
// line of text and a coin, and one claim button. Neither the shadow nor the
// back key closes it while a claim can still succeed; the first press disables
// the button (a second press does nothing) and calls the claim. A failed claim
// (`onClaimFailed`) lets the button be pressed again and the dialog be closed.
class DailyBonusCoinsDialog : public BaseInfoDialog {
public:
    // The width the amount's row is centred in.
    static constexpr double ROW_WIDTH = 568;
    static constexpr double COIN_GAP = 8;

    DailyBonusCoinsDialog(uint32_t amount, std::function<void()> claim);

    void onBonusClaimed();
    void onClaimFailed();
    GameButton* claimButton() const { return claim_.get(); }
    void destroy() override;

private:
    void layoutRow();
    void pressed();

    std::function<void()> claimFunction_;
    std::shared_ptr<GameButton> claim_;
};

}  // namespace game
