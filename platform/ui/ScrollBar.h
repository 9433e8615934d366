#pragma once

#include <functional>
#include <memory>

#include "ui/Control.h"

namespace ui {

// A scroll bar: a track and a thumb whose place shows `value` between
// `minimum` and `maximum`. Dragging the thumb changes the value ("change");
// a touch on the track pages toward it.
class ScrollBar : public Control {
public:
    enum class Direction { Horizontal, Vertical };
    static constexpr const char* CHANGE = "change";
    using Factory = std::function<std::shared_ptr<display::DisplayObject>()>;

    ScrollBar();

    Direction direction = Direction::Vertical;
    Factory thumbFactory;
    Factory minimumTrackFactory;
    float paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    void setPadding(float p) { paddingTop = paddingRight = paddingBottom = paddingLeft = p; }

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double value() const { return value_; }
    void setRange(double minimum, double maximum);
    void setValue(double value);
    // How much of the range one view shows (sizes the default thumb).
    double page = 0;
    double step = 0;

    display::DisplayObject* thumb() const { return thumb_.get(); }
    display::DisplayObject* track() const { return track_.get(); }

protected:
    void draw() override;
    // Places (and may size) the thumb; subclasses lay it out their own way.
    virtual void layoutThumb();
    void onTouch(runtime::Event& e);

    std::shared_ptr<display::DisplayObject> thumb_, track_;

private:
    double minimum_ = 0, maximum_ = 0, value_ = 0;
    bool dragging_ = false;
    float dragOffset_ = 0;
};

}  // namespace ui
