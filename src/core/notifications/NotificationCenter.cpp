/*
 * Keeps one process-wide table from notification name to a list of weakly held observers and
 * handler names, and delivers posts through it. Handler names are resolved when a notification is
 * posted, not on subscription, so a misspelt one surfaces only then. Released entries are pruned
 * lazily, the next time their name is subscribed, unsubscribed or posted. The table has no lock,
 * so callers must not use it from several threads at once.
 */
#include "core/notifications/NotificationCenter.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/utils/WeakReference.h"

namespace game {

namespace {

struct Entry {
    WeakReference<NotificationObserver> observer;
    std::string method;
};

using Registry = std::unordered_map<std::string, std::vector<Entry>>;

Registry& registry() {
    static Registry names;
    return names;
}

void clearReleasedObservers(std::vector<Entry>& list) {
    // remove_if keeps the survivors in order, which preserves delivery in order of subscription.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.observer.released(); }),
               list.end());
}

}  // namespace

void NotificationCenter::addObserver(const std::string& key, NotificationObserver& observer,
                                     const std::string& method) {
    // Indexing creates the list on first use, and the key is not erased later, so hasList stays
    // true after the last observer leaves.
    std::vector<Entry>& list = registry()[key];
    clearReleasedObservers(list);
    for (const Entry& entry : list)
        if (entry.observer.refersTo(&observer) && entry.method == method) return;
    // One observer registered with two methods gets two entries, and a post calls both.
    list.push_back(Entry{WeakReference<NotificationObserver>(observer), method});
}

void NotificationCenter::removeObserver(const std::string& key, const NotificationObserver& observer,
                                        const std::string& method) {
    auto found = registry().find(key);
    if (found == registry().end()) return;
    std::vector<Entry>& list = found->second;
    clearReleasedObservers(list);
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
        return e.observer.refersTo(&observer) && e.method == method;
    });
    if (it != list.end()) list.erase(it);
}

void NotificationCenter::removeObserverForAllNotifications(const NotificationObserver* observer) {
    if (!observer) return;
    for (auto& [key, list] : registry())
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Entry& e) { return e.observer.refersTo(observer); }),
                   list.end());
}

void NotificationCenter::postNotification(const std::string& key, const std::any& data) {
    // A lookup with find leaves no empty list behind for a name nobody subscribed to.
    auto found = registry().find(key);
    if (found == registry().end()) return;
    std::vector<Entry>& list = found->second;
    clearReleasedObservers(list);

    // The bound handler refers to its observer without owning it, so the weak reference travels
    // along to be checked before the call.
    struct Call {
        WeakReference<NotificationObserver> observer;
        NotificationHandler handler;
    };
    std::vector<Call> snapshot;
    snapshot.reserve(list.size());
    for (const Entry& entry : list) {
        NotificationObserver* observer = entry.observer.value();
        NotificationHandler handler = observer->notificationHandler(entry.method);
        if (!handler)
            throw std::invalid_argument("Wrong method name " + entry.method + " for " + observer->toString());
        snapshot.push_back(Call{entry.observer, std::move(handler)});
    }
    // `list` may change or move while handlers run; only the snapshot is used below.
    for (const Call& call : snapshot)
        if (!call.observer.released()) call.handler(data);
}

std::size_t NotificationCenter::observerCount(const std::string& key) {
    auto found = registry().find(key);
    if (found == registry().end()) return 0;
    // Skips released entries without pruning them, so counting leaves the list unchanged.
    return std::size_t(std::count_if(found->second.begin(), found->second.end(),
                                     [](const Entry& e) { return !e.observer.released(); }));
}

bool NotificationCenter::hasList(const std::string& key) { return registry().count(key) != 0; }

}  // namespace game
