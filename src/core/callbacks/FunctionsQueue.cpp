/*
 * Runs steps one after another, each done callback re-entering next() until the deque is empty.
 */
#include "core/callbacks/FunctionsQueue.h"

#include <stdexcept>

#include "core/callbacks/invokeFunction.h"

namespace game {

std::shared_ptr<FunctionsQueue> FunctionsQueue::create() { return std::make_shared<FunctionsQueue>(Token{}); }

FunctionsQueue& FunctionsQueue::addStep(Step step) {
    if (started_ || !steps_) throw std::logic_error("queue has been already started");
    steps_->push_back(std::move(step));
    return *this;
}

void FunctionsQueue::start(std::function<void()> callback) {
    if (started_ || !steps_) throw std::logic_error("queue has been already started");
    callback_ = std::move(callback);
    started_ = true;
    next();
}

void FunctionsQueue::next() {
    if (!steps_) return;
    if (!steps_->empty()) {
        // The step leaves the deque before it runs, since it may call done at once, re-entering
        // next(), or destroy the queue.
        Step step = std::move(steps_->front());
        steps_->pop_front();
        // shared_from_this needs a shared_ptr owner, which create() provides.
        step([self = shared_from_this()] { self->next(); });
        return;
    }
    // Moved to a local so that the function stays alive if the callback itself calls destroy().
    auto callback = std::move(callback_);
    callback_ = nullptr;
    invokeFunction(callback);
    destroy();
}

void FunctionsQueue::destroy() {
    steps_.reset();
    callback_ = nullptr;
}

}  // namespace game
