/*
 * Answers hit tests from the vector stage, giving null unless `targetAt` sets `anything`;
 * `parentOf` takes only handles that came from this tree.
 */
#include "gesture/VectorGestures.h"

#include "vector/Stage.h"

namespace gesture {

Target VectorTreeHitTester::hitTest(double x, double y) {
    bool anything = false;
    vector::DisplayObject* hit = stage_.targetAt(static_cast<float>(x), static_cast<float>(y), &anything);
    return anything ? hit : nullptr;
}

Target VectorTreeHitTester::parentOf(Target object) {
    return object ? static_cast<const vector::DisplayObject*>(object)->parent() : nullptr;
}

}  // namespace gesture
