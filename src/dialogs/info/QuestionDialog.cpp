#include "dialogs/info/QuestionDialog.h"

#include "anim/ClipParts.h"
#include "core/localization/Localization.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

QuestionDialog::QuestionDialog(const std::string& title, const std::string& description, bool negative,
                               Callback confirmCallback, Callback cancelCallback, bool withCham)
    : BaseInfoDialog(withCham ? QUESTION_WITH_CHAM : QUESTION, title, false),
      confirm_(std::move(confirmCallback)),
      cancel_(std::move(cancelCallback)) {
    if (anim::ClipTextField* desc = neededText(content(), "desc")) {
        desc->setText(description);
        desc->setVerticalAlign("middle");
    }
    yes_ = makeButton("btn_yes", [this] { onYesClicked(); });
    no_ = makeButton("btn_no", [this] { onNoClicked(); });
    if (yes_) setButtonColor(*yes_, negative ? BTN_RED : BTN_GREEN);
    if (no_) setButtonColor(*no_, negative ? BTN_GREEN : BTN_RED);
    setConfirmLabel(loc("exit_game_dialog_btn_yes"));
    setCancelLabel(loc("exit_game_dialog_btn_no"));
}

void QuestionDialog::setConfirmLabel(const std::string& text) {
    if (yes_) yes_->setLabel("label", text);
}

void QuestionDialog::setCancelLabel(const std::string& text) {
    if (no_) no_->setLabel("label", text);
}

void QuestionDialog::answer(Callback& callback) {
    if (answered_ || isDestroyed()) return;
    answered_ = true;
    Callback call = std::move(callback);
    confirm_ = nullptr;
    cancel_ = nullptr;
    closeAction();
    if (call) call();
}

void QuestionDialog::onYesClicked() { answer(confirm_); }
void QuestionDialog::onNoClicked() { answer(cancel_); }

void QuestionDialog::destroy() {
    confirm_ = nullptr;
    cancel_ = nullptr;
    BaseInfoDialog::destroy();
}

ExitGameDialog::ExitGameDialog(Callback confirmCallback)
    : QuestionDialog(loc("exit_game_dialog_title"), loc("exit_game_dialog_desc"), true, std::move(confirmCallback)) {}

}  // namespace game
