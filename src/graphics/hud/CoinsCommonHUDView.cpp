/*
 * Shows one of two free-coins buttons, depending on two flags: whether the bonus can be claimed
 * and whether the host lets the buttons show. Each setter stores its flag before touching the art,
 * so the calls may come in either order. Presses leave as a notification, and the view does not
 * claim anything itself.
 */
#include "graphics/hud/CoinsCommonHUDView.h"

#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "graphics/hud/FreeCoinsButton.h"
#include "graphics/hud/HUDClips.h"
#include "graphics/tooltip/Tooltip.h"
#include "graphics/tooltip/TooltipOverlay.h"

namespace game {

CoinsCommonHUDView::CoinsCommonHUDView(Callbacks callbacks, Options options)
    : CommonHUDView(std::move(callbacks), options) {
    // The one art holds both games' parts; a coins game shows no lives plate.
    hudclips::setVisible(clip_.get(), "lives", false);
    for (const char* name : {"btn_extra_coins", "btn_extra_coins_idle"}) {
        auto target = hudclips::clip(clip_.get(), name);
        // Art without this part gives no button, so the members may be null and are checked at
        // each use.
        if (!target) continue;
        // The face shows the caption of the locale.
        auto button = std::make_shared<FreeCoinsButton>(target, "free_btn");
        button->setSelectHandler([] { NotificationCenter::post(MainLayerNotifications::FREE_COINS_CLICKED); });
        TooltipOverlay::registerTooltip(button->target().get(), loc("free_magic_dialog_title"), Tooltip::DIRECTION_DOWN);
        (std::string(name) == "btn_extra_coins" ? btnExtraCoins_ : btnExtraCoinsIdle_) = button;
    }
    setExtraCoinsButtonVisibility(true);
    onGameBonusAvailable(false);
}

void CoinsCommonHUDView::onGameBonusAvailable(bool value) {
    // Stored before the visibility check, so that a change arriving while the buttons are hidden
    // is applied when they may show again.
    gameBonusAvailable_ = value;
    if (!gameBonusButtonVisible_) return;
    if (btnExtraCoins_) btnExtraCoins_->setVisible(value);
    if (btnExtraCoinsIdle_) btnExtraCoinsIdle_->setVisible(!value);
    hudclips::setVisible(clip_.get(), "free_coins_timer", !value);
    // The animation restarts from frame 1 when the bonus becomes available and stops when it is no
    // longer so.
    auto* face = btnExtraCoins_ ? dynamic_cast<anim::MovieClip*>(btnExtraCoins_->content()) : nullptr;
    if (anim::MovieClip* animation = face ? face->clip("animation") : nullptr) {
        if (value) animation->gotoAndPlay(1);
        else animation->stop();
    }
}

void CoinsCommonHUDView::setGameBonusTime(const std::string& text) {
    // The text is written even while the timer is hidden, so it is current when the timer appears.
    if (anim::ClipTextField* label = hudclips::text(clip_.get(), "free_coins_timer.label")) label->setText(text);
}

void CoinsCommonHUDView::setExtraCoinsButtonVisibility(bool value) {
    gameBonusButtonVisible_ = value;
    if (!value) {
        if (btnExtraCoins_) btnExtraCoins_->setVisible(false);
        if (btnExtraCoinsIdle_) btnExtraCoinsIdle_->setVisible(false);
        hudclips::setVisible(clip_.get(), "free_coins_timer", false);
        return;
    }
    // Showing again replays the last known bonus state, which picks the right one of the two
    // buttons and the timer.
    onGameBonusAvailable(gameBonusAvailable_);
}

void CoinsCommonHUDView::destroy() {
    // These buttons were not handed to the base's destroyer_, so they are destroyed here. Their
    // tooltips are registered by the target's raw pointer and go first, while the target is still
    // there.
    for (const auto& button : {btnExtraCoins_, btnExtraCoinsIdle_})
        if (button) {
            TooltipOverlay::unregisterTooltip(button->target().get());
            button->destroy();
        }
    CommonHUDView::destroy();
}

}  // namespace game
