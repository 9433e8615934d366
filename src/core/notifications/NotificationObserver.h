#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/ClassName.h"
#include "core/notifications/AppNotifications.h"
#include "core/utils/LifeToken.h"
#include "runtime/EventKey.h"

namespace game {

// A handler bound to its observer, called with the posted data.
using NotificationHandler = std::function<void(const std::any& data)>;

// The payload of a notification of `key`, for a handler written by hand; throws
// runtime::EventPayloadError when the posted data is not of the key's type.
template <typename Payload>
const Payload& notificationPayload(const runtime::EventKey<Payload>& key, const std::any& data) {
    return runtime::payloadOf(key, key.name(), data);
}

// An object that can subscribe to notifications by the names of its handlers.
// Subscriptions never keep it alive: once it is destroyed, its entries are
// released and dropped by the notification centre.
class NotificationObserver {
public:
    virtual ~NotificationObserver() = default;

    // The handler called `method`, bound to this object, or an empty function when
    // there is none. Classes answer from a NotificationHandlers table.
    virtual NotificationHandler notificationHandler(std::string_view method) = 0;
    // The observer's text form, used in error texts.
    virtual std::string toString() const { return "[object " + getShortClassName(*this) + "]"; }

    std::weak_ptr<const void> lifeToken() const noexcept { return life_.weak(); }

private:
    LifeToken life_;
};

// The handler table of one observer class: handler name -> member function. A
// handler either takes the payload of the key it is listed with
// (`void f(const Payload&)`), read through that key, or takes nothing (`void f()`).
// A posted payload of another type than the key declares throws
// runtime::EventPayloadError.
//
//   NotificationHandler notificationHandler(std::string_view method) override {
//       static const NotificationHandlers<MapView> handlers{
//           {"onLevelEnd", MainLayerNotifications::LEVEL_END, &MapView::onLevelEnd},
//           {"onMapListed", &MapView::onMapListed}};
//       return handlers.bind(*this, method);
//   }
template <typename T>
class NotificationHandlers {
public:
    using WithoutData = void (T::*)();
    using Bound = std::function<void(T&, const std::any&)>;

    struct Entry {
        Entry(std::string name, WithoutData handler)
            : name(std::move(name)), call([handler](T& self, const std::any&) { (self.*handler)(); }) {}
        template <typename Payload>
        Entry(std::string name, const runtime::EventKey<Payload>& key, void (T::*handler)(const Payload&))
            : name(std::move(name)), call([key, handler](T& self, const std::any& data) {
                  (self.*handler)(notificationPayload(key, data));
              }) {}
        std::string name;
        Bound call;
    };

    NotificationHandlers(std::initializer_list<Entry> entries) : entries_(entries) {}

    NotificationHandler bind(T& self, std::string_view method) const {
        for (const Entry& entry : entries_)
            if (entry.name == method) return [&self, call = entry.call](const std::any& data) { call(self, data); };
        return {};
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace game
