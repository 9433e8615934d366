#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "runtime/Timers.h"

namespace game {

// A one-shot list of steps with a fixed pause between them. The first step runs
// when `start` is called; a plain step is followed by the next one `delayMs`
// later (at once with a delay of 0); a waiting step is handed a done callback
// and its successor runs the moment it calls done, without the pause. After the
// last step the complete callback runs and the sequence destroys itself.
//
// The pause is a one-shot timer of `timers`, which must outlive the sequence.
// Steps bind their arguments themselves (lambda captures).
class FunctionsSequence : public IDestroyable, public std::enable_shared_from_this<FunctionsSequence> {
public:
    using Done = std::function<void()>;
    struct WaitCallback {};
    static constexpr WaitCallback waitCallback{};

    static std::shared_ptr<FunctionsSequence> create(runtime::Timers& timers, int64_t delayMs);

    // A plain step. Throws std::logic_error once the sequence is destroyed.
    void addFunction(std::function<void()> func);
    // A step that calls the done callback it is given when it has finished.
    void addFunction(std::function<void(Done)> func, WaitCallback);
    // Replaces an earlier complete callback.
    void setCompleteCallback(std::function<void()> callback) { complete_ = std::move(callback); }
    void start();
    // Stops for good: the pending step never runs, the complete callback is dropped.
    void destroy() override;
    // False once the sequence has finished or been destroyed.
    bool isActive() const noexcept { return active_; }

private:
    struct Token {};

public:
    FunctionsSequence(Token, runtime::Timers& timers, int64_t delayMs) : timers_(timers), delayMs_(delayMs) {}
    ~FunctionsSequence() override;

private:
    struct FunctionDescription {
        std::function<void()> plain;
        std::function<void(Done)> waiting;
    };
    void next();
    void finish();

    runtime::Timers& timers_;
    int64_t delayMs_;
    std::deque<FunctionDescription> steps_;
    std::function<void()> complete_;
    runtime::TimerId timer_ = 0;
    bool active_ = true;
};

}  // namespace game
