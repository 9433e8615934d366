#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/EventKey.h"

namespace runtime {

class EventDispatcher;

// A named event. Subclasses carry typed payloads; `data` carries an untyped one.
// An event built from an `EventKey` carries the key's payload type, and is read
// back through the same key with `payload`.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable), data_(std::move(data)) {}
    template <typename Payload, typename = std::enable_if_t<!std::is_void_v<Payload>>>
    Event(const EventKey<Payload>& key, std::type_identity_t<Payload> payload, bool bubbles = false,
          bool cancelable = false)
        : Event(key.name(), bubbles, cancelable, std::any(std::move(payload))) {}
    explicit Event(const EventKey<void>& key, bool bubbles = false, bool cancelable = false)
        : Event(key.name(), bubbles, cancelable) {}
    // A key that declares a payload builds no event without one.
    template <typename Payload, typename = std::enable_if_t<!std::is_void_v<Payload>>>
    explicit Event(const EventKey<Payload>&) = delete;
    virtual ~Event() = default;

    const std::string& type() const noexcept { return type_; }
    bool bubbles() const noexcept { return bubbles_; }
    bool cancelable() const noexcept { return cancelable_; }
    const std::any& data() const noexcept { return data_; }
    // The payload as `key` declares it; EventPayloadError when this event is not
    // one of `key` or carries another type.
    template <typename Payload>
    const Payload& payload(const EventKey<Payload>& key) const {
        return payloadOf(key, type_, data_);
    }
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

// The event as the class its name is declared with, for events whose payload is
// the fields of their own class. Throws EventPayloadError when it is another class.
template <typename Class>
Class& eventAs(Event& event) {
    auto* typed = dynamic_cast<Class*>(&event);
    if (!typed) detail::throwPayloadError(event.type(), event.type().c_str(), typeid(Class), typeid(event));
    return *typed;
}

}  // namespace runtime
