/*
 * Moves a target between its own parent and a container that lies above a dimming quad and below
 * an arrow. Setting a target shows the view on the layer manager's overlay and remembers the old
 * parent and child index; clearing or changing it undoes that first. The fades run on the shared
 * tweens, and hiding cancels them.
 */
#include "graphics/starling/ShadowSwapLayerSelection.h"

#include <algorithm>
#include <stdexcept>

#include "screen/layers/LayerManager.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "screen/stage3d/StarlingUtil.h"

namespace game {

namespace {
constexpr float GAME_WIDTH = 870, GAME_HEIGHT = 670;
}

ShadowSwapLayerSelection::ShadowSwapLayerSelection(double alpha, double fadeIn)
    : view_(std::make_shared<display::Sprite>()), shadow_(std::make_shared<display::Quad>(1.f, 1.f, 0x000000)),
      container_(std::make_shared<display::Sprite>()), arrow_(SMovieClip::create("LearningArrow")),
      shadowAlpha_(std::clamp(alpha, 0.0, 1.0)), fadeDuration_(fadeIn < 0 ? 0 : fadeIn) {
    shadow_->setAlpha(0);
    view_->addChild(shadow_);
    view_->addChild(container_);
    if (arrow_) {
        const display::Rectangle b = arrow_->getBounds(arrow_.get());
        // The pivot sits at the middle of the arrow's art, so placing the arrow positions its
        // centre, not its origin.
        arrow_->setPivotX(b.x + b.width / 2);
        arrow_->setPivotY(b.y + b.height / 2);
        arrow_->setAlpha(0);
        arrow_->setTouchable(false);
        view_->addChild(arrow_);
    }
}

ShadowSwapLayerSelection::~ShadowSwapLayerSelection() { destroy(); }

std::vector<DisplayNode> ShadowSwapLayerSelection::contentList() { return {starlingNode(view_)}; }

// Read when the spotlight next goes up; a shadow already shown keeps its fade.
void ShadowSwapLayerSelection::setShadowAlpha(double value) { shadowAlpha_ = std::clamp(value, 0.0, 1.0); }

void ShadowSwapLayerSelection::setTarget(std::shared_ptr<display::DisplayObject> target) {
    if (destroyed_) throw std::logic_error("Could not use after destroy");
    if (target == target_) return;
    // Hiding works on the current target, so it must run before the new one is stored.
    if (target_) hide();
    target_ = std::move(target);
    if (target_) show();
}

void ShadowSwapLayerSelection::setArrowTarget(std::optional<display::Rectangle> globalBounds) {
    // Kept even while no target is set, and applied when the next one is shown.
    arrowTarget_ = globalBounds;
    if (target_) placeArrow();
}

void ShadowSwapLayerSelection::show() {
    if (auto* lm = LayerManager::instance()) lm->addChildToOverlay(*this);
    // These sizes serve when there is no layer manager.
    float w = GAME_WIDTH, h = GAME_HEIGHT;
    if (auto* lm = LayerManager::instance()) {
        w = static_cast<float>(lm->size().currentWidth());
        h = static_cast<float>(lm->size().currentHeight());
    }
    shadow_->setSize(w, h);
    auto tweens = StarlingEnv::tweens();
    if (arrow_) StarlingEnv::fadeTo(tweens, *arrow_, 1, 0.4);
    StarlingEnv::fadeTo(tweens, *shadow_, shadowAlpha_, fadeDuration_);
    if (auto* parent = target_->parent()) {
        auto shared = std::dynamic_pointer_cast<display::DisplayObjectContainer>(parent->sharedSelf());
        originalContainer_ = shared;
        // Parent and index must be read before the move below, which takes the target out of that
        // parent.
        originalIndex_ = parent->getChildIndex(target_.get());
        StarlingUtil::addInSamePlace(target_, *container_);
    } else {
        originalContainer_.reset();
        originalIndex_ = -1;
        container_->addChild(target_);
    }
    placeArrow();
    if (arrow_) {
        arrow_->loopAll(true);
        arrow_->play(true);
    }
    shown_ = true;
}

void ShadowSwapLayerSelection::hide() {
    if (auto original = originalContainer_.lock()) {
        // The old parent may have lost children meanwhile: a stored index of 5 with 3 children
        // left becomes 3, the end of the list.
        const int index = std::min(std::max(originalIndex_, 0), original->numChildren());
        StarlingUtil::addInSamePlace(target_, *original, index);
    } else {
        // The target had no parent, or that parent no longer exists, so it ends up without one.
        target_->removeFromParent();
    }
    originalContainer_.reset();
    auto tweens = StarlingEnv::tweens();
    StarlingEnv::killFades(tweens, *shadow_);
    if (arrow_) {
        StarlingEnv::killFades(tweens, *arrow_);
        arrow_->stop(true);
    }
    if (auto* lm = LayerManager::instance()) lm->removeChildFromOverlay(*this);
    view_->removeFromParent();
    shown_ = false;
}

void ShadowSwapLayerSelection::placeArrow() {
    if (!arrow_ || !target_) return;
    display::Rectangle area;
    if (arrowTarget_) {
        // Both corners are converted, not just the origin, so the view's scale applies to the size
        // too: 100 global units are 50 local ones at scale 2.
        const display::Point tl = view_->globalToLocal({arrowTarget_->x, arrowTarget_->y});
        const display::Point br = view_->globalToLocal({arrowTarget_->right(), arrowTarget_->bottom()});
        area = display::Rectangle(tl.x, tl.y, br.x - tl.x, br.y - tl.y);
    } else {
        area = target_->getBounds(view_.get());
    }
    // For an area at (100, 200) that is 50 wide, the arrow's centre lands at (122, 130).
    arrow_->setX(area.x + area.width / 2 + ARROW_PADDING_X);
    arrow_->setY(area.y + ARROW_PADDING_Y);
}

void ShadowSwapLayerSelection::destroy() {
    // The destructor calls this too, so a second call must do nothing.
    if (destroyed_) return;
    // Hiding first takes the target out of the view's tree, so disposing the view does not reach
    // it.
    if (target_) hide();
    target_.reset();
    destroyed_ = true;
    view_->dispose();
    arrow_.reset();
}

}  // namespace game
