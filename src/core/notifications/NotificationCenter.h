#pragma once

#include <any>
#include <string>
#include <type_traits>

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationObserver.h"
#include "runtime/EventKey.h"

namespace game {

// The application-wide publish-and-subscribe bus. An observer subscribes to a
// notification name with the name of one of its handlers; a post calls the named
// handler of every subscriber that still exists, in order of subscription.
//
// Observers are held weakly. A post first drops the released entries of its name,
// then looks up every handler (a missing one throws std::invalid_argument
// "Wrong method name <m> for <observer>" before any handler runs), then calls
// them from that snapshot: observers added meanwhile are first called by the next
// post; observers removed meanwhile are still called by this one; an observer
// destroyed meanwhile is skipped, since it can no longer be called.
//
// A notification is posted through its key, with the payload type the key
// declares (a compile error otherwise); observers read it through the same key
// (`NotificationHandlers`' typed entries, or `payloadOf`).
class NotificationCenter {
public:
    // A second identical registration (same name, observer and method) is ignored.
    static void addObserver(const std::string& key, NotificationObserver& observer, const std::string& method);
    // Removes the first matching registration; nothing happens without one.
    static void removeObserver(const std::string& key, const NotificationObserver& observer,
                               const std::string& method);
    // Removes every registration of the observer, under every name.
    static void removeObserverForAllNotifications(const NotificationObserver* observer);
    template <typename Payload, typename = std::enable_if_t<!std::is_void_v<Payload>>>
    static void post(const runtime::EventKey<Payload>& key, std::type_identity_t<Payload> payload) {
        postNotification(key.name(), std::any(std::move(payload)));
    }
    static void post(const runtime::EventKey<void>& key) { postNotification(key.name(), {}); }

    // Live registrations under `key` (released ones not counted).
    static std::size_t observerCount(const std::string& key);
    // True when some registration under `key` was ever made.
    static bool hasList(const std::string& key);

private:
    friend struct NotificationCenterTestAccess;  // the registry's own tests post bare names
    static void postNotification(const std::string& key, const std::any& data);
};

}  // namespace game
