#pragma once

#include <functional>
#include <utility>

namespace game {

// One accept waiting in the inbox's queue: a function and what it is called with.
class InboxDialogAction {
public:
    template <class F, class... Args>
    explicit InboxDialogAction(F function, Args... args)
        : call_([function = std::move(function), args...]() mutable { function(args...); }) {}
    void execute() {
        if (call_) call_();
    }

private:
    std::function<void()> call_;
};

}  // namespace game
