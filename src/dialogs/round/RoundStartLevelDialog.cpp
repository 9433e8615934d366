#include "dialogs/round/RoundStartLevelDialog.h"

#include "dialogs/start_level/StartLevelDialogController.h"

namespace game {

void RoundStartLevelDialog::setLevel(const std::shared_ptr<LevelPreviewData>& preview, const LevelStars& stars,
                                     const LevelId& levelId) {
    controller_.setLevel(preview, stars, levelId);
}

std::shared_ptr<GameDialog> RoundStartLevelDialog::getDialog(bool retry) {
    std::shared_ptr<StartLevelDialog> screen = controller_.getDialog(retry);
    if (!screen) return nullptr;
    // One round dialog per dialog on the screen: a new one once the old has gone.
    if (!dialog_ || screen_.lock() != screen) {
        dialog_ = std::make_shared<ScreenGameDialog>(GameDialog::START_LEVEL, screen);
        dialog_->destroyOnHide = true;
        screen_ = screen;
    }
    return dialog_;
}

void RoundStartLevelDialog::setCloseHandler(CloseHandler handler) { controller_.setCloseHandler(std::move(handler)); }

void RoundStartLevelDialog::setBeforePlay(BeforePlay handler) {
    if (!handler) {
        controller_.beforePlay = nullptr;
        return;
    }
    controller_.beforePlay = [handler](const StartLevelData& data, std::function<void()> play) {
        handler(StartData{data.price, data.boosterIdsToAutoUse.value_or(std::vector<std::string>{})}, std::move(play));
    };
}

}  // namespace game
