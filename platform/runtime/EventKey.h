#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace runtime {

// An event's name together with the one type of payload that events of that name
// carry (`void`: none). Every name is declared once as a key, on the lowest floor
// that both its senders and its receivers use; events and notifications are then
// built from the key and read through it, so a sender and a receiver can no
// longer disagree on what travels.
//
//   static constexpr EventKey<LevelId> START_LEVEL_CLICKED{"MainLayerNotifications_START_LEVEL_CLICKED"};
//
// Listeners still register by name: a key converts to its name.
template <typename Payload>
class EventKey {
public:
    using PayloadType = Payload;

    constexpr explicit EventKey(const char* name) noexcept : name_(name) {}

    constexpr const char* name() const noexcept { return name_; }
    constexpr operator const char*() const noexcept { return name_; }
    operator std::string() const { return name_; }
    constexpr operator std::string_view() const noexcept { return name_; }

    friend bool operator==(const EventKey& key, const std::string& type) { return type == key.name_; }
    friend bool operator==(const std::string& type, const EventKey& key) { return type == key.name_; }

private:
    const char* name_;
};

// A payload read with a key it was not built with, or of another type than its
// key declares: a broken invariant of the code, never a case to skip quietly.
class EventPayloadError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

[[noreturn]] inline void throwPayloadError(std::string_view type, const char* keyName, const std::type_info& wanted,
                                           const std::type_info& carried) {
    std::string text = "the event \"" + std::string(type) + "\"";
    if (type != keyName) text += " was read as \"" + std::string(keyName) + "\"";
    text += std::string(": it carries ") + (carried == typeid(void) ? "no payload" : carried.name()) +
            ", its key declares " + wanted.name();
    throw EventPayloadError(text);
}

}  // namespace detail

// The payload of an event or notification named `type` holding `data`, read
// through `key`. Throws EventPayloadError when the name is not the key's or the
// payload is not the key's type.
template <typename Payload>
const Payload& payloadOf(const EventKey<Payload>& key, std::string_view type, const std::any& data) {
    static_assert(!std::is_void_v<Payload>, "an event of a key without payload has nothing to read");
    const Payload* payload = std::any_cast<Payload>(&data);
    if (type != key.name() || !payload) detail::throwPayloadError(type, key.name(), typeid(Payload), data.type());
    return *payload;
}

}  // namespace runtime
