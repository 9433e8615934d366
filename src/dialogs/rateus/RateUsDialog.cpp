#include "dialogs/rateus/RateUsDialog.h"

#include "core/localization/Localization.h"

namespace game {

// The question's negative colours put the red button first: it declines and
// says so, and the green one agrees and says so.
RateUsDialog::RateUsDialog(Callback onAgree, Callback onDeny)
    : QuestionDialog(loc("rate_us_dialog_title"), loc("rate_us_dialog_desc"), true, std::move(onDeny), std::move(onAgree),
                     true) {
    setConfirmLabel(loc("rate_us_dialog_no"));
    setCancelLabel(loc("rate_us_dialog_yes"));
}

}  // namespace game
