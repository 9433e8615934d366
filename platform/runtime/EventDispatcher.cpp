#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace runtime {

namespace {
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() { *alive_ = false; }

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    if (!listener) return 0;
    ListenerId id = nextListenerId();
    listeners_[type].push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    if (id == 0) return false;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (found != list.end()) {
            list.erase(found);
            if (list.empty()) listeners_.erase(it);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty())
        listeners_.clear();
    else
        listeners_.erase(type);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::isRegistered(const std::string& type, ListenerId id) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [id](const Entry& e) { return e.id == id; });
}

bool EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return true;
    std::vector<Entry> snapshot = it->second;
    std::shared_ptr<bool> alive = alive_;
    const std::string type = event.type();
    event.setCurrentTarget(this);
    for (const Entry& entry : snapshot) {
        if (!isRegistered(type, entry.id)) continue;
        (*entry.fn)(event);
        if (!*alive) return false;
        if (event.isImmediatePropagationStopped()) break;
    }
    return true;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.resetPropagation();
    event.setTarget(this);
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, false, std::move(data));
    return dispatchEvent(event);
}

}  // namespace runtime
