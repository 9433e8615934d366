#pragma once

#include <functional>

#include "dialogs/info/QuestionDialog.h"

namespace game {

// The rate-us question with the chameleon: the green button ("Rate") agrees,
// the red one ("No, thanks") declines, and so does a tap on the backdrop: a
// player who taps past the question is never sent to the store. The back key
// leaves it open.
class RateUsDialog : public QuestionDialog {
public:
    explicit RateUsDialog(Callback onAgree, Callback onDeny = {});

    GameButton* rateButton() const { return noButton(); }
    GameButton* declineButton() const { return yesButton(); }

protected:
    void onCloseRequested(CloseRoute route) override {
        if (route == CloseRoute::Shadow) onYesClicked();
    }
};

}  // namespace game
