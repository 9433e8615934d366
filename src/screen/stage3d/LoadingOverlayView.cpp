/*
 * Runs the loading cover as a state machine, HIDDEN, SHOWING, SHOWN and HIDING, whose timed steps
 * end in tween callbacks. A show builds the display tree if there is none, puts it on the overlay
 * and starts a timed tween; a hide fades the black background and then tears the tree down.
 * Listeners are called from setState() and read the new state from the view. The two classes at
 * the end are independent of that machine: a half-dark cover and the turning sprite in its middle,
 * whose texture is shared by all instances.
 */
#include "screen/stage3d/LoadingOverlayView.h"

#include "screen/layers/LayerManager.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/DisplayEvent.h"
#include "display/Texture.h"

namespace game {

LoadingOverlayView::LoadingOverlayView(LayerManager& layerManager)
    : layerManager_(layerManager), tweens_(StarlingEnv::tweens()) {}

LoadingOverlayView::~LoadingOverlayView() {
    *alive_ = false;
    // The tween callbacks capture `this`, so the fades are stopped while the objects that key them
    // still exist.
    killTweens();
    if (content_) layerManager_.removeChildFromOverlay(*content_);
}

// The container's tween carries the end of a show, the background's tween the end of a hide or a
// change of transparency. They run under separate keys, so both have to be killed before a new
// phase starts.
void LoadingOverlayView::killTweens() {
    if (container_) StarlingEnv::killFades(tweens_, *container_);
    if (background_) StarlingEnv::killFades(tweens_, *background_);
}

anim::MovieClip* LoadingOverlayView::spinner() const {
    if (!mc_) return nullptr;
    return dynamic_cast<anim::MovieClip*>(mc_->part("spiner"));
}

// The background goes in first so that the spinner draws above it. When the timeline cannot be
// built, mc_ stays null, the cover works without a spinner and spinner() answers null.
void LoadingOverlayView::build() {
    const float w = static_cast<float>(layerManager_.GAME_WIDTH()), h = static_cast<float>(layerManager_.GAME_HEIGHT());
    container_ = std::make_shared<display::Sprite>();
    background_ = std::make_shared<display::Quad>(w, h, 0x000000);
    background_->setAlpha(static_cast<float>(backgroundAlpha()));
    container_->addChild(background_);
    mc_ = SMovieClip::create("LoadingAnimation");
    if (mc_) {
        LocalizationStarling::translateResources(mc_.get());
        mc_->setX(w / 2);
        mc_->setY(h / 2);
        container_->addChild(mc_);
    }
    content_ = std::make_unique<DisplayContent>(std::vector<DisplayNode>{starlingNode(container_)});
}

// The content is taken off the overlay while it and the container still exist; the pointers are
// dropped last. A null container_ is what tells show() to build a new tree.
void LoadingOverlayView::tearDown() {
    killTweens();
    if (content_) layerManager_.removeChildFromOverlay(*content_);
    if (container_) container_->dispose();
    content_.reset();
    container_.reset();
    background_.reset();
    mc_.reset();
}

void LoadingOverlayView::show() {
    if (state_ == LoadingOverlayState::SHOWING || state_ == LoadingOverlayState::SHOWN) {
        // A later wish to show wins over a hide that waits for the show to end.
        hideRequested_ = false;
        if (container_) container_->setTouchable(true);
        return;
    }
    // Read before setState() overwrites it. A show during the fade-out finds the old tree still
    // there and reuses it, with its background at, say, 0.4 opacity.
    const bool wasHiding = state_ == LoadingOverlayState::HIDING;
    killTweens();
    if (!container_) build();
    container_->setTouchable(true);
    layerManager_.addChildToOverlay(*content_);
    if (anim::MovieClip* s = spinner()) {
        s->play(true);
        s->setVisible(true);
    }
    // Cleared before setState(), because a listener may answer SHOWING with hide(), and that new
    // request has to survive until the show ends.
    hideRequested_ = false;
    setState(LoadingOverlayState::SHOWING);
    // A fade-out cut short leaves the cover part-way: it comes back to full strength.
    if (wasHiding && background_) StarlingEnv::fadeTo(tweens_, *background_, backgroundAlpha(), showingDuration);
    std::weak_ptr<bool> alive = alive_;
    // Nothing here lowers the container's opacity, so this tween to 1 acts as the timer of the
    // show. SHOWING is set beforehand because without a tween manager the callback runs inside
    // this call, and it does nothing in another state.
    StarlingEnv::fadeTo(tweens_, *container_, 1, showingDuration, [this, alive] {
        if (alive.expired() || state_ != LoadingOverlayState::SHOWING) return;
        setState(LoadingOverlayState::SHOWN);
        if (hideRequested_) hide();
    });
}

void LoadingOverlayView::hide() {
    if (state_ == LoadingOverlayState::HIDING || state_ == LoadingOverlayState::HIDDEN) return;
    // Nothing waits under the cover any more: taps reach the screen beneath
    // while the cover finishes its show and fades away.
    if (container_) container_->setTouchable(false);
    if (state_ == LoadingOverlayState::SHOWING) {
        if (!canInterruptShowing) {
            hideRequested_ = true;
            return;
        }
        killTweens();
    }
    hideRequested_ = false;
    if (anim::MovieClip* s = spinner()) {
        s->setVisible(false);
        s->stop(true);
    }
    // Set before the fade starts, since the callback checks for HIDING and may run at once.
    setState(LoadingOverlayState::HIDING);
    std::weak_ptr<bool> alive = alive_;
    StarlingEnv::fadeTo(tweens_, *background_, 0, hidingDuration, [this, alive] {
        if (alive.expired() || state_ != LoadingOverlayState::HIDING) return;
        // The tree goes before HIDDEN is announced, so a listener that calls show() straight away
        // gets a freshly built one.
        tearDown();
        setState(LoadingOverlayState::HIDDEN);
    });
}

// With no cover built, or during a fade-out, just the flag changes; build() or the next show()
// reads it through backgroundAlpha(). Otherwise the background moves between 1 and 0.75.
void LoadingOverlayView::setTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    // While fading out, the fade decides the opacity.
    if (background_ && state_ != LoadingOverlayState::HIDING)
        StarlingEnv::fadeTo(tweens_, *background_, backgroundAlpha(), TRANSPARENT_CHANGE_TIME);
}

int LoadingOverlayView::addStatusListener(std::function<void()> listener) {
    // Ids count up from 1 and are not handed out again, so removing an old id cannot hit a newer
    // listener.
    const int id = ++nextListener_;
    listeners_[id] = std::move(listener);
    return id;
}

void LoadingOverlayView::removeStatusListener(int id) { listeners_.erase(id); }

void LoadingOverlayView::setState(const LoadingOverlayState* state) {
    if (state == state_) return;
    state_ = state;
    // Listeners may add or remove listeners, or destroy the view, while being called. The loop
    // therefore runs over a copy: one added now waits for the next change, one removed now is
    // skipped by the lookup below, and the weak pointer ends the loop once the view is gone.
    const auto listeners = listeners_;
    std::weak_ptr<bool> alive = alive_;
    for (const auto& [id, fn] : listeners) {
        if (alive.expired()) return;
        if (listeners_.count(id) && fn) fn();
    }
}

// PreloadingOverlay -------------------------------------------------------------

PreloadingOverlay::PreloadingOverlay() {
    // Size used when no layer manager exists.
    const float w = 870, h = 670;
    float width = w, height = h;
    if (LayerManager* lm = LayerManager::instance()) {
        width = static_cast<float>(lm->GAME_WIDTH());
        height = static_cast<float>(lm->GAME_HEIGHT());
    }
    auto shade = std::make_shared<display::Quad>(width, height, 0x000000);
    shade->setAlpha(0.5f);
    addChild(shade);
    auto compass = std::make_shared<PreloadingSprite>();
    compass->setX(width / 2);
    compass->setY(height / 2);
    addChild(compass);
}

// PreloadingSprite --------------------------------------------------------------

namespace {
// One slot for all sprites, kept for the rest of the program. Setting it to null makes the next
// texture() call create the plain 64 by 64 one again.
std::shared_ptr<display::Texture>& compassTexture() {
    static std::shared_ptr<display::Texture> texture;
    return texture;
}
}  // namespace

std::shared_ptr<display::Texture> PreloadingSprite::texture() {
    if (!compassTexture()) compassTexture() = display::Texture::fromColor(64, 64, 0xFFE8DCC0);
    return compassTexture();
}

void PreloadingSprite::setTexture(std::shared_ptr<display::Texture> texture) { compassTexture() = std::move(texture); }

PreloadingSprite::PreloadingSprite() {
    auto image = std::make_shared<display::Image>(texture());
    // Rotation turns about the sprite's origin, so the image is shifted by half its size: a 64 by
    // 64 image sits at -32, -32.
    image->setX(-image->width() / 2);
    image->setY(-image->height() / 2);
    addChild(image);
    // The step is in radians per frame, not per second: a full turn takes about 72 frames, and its
    // speed follows the frame rate.
    addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { setRotation(rotation() + STEP); });
}

}  // namespace game
