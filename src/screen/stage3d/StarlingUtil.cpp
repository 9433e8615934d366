/*
 * Stateless helpers for the GPU display list: moving objects between containers, finding children,
 * wiring touch handlers and aligning text. Helpers that need a certain kind of object test for it
 * at run time and leave other kinds untouched or answer null. Touch listeners live on the object
 * they serve and avoid owning it.
 */
#include "screen/stage3d/StarlingUtil.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "screen/stage3d/ButtonUtils.h"
#include "display/TouchEvent.h"

namespace game {

void StarlingUtil::addInSamePlace(const std::shared_ptr<display::DisplayObject>& child,
                                  display::DisplayObjectContainer& container, std::optional<int> index) {
    if (!child || !child->parent()) return;
    display::DisplayObject* parent = child->parent();
    const display::Matrix m = child->getTransformationMatrix(parent);
    const display::Matrix toParent = container.getTransformationMatrix(parent);
    // Goes from child to old parent, then back into the container's space. For an unscaled child
    // at x 100 and a container at x 30 in the same parent, the child gets x 70. Both matrices are
    // taken before the move, while the old parent is still the reference.
    child->setTransformationMatrix(m.concat(toParent.inverted()));
    if (index)
        container.addChildAt(child, *index);
    else
        container.addChild(child);
}

// Clips are tested before plain containers so that their children are looked up through part().
// The answered pointer is not owning.
display::DisplayObject* StarlingUtil::getChildAndUpdate(display::DisplayObject& parent, const std::string& childName) {
    if (auto clip = dynamic_cast<anim::MovieClip*>(&parent)) return clip->part(childName);
    if (auto c = dynamic_cast<display::DisplayObjectContainer*>(&parent)) return c->getChildByName(childName).get();
    return nullptr;
}

std::function<void()> StarlingUtil::rollAndClickHandler(const std::shared_ptr<display::DisplayObject>& object,
                                                        std::function<void()> rollOver, std::function<void()> rollOut,
                                                        std::function<void()> click) {
    // An empty function is answered, so the caller can run the result without a test.
    if (!object) return [] {};
    // Remembers the hover so that rollOver runs once per stay. It is shared because copying a
    // std::function copies its captures, and all copies must see one flag.
    auto over = std::make_shared<bool>(false);
    std::weak_ptr<display::DisplayObject> weak = object;
    runtime::ListenerId id = object->addEventListener(
        display::DisplayEvent::TOUCH, [over, rollOver, rollOut, click](runtime::Event& event) {
            auto& e = static_cast<display::TouchEvent&>(event);
            auto* target = dynamic_cast<display::DisplayObject*>(e.target());
            if (e.getTouch(target, display::TouchPhase::Ended) && click) click();
            if (e.getTouch(target, display::TouchPhase::Hover)) {
                if (!*over && rollOver) rollOver();
                *over = true;
            } else {
                *over = false;
                if (rollOut) rollOut();
            }
        });
    // Holds the object weakly, so it may be called after the object is gone. Dropping it without a
    // call leaves the listener in place.
    return [weak, id] {
        if (auto o = weak.lock()) o->removeEventListener(id);
    };
}

// Expects a clip with frames 1, 2 and 3 for out, over and pressed; other objects are left alone.
void StarlingUtil::createButton(const std::shared_ptr<display::DisplayObject>& target) {
    auto clip = std::dynamic_pointer_cast<anim::MovieClip>(target);
    if (!clip) return;
    clip->setUseHandCursor(true);
    clip->gotoAndStop(1);
    // The clip owns the listener, so capturing a shared pointer would keep the clip alive through
    // itself.
    anim::MovieClip* raw = clip.get();
    clip->addEventListener(display::DisplayEvent::TOUCH, [raw](runtime::Event& event) {
        auto& e = static_cast<display::TouchEvent&>(event);
        if (e.getTouch(raw, display::TouchPhase::Hover)) {
            raw->gotoAndStop(2);
            ButtonUtils::rollOverHandler();
        }
        if (e.getTouch(raw, display::TouchPhase::Ended)) raw->gotoAndStop(1);
        if (e.getTouch(raw, display::TouchPhase::Began)) {
            raw->gotoAndStop(3);
            // Called on the press, not on the release.
            ButtonUtils::clickHandler();
        }
    });
}

void StarlingUtil::centerTextPivotPoint(display::DisplayObject& textField) {
    auto tf = dynamic_cast<anim::ClipTextField*>(&textField);
    if (!tf) return;
    // A zero scale counts as 1, since the pivot shift is divided by it.
    const float sx = tf->scaleX() != 0 ? tf->scaleX() : 1, sy = tf->scaleY() != 0 ? tf->scaleY() : 1;
    // Measures from the pivot to the middle of a text that ends at the field's right edge. At
    // scale 1, with width 200, text width 80 and pivot 0, this is 160.
    const float dx = static_cast<float>(tf->width() - tf->textWidth() * sx / 2 - tf->pivotX());
    const float dy = tf->height() / 2 - tf->pivotY();
    tf->setPivotX(tf->pivotX() + dx / sx);
    tf->setPivotY(tf->pivotY() + dy / sy);
    // The position moves by the same distance as the pivot, which is kept in unscaled units, so
    // the field stays where it was on screen.
    tf->setX(tf->x() + dx);
    tf->setY(tf->y() + dy);
}

namespace {
void collectUnder(display::DisplayObject& o, const display::Point& global, std::vector<display::DisplayObject*>& out) {
    auto c = dynamic_cast<display::DisplayObjectContainer*>(&o);
    if (!c) return;
    // A container comes before its own children, and siblings come in child order, so later
    // entries draw above earlier ones. Children are searched even when their container is not hit;
    // the starting container itself is not reported.
    for (const auto& child : c->children()) {
        if (child->hitTest(child->globalToLocal(global))) out.push_back(child.get());
        collectUnder(*child, global, out);
    }
}
}  // namespace

// The pointers are not owning and hold only while the tree keeps the objects.
std::vector<display::DisplayObject*> StarlingUtil::getObjectsUnderPoint(display::DisplayObjectContainer& container,
                                                                        const display::Point& globalPoint) {
    std::vector<display::DisplayObject*> out;
    collectUnder(container, globalPoint, out);
    return out;
}

// Four names pass through unchanged, compared with case; another value, such as "start", gives no
// alignment.
std::optional<std::string> StarlingUtil::flashTFAlignToStarling(const std::string& align) {
    if (align == "left" || align == "center" || align == "right" || align == "justify") return align;
    return std::nullopt;
}

void GAFTextFieldUtils::verticalAlignCenter(display::DisplayObject& textField) {
    auto tf = dynamic_cast<anim::ClipTextField*>(&textField);
    if (!tf) return;
    const double free = tf->fieldHeight() - tf->textHeight();
    // Text taller than its field keeps its position.
    if (free < 0) return;
    // Rounds half the spare height to a whole pixel: a field of 50 with a text of 33 leaves 17, so
    // y grows by 9. The shift adds to the current y, so a second call moves the field again.
    tf->setY(tf->y() + static_cast<float>(std::floor(free / 2 + 0.5)));
}

}  // namespace game
