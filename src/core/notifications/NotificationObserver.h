#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/ClassName.h"
#include "core/utils/LifeToken.h"

namespace game {

// A handler bound to its observer, called with the posted data.
using NotificationHandler = std::function<void(const std::any& data)>;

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
// handler either takes the posted data (`void f(const std::any&)`) or drops it
// (`void f()`).
//
//   NotificationHandler notificationHandler(std::string_view method) override {
//       static const NotificationHandlers<MapView> handlers{{"onLevelEnd", &MapView::onLevelEnd}};
//       return handlers.bind(*this, method);
//   }
template <typename T>
class NotificationHandlers {
public:
    using WithData = void (T::*)(const std::any&);
    using WithoutData = void (T::*)();

    struct Entry {
        Entry(std::string name, WithData handler) : name(std::move(name)), withData(handler) {}
        Entry(std::string name, WithoutData handler) : name(std::move(name)), withoutData(handler) {}
        std::string name;
        WithData withData = nullptr;
        WithoutData withoutData = nullptr;
    };

    NotificationHandlers(std::initializer_list<Entry> entries) : entries_(entries) {}

    NotificationHandler bind(T& self, std::string_view method) const {
        for (const Entry& entry : entries_) {
            if (entry.name != method) continue;
            if (entry.withData) return [&self, f = entry.withData](const std::any& data) { (self.*f)(data); };
            return [&self, f = entry.withoutData](const std::any&) { (self.*f)(); };
        }
        return {};
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace game
