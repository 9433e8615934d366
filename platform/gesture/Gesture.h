#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace gesture {

// A display object of either display tree, as the recognizer sees it: an
// opaque handle that the tree's adapter understands.
using Target = const void*;

// One finger, in stage coordinates, at a time in milliseconds of the runtime clock.
struct Touch {
    int id = 0;
    double x = 0, y = 0;
    int64_t timeMs = 0;
};

enum class GestureState { Possible, Began, Changed, Ended, Recognized, Failed, Cancelled };

const char* stateName(GestureState state);

// A gesture recognizer bound to one target. The manager hands it the touches
// that begin on its target (or inside it) and it moves through its states;
// every change is reported to `onState`. Discrete gestures (tap, swipe) go
// Possible → Recognized or Failed; continuous ones (pan) go Possible → Began
// → Changed… → Ended. After a terminal state the gesture is reset once all
// its touches have ended.
class Gesture {
public:
    explicit Gesture(Target target) : target_(target) {}
    virtual ~Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    Target target() const { return target_; }
    GestureState state() const { return state_; }
    bool enabled = true;
    // Where the gesture is: the centre of its touches, in stage coordinates.
    double locationX() const { return locationX_; }
    double locationY() const { return locationY_; }
    std::size_t touchesCount() const { return touches_.size(); }

    std::function<void(Gesture&, GestureState)> onState;

    // Called by the manager.
    void touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void cancel();
    void reset();
    bool isTracking(int touchId) const { return touches_.count(touchId) != 0; }

protected:
    virtual void onTouchBegan(const Touch& t) {}
    virtual void onTouchMoved(const Touch& t) {}
    virtual void onTouchEnded(const Touch& t) {}
    virtual void onReset() {}
    void setState(GestureState s);
    bool terminal() const;
    const std::map<int, Touch>& touches() const { return touches_; }
    const Touch& firstTouch() const { return firstTouch_; }

private:
    void updateLocation();

    Target target_;
    GestureState state_ = GestureState::Possible;
    std::map<int, Touch> touches_;
    Touch firstTouch_;
    double locationX_ = 0, locationY_ = 0;
};

// One quick touch that barely moves.
class TapGesture : public Gesture {
public:
    using Gesture::Gesture;
    double slop = 15;              // most a finger may move, in stage units
    int64_t maxTapDurationMs = 1500;

protected:
    void onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
};

// A fast stroke in one direction.
class SwipeGesture : public Gesture {
public:
    enum Direction : unsigned { RIGHT = 1, LEFT = 2, UP = 4, DOWN = 8, HORIZONTAL = 3, VERTICAL = 12, ANY = 15 };
    using Gesture::Gesture;
    unsigned direction = ANY;
    double minOffset = 15;         // stage units along the swipe
    double minVelocity = 0.8;      // stage units a millisecond
    int64_t maxDurationMs = 500;
    // The recognised stroke: offset from where it began.
    double offsetX = 0, offsetY = 0;

protected:
    void onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onReset() override { offsetX = offsetY = 0; }
};

// A finger dragged past the slop; reports each move step.
class PanGesture : public Gesture {
public:
    using Gesture::Gesture;
    double slop = 15;
    // The movement of the last step (Began, Changed), in stage units.
    double offsetX = 0, offsetY = 0;

protected:
    void onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onReset() override { offsetX = offsetY = 0; }

private:
    double lastX_ = 0, lastY_ = 0;
};

}  // namespace gesture
