#pragma once

#include <memory>

#include "dialogs/round/RoundLayerManager.h"
#include "game_management/module/outside/OutsideServices.h"

namespace game {

class StartLevelDialogController;
class StartLevelDialog;

// The hub's start-level dialog as a round asks for it after a lost round: the
// same controller and dialog the map opens, handed to the round as a dialog
// of kind "StartLevelDialog" that the round's layer manager shows as it is.
class RoundStartLevelDialog : public IStartLevelDialogController {
public:
    explicit RoundStartLevelDialog(StartLevelDialogController& controller) : controller_(controller) {}

    void setLevel(const std::shared_ptr<LevelPreviewData>& preview, const LevelStars& stars,
                  const LevelId& levelId) override;
    // `retry`: opened after a lost round (it then stands 50 units right of the middle).
    std::shared_ptr<GameDialog> getDialog(bool retry) override;
    void setCloseHandler(CloseHandler handler) override;
    void setBeforePlay(BeforePlay handler) override;

private:
    StartLevelDialogController& controller_;
    std::weak_ptr<StartLevelDialog> screen_;
    std::shared_ptr<ScreenGameDialog> dialog_;
};

}  // namespace game
