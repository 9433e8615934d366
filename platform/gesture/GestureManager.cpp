/*
 * Finds the object under a new finger, walks from it up through its ancestors and hands the touch
 * to the enabled gestures met on the way. That list is kept under the touch id, and later moves
 * and the end go to it without another hit test. Before a touch is delivered the gesture is looked
 * up in `gestures_` again, because a handler may have removed it since the list was copied.
 */
#include "gesture/GestureManager.h"

#include <algorithm>

namespace gesture {

void GestureManager::addHitTester(IHitTester* tester, int priority) {
    removeHitTester(tester);
    // Goes before the first lower priority, hence after its equals: adding 0 to 5, 0, -1 gives 5,
    // 0, 0, -1, and the older 0 is asked first.
    auto at = std::find_if(testers_.begin(), testers_.end(), [&](const Tester& t) { return t.priority < priority; });
    testers_.insert(at, Tester{tester, priority});
}

void GestureManager::removeHitTester(IHitTester* tester) {
    testers_.erase(std::remove_if(testers_.begin(), testers_.end(), [&](const Tester& t) { return t.tester == tester; }),
                   testers_.end());
}

void GestureManager::add(Gesture* g) {
    if (g && std::find(gestures_.begin(), gestures_.end(), g) == gestures_.end()) gestures_.push_back(g);
}

void GestureManager::remove(Gesture* g) {
    gestures_.erase(std::remove(gestures_.begin(), gestures_.end(), g), gestures_.end());
    for (auto& [id, list] : byTouch_) list.erase(std::remove(list.begin(), list.end(), g), list.end());
}

void GestureManager::touchBegan(const Touch& t) {
    Target hit = nullptr;
    IHitTester* tree = nullptr;
    for (const auto& tester : testers_) {
        hit = tester.tester->hitTest(t.x, t.y);
        if (hit) {
            tree = tester.tester;
            break;
        }
    }
    std::vector<Gesture*> chosen;
    // The hit object's gestures first, then its ancestors', nearest first.
    for (Target node = hit; node && tree; node = tree->parentOf(node))
        for (Gesture* g : gestures_)
            if (g->target() == node && g->enabled) chosen.push_back(g);
    byTouch_[t.id] = chosen;
    for (Gesture* g : std::vector<Gesture*>(chosen))
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->touchBegan(t);
}

void GestureManager::touchMoved(const Touch& t) {
    auto it = byTouch_.find(t.id);
    if (it == byTouch_.end()) return;
    for (Gesture* g : std::vector<Gesture*>(it->second))
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->touchMoved(t);
}

void GestureManager::touchEnded(const Touch& t) {
    auto it = byTouch_.find(t.id);
    if (it == byTouch_.end()) return;
    // Taken out before the calls, so a handler that changes `byTouch_` cannot disturb the loop.
    std::vector<Gesture*> list = std::move(it->second);
    byTouch_.erase(it);
    for (Gesture* g : list)
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->touchEnded(t);
}

void GestureManager::cancelAll() {
    // With the entries gone, later moves and ends of these fingers are ignored.
    byTouch_.clear();
    for (Gesture* g : std::vector<Gesture*>(gestures_)) g->cancel();
}

}  // namespace gesture
