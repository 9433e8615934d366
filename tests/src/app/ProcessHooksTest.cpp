/*
 * Drives one registry through installs, assignments and clearing, and checks with a shared call
 * log and two process-wide slots that clearing runs backwards and puts back what each slot held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ProcessHooks.h"

using namespace game;

namespace {
int* slotPointer = nullptr;
std::function<int()> slotFunction;
}  // namespace

TEST(ProcessHooks, ClearsTheLastSetFirstAndPutsBackWhatSlotsHeld) {
    std::vector<std::string> calls;
    int before = 1, mine = 2;
    slotPointer = &before;
    slotFunction = [] { return 7; };
    {
        ProcessHooks hooks;
        hooks.install("first", [&] { calls.push_back("set first"); }, [&] { calls.push_back("clear first"); });
        hooks.assign("pointer", slotPointer, &mine);
        hooks.assign("function", slotFunction, [] { return 8; });
        hooks.install("clear only", nullptr, [&] { calls.push_back("clear only"); });
        EXPECT_EQ(slotPointer, &mine);
        EXPECT_EQ(slotFunction(), 8);
        EXPECT_EQ(hooks.names(), (std::vector<std::string>{"first", "pointer", "function", "clear only"}));

        hooks.clearAll();
        // "clear only" was installed last, so it is cleared first; the two assigned hooks log
        // nothing and show only in their slots.
        EXPECT_EQ(calls, (std::vector<std::string>{"set first", "clear only", "clear first"}));
        EXPECT_EQ(slotPointer, &before);
        EXPECT_EQ(slotFunction(), 7);
        EXPECT_TRUE(hooks.names().empty());
        hooks.clearAll();  // once only
        EXPECT_EQ(calls.size(), 3u);

        // A registry that was cleared still takes new hooks, and its destructor clears them.
        hooks.install("later", nullptr, [&] { calls.push_back("clear later"); });
    }  // the registry's end clears what is left
    EXPECT_EQ(calls.back(), "clear later");
    slotFunction = nullptr;
}
