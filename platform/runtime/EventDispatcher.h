#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace runtime {

// Identifies one registration; `std::function` cannot be compared, so listeners
// are removed by the id that adding them returned. Id 0 is never handed out.
using ListenerId = uint64_t;

// Holds listeners by event type and calls them on dispatch.
//
// A dispatch works on a snapshot of the listeners of its type taken when it
// starts: a listener added during the dispatch is first called by the next one;
// a listener removed during the dispatch, before its turn, is not called. A
// listener may destroy the dispatcher itself; the dispatch then ends quietly.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener listener);
    // Removes one registration; false when the id is unknown here.
    bool removeEventListener(ListenerId id);
    // Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;

    // Dispatches `event` with this object as its target. Returns false when a
    // listener prevented the default action of a cancelable event.
    virtual bool dispatchEvent(Event& event);
    // Convenience: dispatches a plain event of `type`.
    bool dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // How many listeners of `type` are registered here.
    std::size_t listenerCount(const std::string& type) const;
    // Told after listeners of `type` are added (delta > 0) or removed (delta < 0).
    virtual void listenersChanged(const std::string& type, int delta) {}
    // Calls this object's listeners for `event` as its current target. Returns
    // false when the dispatcher was destroyed by one of them.
    bool invokeListeners(Event& event);

private:
    // The listeners by type, and the flag a dispatch watches to notice that a
    // listener destroyed the dispatcher. Made with the first listener: most
    // dispatchers (display objects by the thousand) never get one, and then
    // carry one pointer instead of an empty table and an allocated flag.
    struct Table;
    std::unique_ptr<Table> table_;

    bool isRegistered(const std::string& type, ListenerId id) const;
};

}  // namespace runtime
