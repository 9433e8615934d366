#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The process-wide hooks and services the application hub installs for its
// life (display-object factories, sound hooks, the animation player's
// settings, the HTTP client's frame loop, the client-value storage, ...). Each
// is set through here together with the call that clears it; `clearAll` clears
// them in the opposite order, once, and the registry's destruction does it too.
class ProcessHooks {
public:
    ProcessHooks() = default;
    ~ProcessHooks() { clearAll(); }
    ProcessHooks(const ProcessHooks&) = delete;
    ProcessHooks& operator=(const ProcessHooks&) = delete;

    // Runs `set` now; `clear` runs at `clearAll`.
    void install(std::string name, const std::function<void()>& set, std::function<void()> clear) {
        if (set) set();
        hooks_.push_back({std::move(name), std::move(clear)});
    }
    // Sets a process-wide slot; clearing puts back what it held before.
    template <typename Slot, typename Value>
    void assign(std::string name, Slot& slot, Value&& value) {
        Slot before = std::move(slot);
        slot = std::forward<Value>(value);
        hooks_.push_back({std::move(name), [&slot, before = std::move(before)]() mutable { slot = std::move(before); }});
    }
    // Clears every hook, the last installed first.
    void clearAll() {
        while (!hooks_.empty()) {
            auto hook = std::move(hooks_.back());
            hooks_.pop_back();
            if (hook.clear) hook.clear();
        }
    }
    // The hooks installed and not yet cleared, in installation order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& hook : hooks_) out.push_back(hook.name);
        return out;
    }

private:
    struct Hook {
        std::string name;
        std::function<void()> clear;
    };
    std::vector<Hook> hooks_;
};

}  // namespace game
