#pragma once

#include <functional>
#include <tuple>
#include <utility>

#include "core/destroyer/IDestroyable.h"

namespace game {

// Calls a function with the arguments it was built with, on its first destroy only.
class FunctionDestroyer : public IDestroyable {
public:
    template <typename F, typename... Args>
    explicit FunctionDestroyer(F f, Args... args)
        : call_([f = std::move(f), stored = std::make_tuple(std::move(args)...)]() mutable { std::apply(f, stored); }) {}

    void destroy() override {
        auto call = std::move(call_);
        call_ = nullptr;
        if (call) call();
    }

private:
    std::function<void()> call_;
};

}  // namespace game
