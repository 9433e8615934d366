/*
 * Turns an animation clip into a button with out, over and pressed looks. Touch events on the hit
 * area, which is the clip itself unless another is set, reach onTouch, and that picks a state
 * method or runs the select handler. Each state method sets the frame or the content offset, then
 * the darkening, and applies the stored content properties again. The clip carries a pointer back
 * to the button, which destroy clears along with the listeners, as they capture the button too.
 */
#include "screen/stage3d/GameButton.h"

#include <algorithm>
#include <cmath>

#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/ContentProperties.h"
#include "display/ColorMatrixFilter.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"

namespace game {

GameButton::GameButton(std::shared_ptr<anim::MovieClip> target, std::string contentName, bool useFrameScheme)
    : target_(std::move(target)), contentName_(std::move(contentName)) {
    if (!target_) return;
    // One frame gives scheme 1, where a press moves the content; two give 2 and three or more give
    // 3, where it changes the frame. 0 does neither.
    frameScheme_ = useFrameScheme ? std::min(target_->totalFrames(), 3) : 0;
    target_->setProperty(OWNER_SIGNATURE, this);
    target_->setTouchGroup(true);
    // Must be read before setOutState, which already places the content by it.
    if (display::DisplayObject* c = content()) contentRestY_ = c->y();
    setOutState();
    setHitArea(target_);
    stageListener_ = target_->addEventListener(display::DisplayEvent::ADDED_TO_STAGE, [this](runtime::Event&) { setOutState(); });
}

GameButton::~GameButton() { destroy(); }

GameButton* GameButton::tryGetByTarget(const display::DisplayObject* object) {
    auto clip = dynamic_cast<const anim::MovieClip*>(object);
    if (!clip) return nullptr;
    const std::any* value = clip->property(OWNER_SIGNATURE);
    if (!value) return nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing;
    // after destroy the stored pointer itself is null.
    if (auto b = std::any_cast<GameButton*>(value)) return *b;
    return nullptr;
}

display::DisplayObject* GameButton::content() const { return target_ ? target_->part(contentName_) : nullptr; }

display::DisplayObjectContainer* GameButton::contentAsContainer() const {
    return dynamic_cast<display::DisplayObjectContainer*>(content());
}

display::DisplayObject* GameButton::getSubContent(const std::string& name) const {
    if (auto clip = dynamic_cast<anim::MovieClip*>(content())) return clip->part(name);
    if (auto c = contentAsContainer()) return c->getChildByName(name).get();
    return nullptr;
}

void GameButton::setLabel(const std::string& textFieldName, const std::string& text) {
    // Replaces all that was kept for this field, not just its text.
    props_[textFieldName] = runtime::Json{{"text", text}};
    updateContent();
}

void GameButton::assignProperties(const runtime::Json& props) {
    ContentProperties::merge(props_, props);
    updateContent();
}

void GameButton::updateContent() {
    if (display::DisplayObject* c = content()) ContentProperties::apply(*c, props_);
}

GameButton& GameButton::extendHitArea(float addSize, float alpha) {
    if (!target_) return *this;
    // Measured in the clip's own coordinates: 100 x 40 at 0, 0 with addSize 10 gets a quad of 120
    // x 60 at -10, -10. The quad becomes a child of the clip, so a hit area set elsewhere does not
    // grow.
    display::Rectangle b = target_->getBounds(target_.get());
    auto area = std::make_shared<display::Quad>(b.width + 2 * addSize, b.height + 2 * addSize, 0xFFFFFF);
    area->setX(b.x - addSize);
    area->setY(b.y - addSize);
    area->setAlpha(alpha);
    target_->addChild(area);
    return *this;
}

void GameButton::placeContent(float offset) {
    // Counts from the rest position and not the current one, so repeated calls do not add up;
    // trunc keeps the coordinate whole.
    if (display::DisplayObject* c = content()) c->setY(std::trunc(contentRestY_ + offset));
}

void GameButton::setDarkening(bool on) {
    if (!target_) return;
    // Whatever filter the target had goes, also one other code set.
    target_->setFilter(nullptr);
    if (on) {
        auto filter = std::make_shared<display::ColorMatrixFilter>();
        filter->adjustBrightness(-0.1f);
        target_->setFilter(filter);
    }
}

void GameButton::setOutState() {
    if (destroyed_ || !target_) return;
    if (frameScheme_ >= 2) target_->gotoAndStop(1);
    rolledOver_ = false;
    setDarkening(false);
    placeContent(0);
    updateContent();
}

void GameButton::setOverState() {
    if (destroyed_ || !target_) return;
    if (frameScheme_ == 3)
        target_->gotoAndStop(2);
    else if (frameScheme_ == 2)
        target_->gotoAndStop(1);
    else if (frameScheme_ == 1)
        placeContent(0);
    rolledOver_ = true;
    setDarkening(false);
    updateContent();
    ButtonUtils::rollOverHandler();
}

void GameButton::setPressedState() {
    if (destroyed_ || !target_) return;
    if (frameScheme_ == 3)
        target_->gotoAndStop(3);
    else if (frameScheme_ == 2)
        target_->gotoAndStop(2);
    else if (frameScheme_ == 1)
        placeContent(TARGET_OVER_OFFSET);
    pressed_ = true;
    setDarkening(true);
    updateContent();
    ButtonUtils::clickHandler();
}

void GameButton::clickHandler() {
    if (selectHandler_) {
        // The copy keeps the function alive while it runs, even if the handler destroys the button
        // and so clears selectHandler_.
        auto handler = selectHandler_;
        handler();
    }
}

void GameButton::onTouch(runtime::Event& event) {
    auto area = hitArea_.lock();
    if (!area || destroyed_) return;
    auto& e = static_cast<display::TouchEvent&>(event);
    std::shared_ptr<display::Touch> touch = e.getTouch(area.get());
    if (!touch) {
        setOutState();
        return;
    }
    switch (touch->phase()) {
        case display::TouchPhase::Hover:
            // The flag keeps repeated hover events from running the roll-over handler again.
            if (!rolledOver_) setOverState();
            break;
        case display::TouchPhase::Began:
            if (!pressed_) setPressedState();
            break;
        case display::TouchPhase::Ended: {
            const display::Point p = touch->getLocation(area.get());
            pressed_ = false;
            // Only a release inside the area counts as a click; outside, the button just goes back
            // to its out state.
            if (area->hitTest(p)) {
                setOverState();
                // The select handler may destroy the button, or drop the last
                // reference to it (a dialog that closes and destroys its buttons):
                // nothing of it is touched once it has gone.
                const std::weak_ptr<bool> alive = alive_;
                clickHandler();
                // expired is asked first, since destroyed_ cannot be read once the button is gone.
                if (alive.expired() || destroyed_) return;
                setOutState();
            } else {
                setOutState();
            }
            break;
        }
        default:
            break;
    }
}

void GameButton::listenHitArea() {
    auto area = hitArea_.lock();
    if (!area) return;
    area->setUseHandCursor(true);
    // Carries an earlier setEnabled over to a new area.
    area->setTouchable(enabled_);
    touchListener_ = area->addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
}

void GameButton::releaseHitArea() {
    if (auto area = hitArea_.lock()) {
        if (touchListener_) area->removeEventListener(touchListener_);
        area->setUseHandCursor(false);
    }
    touchListener_ = 0;
    hitArea_.reset();
}

void GameButton::setHitArea(const std::shared_ptr<display::DisplayObject>& hitArea) {
    // The old listener has to go first, because listenHitArea overwrites touchListener_ and the
    // old id would be lost.
    releaseHitArea();
    hitArea_ = hitArea;
    listenHitArea();
}

void GameButton::setEnabled(bool value) {
    enabled_ = value;
    if (auto area = hitArea_.lock()) area->setTouchable(value);
}

void GameButton::setVisible(bool value) {
    if (!target_ || target_->visible() == value) return;
    target_->setVisible(value);
    // A button hidden under the pointer would otherwise keep its over look when shown again.
    setOutState();
}

display::Point GameButton::getGlobalPosition() const {
    if (!target_) return {};
    const display::Point local{target_->x(), target_->y()};
    if (auto parent = target_->parent()) return parent->localToGlobal(local);
    return local;
}

void GameButton::destroy() {
    if (destroyed_) return;
    // Set first, so that a nested destroy returns at once and the state methods do nothing from
    // here on.
    destroyed_ = true;
    destroyer_.destroy();
    if (target_ && stageListener_) target_->removeEventListener(stageListener_);
    stageListener_ = 0;
    releaseHitArea();
    if (target_) target_->setProperty(OWNER_SIGNATURE, std::any(static_cast<GameButton*>(nullptr)));
    target_.reset();
    selectHandler_ = nullptr;
    props_ = runtime::Json::object();
    data = runtime::Json::object();
}

}  // namespace game
