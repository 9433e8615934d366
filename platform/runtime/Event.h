#pragma once

#include <any>
#include <memory>
#include <string>

namespace runtime {

class EventDispatcher;

// A named event. Subclasses carry typed payloads; `data` carries an untyped one.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const noexcept { return type_; }
    bool bubbles() const noexcept { return bubbles_; }
    bool cancelable() const noexcept { return cancelable_; }
    const std::any& data() const noexcept { return data_; }
    void setData(std::any data) { data_ = std::move(data); }

    // A fresh copy, for re-dispatching; subclasses return their own type.
    virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(*this); }

    void preventDefault() noexcept {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const noexcept { return defaultPrevented_; }

    // Stops the event after the listeners of the current node.
    void stopPropagation() noexcept { stopped_ = true; }
    // Stops the event at once, even between listeners of one node.
    void stopImmediatePropagation() noexcept { stopped_ = stoppedImmediately_ = true; }
    bool isPropagationStopped() const noexcept { return stopped_; }
    bool isImmediatePropagationStopped() const noexcept { return stoppedImmediately_; }

    // The object the event was dispatched on, and the one whose listeners run now.
    EventDispatcher* target() const noexcept { return target_; }
    EventDispatcher* currentTarget() const noexcept { return currentTarget_; }

    // Set by dispatchers while the event travels.
    void setTarget(EventDispatcher* t) noexcept { target_ = t; }
    void setCurrentTarget(EventDispatcher* t) noexcept { currentTarget_ = t; }
    // Clears the propagation flags so the object can be dispatched again.
    void resetPropagation() noexcept { stopped_ = stoppedImmediately_ = false; }

    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

private:
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    std::any data_;
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    bool stoppedImmediately_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace runtime
