/*
 * Pins down what a dispatcher promises its listeners: they run in the order they were added, from
 * a list fixed when the dispatch begins, though removals still take effect during it. Dispatch is
 * synchronous, so the lambdas record calls in locals that are checked right after. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/EventDispatcher.h"

using runtime::Event;
using runtime::EventDispatcher;
using runtime::ListenerId;

TEST(EventDispatcher, CallsListenersOfTheTypeInOrder) {
    EventDispatcher d;
    std::vector<int> calls;
    d.addEventListener("a", [&](Event&) { calls.push_back(1); });
    d.addEventListener("b", [&](Event&) { calls.push_back(9); });
    d.addEventListener("a", [&](Event& e) {
        calls.push_back(2);
        EXPECT_EQ(e.target(), &d);
        EXPECT_EQ(e.currentTarget(), &d);
    });
    d.dispatchEventWith("a");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.hasEventListener("a"));
    EXPECT_FALSE(d.hasEventListener("c"));
}

TEST(EventDispatcher, ChangesDuringDispatchFollowTheSnapshot) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Captured by reference, because the first listener is added before the id it removes exists.
    ListenerId second = 0;
    d.addEventListener("a", [&](Event&) {
        calls.push_back("first");
        d.removeEventListener(second);                                     // removed before its turn: not called
        d.addEventListener("a", [&](Event&) { calls.push_back("added"); });  // first called next time
    });
    second = d.addEventListener("a", [&](Event&) { calls.push_back("second"); });
    d.dispatchEventWith("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The first listener runs again and adds another "added" listener, but that one is outside
    // this dispatch's snapshot, so "added" appears once. The repeated removal of the same id has
    // no effect.
    d.dispatchEventWith("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, RemovalByIdAndStopImmediate) {
    EventDispatcher d;
    int count = 0;
    ListenerId id = d.addEventListener("a", [&](Event& e) {
        ++count;
        e.stopImmediatePropagation();
    });
    d.addEventListener("a", [&](Event&) { count += 100; });
    d.dispatchEventWith("a");
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(d.removeEventListener(id));
    EXPECT_FALSE(d.removeEventListener(id));
    // An id that is already removed and the id 0 are both answered with false.
    EXPECT_FALSE(d.removeEventListener(0));
    d.dispatchEventWith("a");
    // With the stopping listener gone, the second one is reached at last: 1 + 100 = 101.
    EXPECT_EQ(count, 101);
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("a"));
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatcher) {
    auto d = std::make_unique<EventDispatcher>();
    int later = 0;
    // Destroys the dispatcher while its own dispatch is still on the stack; the listener after
    // this one must then not run.
    d->addEventListener("a", [&](Event&) { d.reset(); });
    d->addEventListener("a", [&](Event&) { ++later; });
    d->dispatchEventWith("a");
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(later, 0);
}

// The result of dispatchEvent is false only when the default was prevented, and preventDefault has
// no effect on an event that is not cancelable. The third constructor argument sets that flag, and
// a clone keeps it.
TEST(EventDispatcher, PreventDefaultOnlyForCancelable) {
    EventDispatcher d;
    d.addEventListener("a", [](Event& e) { e.preventDefault(); });
    Event plain("a");
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable("a", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    auto copy = cancelable.clone();
    EXPECT_EQ(copy->type(), "a");
    EXPECT_TRUE(copy->cancelable());
}
