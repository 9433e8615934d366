/*
 * Runs queued steps through next(), which loops over plain steps and leaves the loop to wait for a
 * timer or a done callback. Both resume it by calling next() again, and finish() ends the run.
 */
#include "core/callbacks/FunctionsSequence.h"

#include <stdexcept>

#include "core/callbacks/invokeFunction.h"

namespace game {

std::shared_ptr<FunctionsSequence> FunctionsSequence::create(runtime::Timers& timers, int64_t delayMs) {
    return std::make_shared<FunctionsSequence>(Token{}, timers, delayMs);
}

FunctionsSequence::~FunctionsSequence() {
    if (timer_) timers_.clear(timer_);
}

void FunctionsSequence::addFunction(std::function<void()> func) {
    if (!active_) throw std::logic_error("FunctionsSequence::addFunction on a destroyed sequence");
    steps_.push_back(FunctionDescription{std::move(func), nullptr});
}

void FunctionsSequence::addFunction(std::function<void(Done)> func, WaitCallback) {
    if (!active_) throw std::logic_error("FunctionsSequence::addFunction on a destroyed sequence");
    steps_.push_back(FunctionDescription{nullptr, std::move(func)});
}

void FunctionsSequence::start() { next(); }

void FunctionsSequence::finish() {
    // Taken out first, so a callback that destroys the sequence does not clear the function being
    // run.
    auto complete = std::move(complete_);
    complete_ = nullptr;
    invokeFunction(complete);
    destroy();
}

void FunctionsSequence::next() {
    // Plain steps without a pause run in this loop rather than by recursion.
    auto self = shared_from_this();  // a step may drop the last owner
    while (true) {
        // Whatever timer led here has fired, so its id is forgotten and destroy() will not clear
        // it.
        timer_ = 0;
        if (!active_ || steps_.empty()) {
            if (active_) finish();
            return;
        }
        FunctionDescription step = std::move(steps_.front());
        steps_.pop_front();
        if (step.waiting) {
            // The lambda owns the sequence while the step waits; a done that comes after destroy()
            // is ignored.
            step.waiting([self] {
                if (self->active_) self->next();
            });
            return;
        }
        invokeFunction(step.plain);
        if (!active_) return;
        // Checked before the pause, so completion follows the last plain step directly: with a
        // delay of 100 and two plain steps, they run at 0 and 100 and completion also comes at
        // 100.
        if (steps_.empty()) {
            finish();
            return;
        }
        if (delayMs_ > 0) {
            timer_ = timers_.setTimeout([self] { self->next(); }, delayMs_);
            return;
        }
    }
}

void FunctionsSequence::destroy() {
    active_ = false;
    complete_ = nullptr;
    // A step may call this while it runs, because next() has already moved it out of the deque.
    steps_.clear();
    if (timer_) {
        timers_.clear(timer_);
        timer_ = 0;
    }
}

}  // namespace game
