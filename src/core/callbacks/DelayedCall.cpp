/*
 * Keeps queued calls in a vector that each tick takes over whole, with ids that let a waiting call
 * be cancelled.
 */
#include "core/callbacks/DelayedCall.h"

#include <algorithm>
#include <stdexcept>

namespace game {

DelayedCall::CallId DelayedCall::enqueue(std::function<void()> task) {
    if (!queue_) throw std::logic_error("DelayedCall::call on a destroyed queue");
    const CallId id = ++next_;
    queue_->push_back(DelayedTask{id, std::move(task)});
    return id;
}

bool DelayedCall::cancel(CallId id) {
    if (!queue_) return false;
    auto it = std::find_if(queue_->begin(), queue_->end(), [&](const DelayedTask& t) { return t.id == id; });
    if (it == queue_->end()) return false;
    queue_->erase(it);
    return true;
}

void DelayedCall::advanceTime(double) {
    if (!queue_ || queue_->empty()) return;
    std::vector<DelayedTask> batch;
    // Swapping first leaves queue_ free for tasks that queue, cancel or destroy while the batch
    // runs; destroy does not stop the batch already taken.
    batch.swap(*queue_);
    for (DelayedTask& task : batch) {
        auto foo = std::move(task.foo);
        task.foo = nullptr;
        foo();
    }
}

void DelayedCall::destroy() { queue_.reset(); }

}  // namespace game
