#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace ui {

enum class ScrollPolicy { Auto, On, Off };

// The scrolling of a view port over content: positions, limits, dragging by
// touch with a throw on release, animated scrolls, and the moment scrolling
// comes to rest. Time comes only from `advanceTime` and the touches' times.
class Scroller {
public:
    // Distance a finger must move before the content follows it (the touch
    // then belongs to the scroller and the items under it stop seeing it).
    double minimumDragDistance = 8;
    // Speed kept per millisecond of a throw (0.998: the usual feel).
    double decelerationRate = 0.998;
    // Throws slower than this (units a millisecond) end at once.
    double minimumThrowVelocity = 0.05;
    ScrollPolicy horizontalScrollPolicy = ScrollPolicy::Auto;
    ScrollPolicy verticalScrollPolicy = ScrollPolicy::Auto;

    void setViewport(double width, double height);
    void setContent(double width, double height);
    double viewportWidth() const { return viewW_; }
    double viewportHeight() const { return viewH_; }

    double horizontalScrollPosition() const { return x_; }
    double verticalScrollPosition() const { return y_; }
    double maxHorizontalScrollPosition() const;
    double maxVerticalScrollPosition() const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // Jumps (clamped), stopping any animation.
    void scrollTo(double x, double y);
    // Moves there over `seconds` (ease-out); 0 jumps.
    void scrollToPosition(double x, double y, double seconds);
    void stopScrolling();

    void touchBegan(double x, double y, int64_t ms);
    void touchMoved(double x, double y, int64_t ms);
    void touchEnded(double x, double y, int64_t ms);
    // True once a touch moved past the minimum drag distance, until it ends.
    bool isDragging() const { return dragging_; }
    bool isScrolling() const { return dragging_ || animating_; }
    // Whether the touch that ended last had turned into a drag (it is then no tap).
    bool lastTouchDragged() const { return lastDragged_; }

    void advanceTime(double seconds);

    std::function<void()> onScroll;          // the position changed
    std::function<void()> onScrollStart;     // a drag or animation began
    std::function<void()> onScrollComplete;  // scrolling came to rest

private:
    void setPosition(double x, double y);
    void begin();
    void finish();
    double clampX(double x) const;
    double clampY(double y) const;

    double viewW_ = 0, viewH_ = 0, contentW_ = 0, contentH_ = 0;
    double x_ = 0, y_ = 0;
    bool touching_ = false, dragging_ = false, animating_ = false, started_ = false, lastDragged_ = false;
    double touchStartX_ = 0, touchStartY_ = 0, dragStartPosX_ = 0, dragStartPosY_ = 0;
    struct Sample {
        double x, y;
        int64_t ms;
    };
    std::deque<Sample> samples_;
    // Animation: eased from (fromX, fromY) to (toX, toY) over duration.
    double fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0, animTime_ = 0, animDuration_ = 0;
};

}  // namespace ui
