#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace game {

namespace detail {
template <typename F>
struct IsStdFunction : std::false_type {};
template <typename R, typename... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
}  // namespace detail

// True for callables that may be empty: function objects, pointers, member pointers.
template <typename F>
constexpr bool canBeEmptyCallable = std::is_pointer_v<std::decay_t<F>> || std::is_member_pointer_v<std::decay_t<F>> ||
                                    detail::IsStdFunction<std::decay_t<F>>::value;

// Whether `func` holds something to call.
template <typename F>
bool isCallableSet(const F& func) {
    if constexpr (canBeEmptyCallable<F>) return static_cast<bool>(func);
    return true;
}

// Calls `func` with the arguments when it is set; does nothing otherwise. The
// result, if any, is dropped.
template <typename F, typename... Args>
void invokeFunction(const F& func, Args&&... args) {
    if (!isCallableSet(func)) return;
    std::invoke(func, std::forward<Args>(args)...);
}

}  // namespace game
