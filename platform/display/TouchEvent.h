#pragma once

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "display/DisplayEvent.h"
#include "display/Touch.h"

namespace display {

// The touches of one update, dispatched on each touched object and bubbling up.
// An object hears one update once, however many of its children are touched. A
// hover target that the pointer left hears an event without a touch for it.
class TouchEvent : public runtime::Event {
public:
    static constexpr const char* TOUCH = DisplayEvent::TOUCH;

    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> touches, bool shift = false, bool ctrl = false)
        : Event(TOUCH, true), touches_(std::move(touches)), shiftKey_(shift), ctrlKey_(ctrl) {}

    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }
    // The first touch of `target` (or inside it), in `phase` when given; null when none.
    std::shared_ptr<Touch> getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                                    int id = -1) const;
    std::vector<std::shared_ptr<Touch>> getTouches(const DisplayObject* target,
                                                   std::optional<TouchPhase> phase = std::nullopt) const;
    // Whether any touch of this update concerns `target`.
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }
    bool shiftKey() const { return shiftKey_; }
    bool ctrlKey() const { return ctrlKey_; }

    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<TouchEvent>(*this); }

    // First visit of `object` in this update; false when it already heard it.
    bool markVisited(const DisplayObject* object) { return visited_.insert(object).second; }

private:
    std::vector<std::shared_ptr<Touch>> touches_;
    bool shiftKey_;
    bool ctrlKey_;
    std::unordered_set<const DisplayObject*> visited_;
};

}  // namespace display
