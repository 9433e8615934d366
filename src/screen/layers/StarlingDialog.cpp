#include "screen/layers/StarlingDialog.h"

#include <algorithm>
#include <cmath>

#include "screen/layers/LayerManager.h"
#include "screen/layers/ResizeComponent.h"
#include "anim/AssetTextures.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/KeyboardEvent.h"
#include "display/TouchEvent.h"

namespace game {

namespace {
// Nearest whole number, halves towards positive infinity.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

StarlingDialog::StarlingDialog(const std::string& timelineName, bool closable)
    : mainMovieClip_(std::make_shared<SMovieClip>(timelineName)) {
    // Named after its art, so that scripted runs and tests find it ("StartLevelDialog/btn_play").
    setName(timelineName);
    init(closable);
}

StarlingDialog::StarlingDialog(std::shared_ptr<anim::MovieClip> movieClip, bool closable)
    : mainMovieClip_(std::move(movieClip)) {
    init(closable);
}

StarlingDialog::~StarlingDialog() { StarlingEnv::killFades(tweens_, *this); }

void StarlingDialog::init(bool closable) {
    tweens_ = StarlingEnv::tweens();
    shown = false;
    closable_ = closable;
    if (mainMovieClip_) {
        addChild(mainMovieClip_);
        originalWidth = mainMovieClip_->width();
        originalHeight = mainMovieClip_->height();
    }
    keyListener_ = addEventListener(display::DisplayEvent::KEY_DOWN, [this](runtime::Event& e) { onKeyDown(e); });
}

std::vector<DisplayNode> StarlingDialog::contentList() { return {starlingNode(sharedSelf())}; }

void StarlingDialog::show(const display::Rectangle& area, double gameWidth, double gameHeight) {
    if (destroyed_) return;
    hiding_ = false;
    preShow();
    scaleMainMovieClip(gameWidth, gameHeight);
    calculateMainMCPosition(area, gameWidth, gameHeight);
    laidOut_ = true;
    prepareShow();
    drawShadow(area);
    shadow_->setAlpha(0);
    StarlingEnv::fadeTo(tweens_, *shadow_, SHADOW_STRONG, timeShowShadow());
    setOpening(true);
    playShowAnimation([this] { onShowComplete(); });
}

void StarlingDialog::onShowComplete() {
    if (destroyed_) return;
    setOpening(false);
    setInteractionEnabled(true);
    shown = true;
    dispatchEventWith(LayerManagerNotifications::DIALOG_SHOWN);
    onShown();
}

void StarlingDialog::setOpening(bool value) {
    // While it opens the dialog is the target of every touch on it, its shadow
    // included: nothing inside it reacts (its buttons show no press they would
    // not act on), and nothing under it hears the touch either.
    opening_ = value;
    setTouchGroup(value);
}

void StarlingDialog::calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) {
    setupPosition(roundHalfUp(0.5 * (area.width - originalWidth) + area.x), roundHalfUp(0.5 * (gameHeight - originalHeight)));
}

void StarlingDialog::setupPosition(double x, double y) {
    if (!mainMovieClip_) return;
    mainMovieClip_->setX(static_cast<float>(x));
    mainMovieClip_->setY(static_cast<float>(y));
}

void StarlingDialog::playShowAnimation(std::function<void()> completeCallback) {
    StarlingEnv::fadeTo(tweens_, *this, 1, 0.5, std::move(completeCallback));
}

void StarlingDialog::hide(bool withAnimation) {
    if (destroyed_) {
        onHided();
        return;
    }
    hiding_ = true;
    setOpening(false);
    setInteractionEnabled(false);
    if (withAnimation) {
        StarlingEnv::fadeTo(tweens_, *this, 0, 0.5, [this] { onHided(); });
    } else {
        StarlingEnv::killFades(tweens_, *this);
        setAlpha(0);
        onHided();
    }
}

void StarlingDialog::hideShadow() {
    if (shadow_) StarlingEnv::fadeTo(tweens_, *shadow_, 0, timeShowShadow());
}

void StarlingDialog::onHided() {
    // The dialog stays alive for the whole pass, even when a handler drops the
    // last other reference to it.
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    hiddenHandlers_.run(*this);
}

void StarlingDialog::addHiddenHandler(const HiddenHandler& handler, bool isPriority) { hiddenHandlers_.add(handler, isPriority); }

void StarlingDialog::removeHiddenHandler(const HiddenHandler& handler) { hiddenHandlers_.remove(handler); }

void StarlingDialog::onResize(const display::Rectangle& area) {
    drawShadow(area);
    if (destroyed_ || !laidOut_ || !mainMovieClip_) return;
    // Scaled and placed again as a dialog shown at the new size is.
    const double gameWidth = ResizeComponent::currentWidth(), gameHeight = ResizeComponent::currentHeight();
    scaleMainMovieClip(gameWidth, gameHeight);
    calculateMainMCPosition(area, gameWidth, gameHeight);
}

double StarlingDialog::fittedHeight(double gameWidth, double gameHeight) {
    const Size& design = ResizeComponent::WEB;
    return std::min(gameHeight, gameWidth * design.height() / design.width());
}

void StarlingDialog::drawShadow(const display::Rectangle& area) {
    if (destroyed_) return;
    if (!shadow_) {
        shadow_ = std::make_shared<display::Quad>(1, 1, 0x000000);
        shadow_->addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) {
            auto& touch = static_cast<display::TouchEvent&>(e);
            if (!touch.getTouch(shadow_.get(), display::TouchPhase::Began)) return;
            requestClose(CloseRoute::Shadow);
        });
        addChildAt(shadow_, 0);
    } else if (getChildIndex(shadow_.get()) != 0) {
        addChildAt(shadow_, 0);
    }
    shadow_->setAlpha(static_cast<float>(SHADOW_STRONG));
    shadow_->setX(area.x);
    shadow_->setY(area.y);
    shadow_->setSize(area.width, area.height);
}

void StarlingDialog::requestClose(CloseRoute route) {
    if (destroyed_ || hiding_) return;
    onCloseRequested(route);
}

void StarlingDialog::onCloseRequested(CloseRoute) {
    if (closable_) closeAction();
}

void StarlingDialog::closeAction() {
    if (LayerManager* lm = LayerManager::instance()) {
        if (lm->isDialogOpenOrQueued(this)) lm->hideDialog(*this, true);
        return;
    }
    NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
}

void StarlingDialog::onKeyDown(runtime::Event& event) {
    auto& key = static_cast<display::KeyboardEvent&>(event);
    // Whether the application stopped the key's default action for the system
    // does not matter here: only another dialog taking it in this pass does.
    if (key.keyCode() != display::Keyboard::BACK || key.taken() || destroyed_) return;
    LayerManager* lm = LayerManager::instance();
    if (!lm) return;
    std::shared_ptr<IDialog> current = lm->currentDialog();
    if (current.get() != static_cast<IDialog*>(this)) return;
    // One press closes one dialog: the next dialog to become current in this
    // same pass over the stage sees the key as taken.
    key.take();
    key.preventDefault();
    requestClose(CloseRoute::BackKey);
}

void StarlingDialog::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (keyListener_) removeEventListener(keyListener_);
    keyListener_ = 0;
    StarlingEnv::killFades(tweens_, *this);
    if (shadow_) {
        StarlingEnv::killFades(tweens_, *shadow_);
        shadow_->removeFromParent(true);
        shadow_.reset();
    }
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    // The dialog's art is decoded anew when one opens again (its files stay
    // in memory): its atlas textures go with it unless something else on
    // screen draws from them too.
    const auto art = anim::AssetTextures::assetsIn(*this);
    removeFromParent(false);
    dispose();
    mainMovieClip_.reset();
    anim::AssetTextures::releaseUnused(art);
    hiddenHandlers_.close();
}

}  // namespace game
