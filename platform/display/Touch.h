#pragma once

#include <memory>
#include <string>

#include "display/Point.h"

namespace display {

class DisplayObject;

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };
const char* touchPhaseName(TouchPhase phase);

// One finger (or the mouse) on the stage. Positions are in stage points.
class Touch {
public:
    explicit Touch(int id) : id_(id) {}

    int id() const { return id_; }
    float globalX() const { return globalX_; }
    float globalY() const { return globalY_; }
    float previousGlobalX() const { return previousGlobalX_; }
    float previousGlobalY() const { return previousGlobalY_; }
    TouchPhase phase() const { return phase_; }
    // The object first touched (for a hover: the object under the pointer).
    const std::shared_ptr<DisplayObject>& target() const { return target_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }

    // The position in `space` (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;

    void setPosition(float x, float y);
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setTarget(std::shared_ptr<DisplayObject> t) { target_ = std::move(t); }
    void setTapCount(int n) { tapCount_ = n; }
    void setTimestamp(double t) { timestamp_ = t; }

private:
    int id_;
    float globalX_ = 0, globalY_ = 0, previousGlobalX_ = 0, previousGlobalY_ = 0;
    TouchPhase phase_ = TouchPhase::Hover;
    std::shared_ptr<DisplayObject> target_;
    int tapCount_ = 0;
    double timestamp_ = 0;
};

}  // namespace display
