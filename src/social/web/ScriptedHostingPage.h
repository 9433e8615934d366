#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/HostingPage.h"

namespace game {

// A hosting page on the desktop: it notes every page call with its arguments,
// answers the calls it has a script for, and lets the caller play the page's
// side by calling the game's registered callbacks. A function it was told it
// lacks fails like a missing one in the browser. Used by the tests of the web
// networks' proxies and managers.
class ScriptedHostingPage final : public runtime::HostingPage {
public:
    struct Call {
        std::string name;
        runtime::Json args;
    };
    // Runs when the page function is called; it may fire callbacks at once.
    using Script = std::function<void(const runtime::Json& args)>;

    bool available() const override { return true; }
    std::optional<runtime::Json> call(const std::string& name, const runtime::Json& args) override {
        calls.push_back({name, args.is_array() ? args : runtime::Json::array({args})});
        if (lacking.count(name)) return std::nullopt;
        auto it = scripts.find(name);
        if (it != scripts.end() && it->second) {
            Script script = it->second;
            script(calls.back().args);
        }
        auto answer = answers.find(name);
        return answer == answers.end() ? runtime::Json() : answer->second;
    }
    bool addCallback(const std::string& name, Callback fn) override {
        if (name.empty() || !fn) return false;
        callbacks_[name] = std::move(fn);
        ++registrations[name];
        return true;
    }

    bool registered(const std::string& name) const { return callbacks_.count(name) != 0; }
    // Calls the game's callback `name` with the arguments (a list); false when none is registered.
    bool fire(const std::string& name, runtime::Json args = runtime::Json::array()) {
        auto it = callbacks_.find(name);
        if (it == callbacks_.end()) return false;
        Callback fn = it->second;
        fn(args.is_array() ? args : runtime::Json::array({args}));
        return true;
    }
    // What the game's callback `name` answers to the arguments; none when none is registered.
    std::optional<runtime::Json> answer(const std::string& name, runtime::Json args = runtime::Json::array()) {
        auto it = callbacks_.find(name);
        if (it == callbacks_.end()) return std::nullopt;
        Callback fn = it->second;
        return fn(args.is_array() ? args : runtime::Json::array({args}));
    }
    // The calls of `name` so far.
    std::vector<runtime::Json> callsOf(const std::string& name) const {
        std::vector<runtime::Json> found;
        for (const Call& c : calls)
            if (c.name == name) found.push_back(c.args);
        return found;
    }
    // The names of the calls so far, in order.
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const Call& c : calls) names.push_back(c.name);
        return names;
    }

    std::vector<Call> calls;
    std::map<std::string, Script> scripts;
    // What a call answers at once (null when it has no entry).
    std::map<std::string, runtime::Json> answers;
    std::set<std::string> lacking;
    std::map<std::string, int> registrations;

private:
    std::map<std::string, Callback> callbacks_;
};

}  // namespace game
