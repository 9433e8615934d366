/*
 * Runs a dialog from construction to teardown around one main clip. show() draws the shadow,
 * places the clip and fades in, and input comes back only in onShown() at the end of the fade.
 * hide() cuts input at once and ends in onHided(), which runs the hidden handlers. The fades are
 * started with the dialog as their target, so killTweensOf(this) can stop them.
 */
#include "screen/layers/AbstractDialog.h"

#include <algorithm>
#include <cmath>

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
// One pointer shared by the dialogs and apart from the layers' own slot. It does not own the
// factory, which must outlive its use here.
IDisplayObjectFactory*& factorySlot() {
    static IDisplayObjectFactory* factory = nullptr;
    return factory;
}

std::shared_ptr<vector::MovieClip> clipOf(const std::string& linkage) {
    return createClipOrEmpty(factorySlot(), linkage, "AbstractDialog displayObjectFactoryNotSet", AbstractDialog::FACTORY_NOT_SET_ID);
}

// Nearest whole number, halves towards positive infinity.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

void AbstractDialog::setDisplayObjectFactory(IDisplayObjectFactory* factory) { factorySlot() = factory; }
IDisplayObjectFactory* AbstractDialog::displayObjectFactory() { return factorySlot(); }

AbstractDialog::AbstractDialog(const std::string& linkage) : mainMovieClip_(clipOf(linkage)) { init(); }

// A null clip is replaced by an empty one, since init() dereferences mainMovieClip_ unchecked.
AbstractDialog::AbstractDialog(std::shared_ptr<vector::MovieClip> movieClip)
    : mainMovieClip_(movieClip ? std::move(movieClip) : std::make_shared<vector::MovieClip>()) {
    init();
}

AbstractDialog::~AbstractDialog() {
    // The fade's lambdas capture a bare this, so none may run once the dialog is gone.
    if (auto t = tweens_) t->killTweensOf(this);
}

void AbstractDialog::init() {
    tweens_ = StarlingEnv::tweens();
    addChild(mainMovieClip_);
    // Measured once: centring keeps using this size even if the clip's content grows later.
    originalWidth = mainMovieClip_->width();
    originalHeight = mainMovieClip_->height();
}

void AbstractDialog::fadeTo(double alpha, std::function<void()> done) {
    StarlingEnv::fade(
        tweens_, this, weak_from_this(), [this] { return static_cast<double>(this->alpha()); },
        [this](double v) { setAlpha(static_cast<float>(v)); }, alpha, 0.5, std::move(done));
}

void AbstractDialog::show(const display::Rectangle& area, double gameWidth, double gameHeight) {
    if (destroyed_) return;
    redrawShadow(area);
    calculateMainMCPosition(area, gameWidth, gameHeight);
    setAlpha(0);
    setInteractionEnabled(false);
    fadeTo(1, [this] { onShown(); });
}

void AbstractDialog::onShown() {
    // A fade that completes after destroy() must not switch input back on or announce the dialog.
    if (destroyed_) return;
    setInteractionEnabled(true);
    shown = true;
    dispatchEventWith(LayerManagerNotifications::DIALOG_SHOWN);
}

void AbstractDialog::hide(bool withAnimation) {
    setInteractionEnabled(false);
    if (withAnimation && !destroyed_) {
        fadeTo(0, [this] { onHided(); });
    } else {
        // Stops a fade-in still under way, which would otherwise raise the alpha again and call
        // onShown() on a hidden dialog. On this path the handlers run before hide() returns.
        if (tweens_) tweens_->killTweensOf(this);
        setAlpha(0);
        onHided();
    }
}

void AbstractDialog::onHided() {
    // The dialog stays alive for the whole pass, even when a handler drops the
    // last other reference to it.
    std::shared_ptr<vector::DisplayObject> keep = sharedSelf();
    hiddenHandlers_.run(*this);
}

void AbstractDialog::addHiddenHandler(const HiddenHandler& handler, bool isPriority) { hiddenHandlers_.add(handler, isPriority); }

void AbstractDialog::removeHiddenHandler(const HiddenHandler& handler) { hiddenHandlers_.remove(handler); }

void AbstractDialog::redrawShadow(const display::Rectangle& area) {
    // Without clearing, each resize would lay another translucent rectangle on the last: two at
    // 0.8 cover 0.96.
    graphics().clear();
    graphics().beginFill(0x000000, SHADOW_ALPHA);
    graphics().drawRect(area.x, area.y, area.width, area.height);
    graphics().endFill();
}

void AbstractDialog::calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) {
    // With area.x 10, area.width 801 and a clip 400 wide, half the spare width is 200.5, rounded
    // to 201, so x is 211. A clip wider than the area gets a negative offset and overhangs both
    // sides.
    setupPosition(roundHalfUp(0.5 * (area.width - originalWidth)) + area.x, roundHalfUp(0.5 * (gameHeight - originalHeight)));
}

void AbstractDialog::setupPosition(double x, double y) {
    if (!mainMovieClip_) return;
    mainMovieClip_->setX(static_cast<float>(x));
    mainMovieClip_->setY(static_cast<float>(y));
    resize.addItemAlign(std::static_pointer_cast<vector::DisplayObject>(mainMovieClip_), ResizeComponent::CENTER);
}

void AbstractDialog::setInteractionEnabled(bool value) {
    setMouseEnabled(value);
    setMouseChildren(value);
}

// Only posts the request; hiding and destroying are left to whoever handles it.
void AbstractDialog::closeSelf() { NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED); }

void AbstractDialog::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a nested destroy() returns at once and a later show() does
    // nothing.
    destroyed_ = true;
    if (tweens_) tweens_->killTweensOf(this);
    mainMovieClip_.reset();
    removeChildren();
    hiddenHandlers_.close();
    resize.destroy();
}

}  // namespace game
