#include "dialogs/market/InfiniteLivesDialog.h"

#include "core/localization/Localization.h"
#include "core/time/TimeUtils.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

InfiniteLivesDialog::InfiniteLivesDialog(uint32_t hours, uint32_t secondsLeft)
    : BaseInfoDialog(INFINITE_LIVES, loc("infinite_lives_start_header"), false) {
    setClosable(false);
    const std::string up =
        markettext::fill(loc("infinite_lives_start_desc_up"), {std::to_string(hours) + " " + locNum(hours, "hours_num_")});
    setNeededText(content(), "message", up + "\n\n\n" + loc("infinite_lives_start_desc_down"));
    setNeededText(content(), "time", TimeUtils::getShortStringFromSeconds(secondsLeft));
    continue_ = makeButton("btn", [this] { closeAction(); });
    if (continue_) continue_->setLabel("label", loc("dialog_btn_continue"));
}

}  // namespace game
