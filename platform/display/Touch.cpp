/*
 * Keeps the current and previous place of a touch, converts them into an object's coordinates, and
 * picks touches out of an event by target, phase and id. Both event lookups rely on `isTouching`,
 * so a touch on a child also counts for its ancestors.
 */
#include "display/Touch.h"

#include "display/DisplayObject.h"
#include "display/TouchEvent.h"

namespace display {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Hover: return "hover";
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
    }
    return "hover";
}

// The old position moves to the previous one first, so setting the same point twice brings the
// movement to zero.
void Touch::setPosition(float x, float y) {
    previousGlobalX_ = globalX_;
    previousGlobalY_ = globalY_;
    globalX_ = x;
    globalY_ = y;
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX_, globalY_}) : Point(globalX_, globalY_);
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX_, previousGlobalY_})
                 : Point(previousGlobalX_, previousGlobalY_);
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both points are converted separately, so the difference is in the units and direction of
    // `space`.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    return target_ && object && (target_.get() == object || object->isAncestorOf(target_.get()));
}

std::shared_ptr<Touch> TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                            int id) const {
    // A null target, an absent phase or a negative id switches that test off; the earliest match
    // in list order wins.
    for (const auto& t : touches_)
        if ((!target || t->isTouching(target)) && (!phase || t->phase() == *phase) && (id < 0 || t->id() == id))
            return t;
    return nullptr;
}

std::vector<std::shared_ptr<Touch>> TouchEvent::getTouches(const DisplayObject* target,
                                                           std::optional<TouchPhase> phase) const {
    std::vector<std::shared_ptr<Touch>> result;
    for (const auto& t : touches_)
        if ((!target || t->isTouching(target)) && (!phase || t->phase() == *phase)) result.push_back(t);
    return result;
}

}  // namespace display
