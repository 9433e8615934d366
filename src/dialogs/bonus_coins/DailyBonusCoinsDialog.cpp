#include "dialogs/bonus_coins/DailyBonusCoinsDialog.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/localization/Localization.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

DailyBonusCoinsDialog::DailyBonusCoinsDialog(uint32_t amount, std::function<void()> claim)
    : BaseInfoDialog("", loc("daily_bonus_dialog_title"), false), claimFunction_(std::move(claim)) {
    setClosable(false);
    anim::MovieClip* v = view();
    if (!v) return;
    setNeededText(v, "precount", loc("daily_bonus_dialog_desc_fsecond_line_start"));
    setNeededText(v, "count",
                  VStringUtils::fillPlaceholders(loc("daily_bonus_dialog_desc_fsecond_line_end"),
                                                 {std::to_string(amount), locNum(amount, "coin_num_")}));
    layoutRow();
    if (auto clip = neededClip(v, "btn_claim")) {
        claim_ = std::make_shared<GameButton>(clip);
        claim_->setLabel("count", std::to_string(amount));
        claim_->setSelectHandler([this] { pressed(); });
        destroyer().addChild(claim_);
    }
}

void DailyBonusCoinsDialog::layoutRow() {
    anim::MovieClip* v = view();
    // The texts were told, if missing, when they were set.
    anim::ClipTextField* precount = v->textField("precount");
    anim::ClipTextField* count = v->textField("count");
    display::DisplayObject* coin = ArtContract::part(v, "coin");
    if (!precount || !count || !coin) return;
    const double preWidth = precount->textWidth(), countWidth = count->textWidth();
    precount->setFieldSize(preWidth + 4, precount->fieldHeight());
    count->setFieldSize(countWidth + 4, count->fieldHeight());
    const double total = preWidth + coin->width() + countWidth + COIN_GAP;
    const double left = -ROW_WIDTH / 2 + std::floor((ROW_WIDTH - total) / 2);
    precount->setX(static_cast<float>(left));
    coin->setX(static_cast<float>(left + preWidth + COIN_GAP));
    count->setX(static_cast<float>(coin->x() + coin->width()));
}

void DailyBonusCoinsDialog::pressed() {
    if (!claim_ || !claim_->enabled()) return;
    claim_->setEnabled(false);
    claim_->setSelectHandler([] {});
    if (claimFunction_) claimFunction_();
}

void DailyBonusCoinsDialog::onBonusClaimed() { closeAction(); }

void DailyBonusCoinsDialog::onClaimFailed() {
    if (isDestroyed()) return;
    if (claim_) {
        claim_->setEnabled(true);
        claim_->setSelectHandler([this] { pressed(); });
    }
    // The player may try again or leave; the bonus stays for a later start.
    setClosable(true);
    if (auto anim = neededClip(view(), "btn_close_anim")) anim->setVisible(true);
}

void DailyBonusCoinsDialog::destroy() {
    if (isDestroyed()) return;
    claimFunction_ = nullptr;
    claim_.reset();
    BaseInfoDialog::destroy();
}

}  // namespace game
