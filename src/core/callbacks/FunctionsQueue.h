#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "core/destroyer/IDestroyable.h"

namespace game {

// A one-shot chain of asynchronous steps. Each step is called with its own
// arguments followed by a done callback; each call of done runs one more step,
// and after the last step the completion callback runs and the queue destroys
// itself. A pending done callback keeps the queue alive, so a chain needs no
// owner:
//
//   FunctionsQueue::create()->add(showStars).add(unlockLevel, levelId).start(onDone);
class FunctionsQueue : public IDestroyable, public std::enable_shared_from_this<FunctionsQueue> {
public:
    using Done = std::function<void()>;

    static std::shared_ptr<FunctionsQueue> create();

    // Appends a step `method(args..., done)`. Throws std::logic_error
    // "queue has been already started" once started.
    template <typename F, typename... Args>
    FunctionsQueue& add(F method, Args... args) {
        return addStep([method = std::move(method), stored = std::make_tuple(std::move(args)...)](Done done) mutable {
            std::apply([&](auto&... a) { method(a..., std::move(done)); }, stored);
        });
    }
    // Runs the steps; `callback` follows the last one. A second start throws like `add`.
    void start(std::function<void()> callback = {});
    // Drops the remaining steps and the callback; a late done does nothing.
    void destroy() override;

    bool isDestroyed() const noexcept { return !steps_; }

private:
    struct Token {};
    using Step = std::function<void(Done)>;

public:
    explicit FunctionsQueue(Token) {}

private:
    FunctionsQueue& addStep(Step step);
    void next();

    std::optional<std::deque<Step>> steps_{std::in_place};
    std::function<void()> callback_;
    bool started_ = false;
};

}  // namespace game
