#pragma once

#include <deque>
#include <functional>

#include "runtime/EventDispatcher.h"

namespace game {

// Runs a call while the application is active: at once when it is, else at
// its next activation, calls waiting in the order they were made. Activity
// follows the application's "activate" and "deactivate" events.
class RunWhenActive {
public:
    explicit RunWhenActive(runtime::EventDispatcher* application, bool active = true);
    ~RunWhenActive();
    RunWhenActive(const RunWhenActive&) = delete;
    RunWhenActive& operator=(const RunWhenActive&) = delete;

    void call(std::function<void()> fn);
    bool isActive() const noexcept { return active_; }
    void setActive(bool active);
    std::size_t waiting() const noexcept { return waiting_.size(); }

private:
    runtime::EventDispatcher* application_;
    runtime::ListenerId onActivate_ = 0, onDeactivate_ = 0;
    bool active_;
    std::deque<std::function<void()>> waiting_;
};

}  // namespace game
