/*
 * Ties a chest button, its tooltip and a passing arrow to one clip. The constructor wraps the clip
 * in the button and routes its select callback to onPressed, which runs the outside handler and
 * then removes the arrow. showStartAnimation makes the arrow on first use and reuses it until a
 * press or destroy takes it away. Without a clip no button is made and the show methods do
 * nothing.
 */
#include "map/ExpertLevelsButtonView.h"

#include "core/localization/Localization.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "graphics/tooltip/TooltipOverlay.h"
#include "tween/TweenManager.h"

namespace game {

ExpertLevelsButtonView::ExpertLevelsButtonView(std::shared_ptr<anim::MovieClip> buttonTarget)
    : target_(std::move(buttonTarget)) {
    if (!target_) return;
    button_ = std::make_unique<GameButtonExpertLevels>(target_);
    button_->setSelectHandler([this] { onPressed(); });
    addChild(target_);
    TooltipOverlay::registerTooltip(target_.get(), loc("expert_levels_dialog_header"), 2, 0, 5);
}

ExpertLevelsButtonView::~ExpertLevelsButtonView() {
    if (target_) TooltipOverlay::unregisterTooltip(target_.get());
}

void ExpertLevelsButtonView::showProgress(const std::string& progress) {
    if (button_) button_->showProgress(progress);
}

void ExpertLevelsButtonView::showStartAnimation() {
    if (!target_) return;
    if (!arrow_) {
        arrow_ = SMovieClip::create(ARROW_TIMELINE);
        if (arrow_) addChild(arrow_);
    }
    if (arrow_) {
        // Just above the chest's top when the chest is centred on its origin.
        arrow_->setX(target_->x());
        // A chest 100 high at y = 200 puts the arrow at 200 - (50 + 14) = 136.
        arrow_->setY(target_->y() - (target_->height() / 2 + ARROW_GAP));
        arrow_->setAlpha(0);
        if (auto tweens = StarlingEnv::tweens()) {
            // A repeated call reuses the arrow, so an earlier fade has to end before a new one
            // drives its alpha.
            tweens->killTweensOf(arrow_.get());
            std::weak_ptr<anim::MovieClip> weak = arrow_;
            tweens->to(arrow_, ARROW_FADE)
                .prop(
                    "alpha", [weak] { auto a = weak.lock(); return a ? a->alpha() : 0.0; },
                    [weak](double v) { if (auto a = weak.lock()) a->setAlpha(float(v)); }, 1.0)
                .ease(tween::Ease::quadOut());
        } else {
            arrow_->setAlpha(1);
        }
    }
    if (button_) button_->showStartAnimation();
}

void ExpertLevelsButtonView::onPressed() {
    if (clickHandler_) {
        // The copy keeps the running function alive if the handler itself calls setSelectHandler.
        auto handler = clickHandler_;
        handler();
    }
    hideArrow();
}

void ExpertLevelsButtonView::hideArrow() {
    if (!arrow_) return;
    if (auto tweens = StarlingEnv::tweens()) tweens->killTweensOf(arrow_.get());
    arrow_->removeFromParent(true);
    arrow_.reset();
}

void ExpertLevelsButtonView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hideArrow();
    dispose();
}

void ExpertLevelsButtonView::dispose() {
    if (target_) TooltipOverlay::unregisterTooltip(target_.get());
    if (button_) {
        button_->destroy();
        button_.reset();
    }
    display::Sprite::dispose();
}

}  // namespace game
