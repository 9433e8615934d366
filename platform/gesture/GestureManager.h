#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gesture/Gesture.h"

namespace gesture {

// What the manager needs of a display tree: which object is under a stage
// point, and the parent of an object (to find the gestures of its ancestors).
class IHitTester {
public:
    virtual ~IHitTester() = default;
    // The topmost touchable object at the stage point, or null when this tree has none there.
    virtual Target hitTest(double stageX, double stageY) = 0;
    // The object's parent in this tree, or null.
    virtual Target parentOf(Target object) = 0;
};

// Routes raw touches to the gestures of the object under the finger and of
// its ancestors. Hit testers are asked in order of priority, highest first
// (the classic tree above the GPU tree, say); the first that finds an object
// decides. A touch keeps going to the gestures it began on until it ends.
class GestureManager {
public:
    // The tester is not owned; remove it before it dies.
    void addHitTester(IHitTester* tester, int priority);
    void removeHitTester(IHitTester* tester);

    // Gestures are not owned; a gesture removes itself with `remove` before it dies.
    void add(Gesture* g);
    void remove(Gesture* g);

    void touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    // Ends every touch under way (the window lost focus, say).
    void cancelAll();

private:
    struct Tester {
        IHitTester* tester;
        int priority;
    };
    std::vector<Tester> testers_;
    std::vector<Gesture*> gestures_;
    std::map<int, std::vector<Gesture*>> byTouch_;
};

}  // namespace gesture
