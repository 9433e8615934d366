#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace game {

// Calls `func` with the arguments when it is set; does nothing otherwise. The
// result, if any, is dropped.
template <typename F, typename... Args>
void invokeFunction(const F& func, Args&&... args) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || std::is_constructible_v<bool, const F&>) {
        if (!func) return;
    }
    std::invoke(func, std::forward<Args>(args)...);
}

}  // namespace game
