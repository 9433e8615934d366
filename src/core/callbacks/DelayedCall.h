#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/callbacks/invokeFunction.h"
#include "core/destroyer/IDestroyable.h"
#include "runtime/Juggler.h"

namespace game {

// The next-frame call queue: a juggler ticks it once a frame, and each tick runs
// the calls queued before it started, in order of queuing. Calls queued during a
// tick (also by its own calls) run on the next tick.
class DelayedCall : public IDestroyable, public runtime::IAnimatable {
public:
    // Identifies one queued call; id 0 is never handed out.
    using CallId = uint64_t;

    // Queues `foo(args...)` for the next tick. Throws std::invalid_argument without
    // a function and std::logic_error once destroyed.
    template <typename F, typename... Args>
    CallId call(F foo, Args... args) {
        if (!isCallableSet(foo)) throw std::invalid_argument("DelayedCall::call needs a function");
        return enqueue([foo = std::move(foo), stored = std::make_tuple(std::move(args)...)]() mutable {
            std::apply(foo, stored);
        });
    }
    // Removes that call when it is still queued (not once its tick has taken it).
    bool cancel(CallId id);

    void advanceTime(double seconds) override;
    // Drops every queued call; later calls of `call` throw.
    void destroy() override;

    std::size_t count() const noexcept { return queue_ ? queue_->size() : 0; }

private:
    struct DelayedTask {
        CallId id;
        std::function<void()> foo;
    };
    CallId enqueue(std::function<void()> task);

    std::optional<std::vector<DelayedTask>> queue_{std::in_place};
    CallId next_ = 0;
};

}  // namespace game
