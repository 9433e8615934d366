/*
 * Lets a command keep itself alive by putting a `shared_ptr` to itself in the list behind
 * `keeper_`, and take it out again; it must therefore be owned by a `shared_ptr`, and when that
 * list is gone the calls do nothing.
 */
#include "mvc/Command.h"

#include <algorithm>

namespace mvc {

void Command::detain() {
    auto keeper = keeper_.lock();
    if (!keeper || isDetained()) return;
    keeper->commands.push_back(shared_from_this());
}

void Command::release() {
    auto keeper = keeper_.lock();
    if (!keeper) return;
    auto& list = keeper->commands;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::shared_ptr<Command> last = std::move(*it);  // dropped when this frame ends, not mid-erase
    list.erase(it);
}

bool Command::isDetained() const {
    auto keeper = keeper_.lock();
    return keeper && std::any_of(keeper->commands.begin(), keeper->commands.end(),
                                 [this](const auto& c) { return c.get() == this; });
}

}  // namespace mvc
