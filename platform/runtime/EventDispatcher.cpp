/*
 * Keeps callbacks in a table keyed by event name and runs them in the order they were added. Every
 * change to the table is finished before the virtual listenersChanged hook hears of it. A dispatch
 * marks the event with its target, then walks a copy of one list, checking each entry against the
 * live table. The bubbles flag is not read here, so dispatchEvent reaches this object's own
 * listeners alone.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace runtime {

namespace {
// One counter serves all dispatchers, so an id from one never matches an entry of another. The
// increment comes first: ids start at 1, and 0 stays free to mean that nothing was registered.
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace

struct EventDispatcher::Table {
    struct Entry {
        ListenerId id;
        // Shared with the snapshots of running dispatches, so a listener that removes itself does
        // not destroy the callable it is running in.
        std::shared_ptr<Listener> fn;
    };
    std::map<std::string, std::vector<Entry>, std::less<>> listeners;
    // Shared with the dispatches under way; false once the dispatcher is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

EventDispatcher::EventDispatcher() = default;

// The table stays until the dispatcher goes (even when its last listener is
// removed), so a dispatch under way always finds it and the flag it watches.
EventDispatcher::~EventDispatcher() {
    if (table_) *table_->alive = false;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    if (!listener) return 0;
    ListenerId id = nextListenerId();
    if (!table_) table_ = std::make_unique<Table>();
    table_->listeners[type].push_back({id, std::make_shared<Listener>(std::move(listener))});
    listenersChanged(type, 1);
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    if (id == 0 || !table_) return false;
    auto& listeners = table_->listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [id](const Table::Entry& e) { return e.id == id; });
        if (found != list.end()) {
            list.erase(found);
            // The type outlives the entry it names.
            const std::string type = it->first;
            if (list.empty()) listeners.erase(it);
            listenersChanged(type, -1);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (!table_) return;
    if (type.empty()) {
        // Moved out first, so a hook that adds listeners cannot disturb this loop. With three
        // listeners of one type and one of another, the hook gets -3 and -1.
        auto gone = std::move(table_->listeners);
        table_->listeners.clear();
        for (const auto& [name, list] : gone) listenersChanged(name, -static_cast<int>(list.size()));
    } else {
        auto it = table_->listeners.find(type);
        if (it == table_->listeners.end()) return;
        const int count = static_cast<int>(it->second.size());
        table_->listeners.erase(it);
        listenersChanged(type, -count);
    }
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    if (!table_) return 0;
    auto it = table_->listeners.find(type);
    return it == table_->listeners.end() ? 0 : it->second.size();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    if (!table_) return false;
    auto it = table_->listeners.find(type);
    return it != table_->listeners.end() && !it->second.empty();
}

bool EventDispatcher::isRegistered(const std::string& type, ListenerId id) const {
    if (!table_) return false;
    auto it = table_->listeners.find(type);
    if (it == table_->listeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [id](const Table::Entry& e) { return e.id == id; });
}

bool EventDispatcher::invokeListeners(Event& event) {
    if (!table_) return true;
    auto it = table_->listeners.find(event.type());
    if (it == table_->listeners.end()) return true;
    const std::vector<Table::Entry> snapshot = it->second;
    // This copy keeps the flag readable after the destructor has freed the table.
    const std::shared_ptr<bool> alive = table_->alive;
    const std::string type = event.type();
    event.setCurrentTarget(this);
    for (const Table::Entry& entry : snapshot) {
        // Matched by id: a function removed and added again during the dispatch has a new id, so
        // its old entry is skipped.
        if (!isRegistered(type, entry.id)) continue;
        (*entry.fn)(event);
        // Must come before anything else that touches a member, including the next isRegistered.
        if (!*alive) return false;
        if (event.isImmediatePropagationStopped()) break;
    }
    return true;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.resetPropagation();
    event.setTarget(this);
    // The dispatcher may be gone after this call, so only the event is used from here on.
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, false, std::move(data));
    return dispatchEvent(event);
}

}  // namespace runtime
