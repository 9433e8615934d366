/*
 * Gates calls on the application's activity: `call` runs or queues, and `setActive` drains the
 * queue.
 */
#include "backend/mobile/RunWhenActive.h"

namespace game {

RunWhenActive::RunWhenActive(runtime::EventDispatcher* application, bool active)
    : application_(application), active_(active) {
    if (!application_) return;
    // The listeners capture `this`, so the destructor must remove them.
    onActivate_ = application_->addEventListener("activate", [this](runtime::Event&) { setActive(true); });
    onDeactivate_ = application_->addEventListener("deactivate", [this](runtime::Event&) { setActive(false); });
}

RunWhenActive::~RunWhenActive() {
    if (!application_) return;
    application_->removeEventListener(onActivate_);
    application_->removeEventListener(onDeactivate_);
}

void RunWhenActive::call(std::function<void()> fn) {
    if (!fn) return;
    // A non-empty queue also makes a new call wait, so one made during a drain cannot overtake
    // those queued earlier.
    if (active_ && waiting_.empty()) {
        fn();
        return;
    }
    waiting_.push_back(std::move(fn));
}

void RunWhenActive::setActive(bool active) {
    active_ = active;
    // A call may deactivate the application again; the rest then waits.
    while (active_ && !waiting_.empty()) {
        // Taken off the queue before running, so a nested `call` or `setActive` never meets it
        // again.
        auto fn = std::move(waiting_.front());
        waiting_.pop_front();
        fn();
    }
}

}  // namespace game
