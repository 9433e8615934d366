#pragma once

#include <functional>
#include <memory>

#include "game_view/overlay/win/CommonHUDCoinsPlate.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/utils/DialogServices.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/tooltip/TooltipOverlay.h"

namespace game {

class AudioEngine;
class LayerManager;
class Player;

// The hub's side of the common HUD: the tooltip overlay made at initialisation,
// the one HUD controller made when the map is built, the dialogs' and the
// round's ways to both, and the hub's answers to the sound and music buttons.
class CommonHUDHub : public NotificationObserver {
public:
    CommonHUDHub(LayerManager& layers, AudioEngine& audio);
    ~CommonHUDHub() override;
    CommonHUDHub(const CommonHUDHub&) = delete;
    CommonHUDHub& operator=(const CommonHUDHub&) = delete;

    // Makes the one HUD of the game type (once; later calls keep the first).
    CommonHUDController& create(bool coinsGame, Player& player, CommonHUDEnv env);
    CommonHUDController* controller() const { return controller_.get(); }
    // The HUD's coins plate for a round's victory sequence (`OverlayServices::coinsPlate`); null before `create`.
    IVictoryCoinsPlate* victoryCoinsPlate() const { return victoryPlate_.get(); }
    TooltipOverlay& tooltipOverlay() const { return *overlay_; }

    // The level road's moves of the HUD.
    void showPlayerCoins();

    void onSFXClicked();
    void onMusicClicked();
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    class DialogHUD;
    class Tooltips;

    LayerManager& layers_;
    AudioEngine& audio_;
    std::shared_ptr<TooltipOverlay> overlay_;
    std::unique_ptr<CommonHUDController> controller_;
    std::unique_ptr<DialogHUD> dialogHUD_;
    std::unique_ptr<CommonHUDCoinsPlate> victoryPlate_;
    std::unique_ptr<Tooltips> tooltips_;
};

}  // namespace game
