/*
 * Runs commands when the bus dispatches an event. Each pair of event type and event class has one
 * trigger with one bus listener, made with its first command and dropped with its last. The
 * listener looks its trigger up again by the pair, so it holds no pointer to one that may be gone.
 * `mapped` is shared between a trigger's list and the snapshot a dispatch walks, which is how an
 * unmapping takes effect in mid-dispatch.
 */
#include "mvc/EventCommandMap.h"

#include <algorithm>
#include <utility>

namespace mvc {

EventCommandMap::EventCommandMap(Injector& injector, runtime::EventDispatcher& dispatcher)
    : injector_(injector), dispatcher_(dispatcher) {}

EventCommandMap::~EventCommandMap() { destroy(); }

EventCommandMap::Trigger* EventCommandMap::find(const std::string& type, std::type_index eventClass) {
    for (auto& t : triggers_)
        if (t->type == type && t->eventClass == eventClass) return t.get();
    return nullptr;
}

void EventCommandMap::addCommand(const std::string& type, std::type_index eventClass, std::type_index command,
                                 std::function<void(runtime::Event&)> run) {
    Trigger* trigger = find(type, eventClass);
    if (!trigger) {
        auto fresh = std::make_unique<Trigger>(Trigger{type, eventClass, 0, {}});
        fresh->listener = dispatcher_.addEventListener(
            type, [this, type, eventClass](runtime::Event& e) { onEvent(type, eventClass, e); });
        trigger = fresh.get();
        triggers_.push_back(std::move(fresh));
    }
    // A command mapped twice to the same trigger keeps its first entry; the new `run` is dropped.
    for (const auto& c : trigger->commands)
        if (c->command == command) return;
    trigger->commands.push_back(std::make_shared<CommandEntry>(CommandEntry{command, std::move(run), true}));
}

std::size_t EventCommandMap::removeCommands(const std::string& type, std::type_index eventClass,
                                            const std::type_index* command) {
    Trigger* trigger = find(type, eventClass);
    if (!trigger) return 0;
    std::size_t removed = 0;
    auto& list = trigger->commands;
    for (auto it = list.begin(); it != list.end();) {
        // A null `command` matches every entry.
        if (!command || (*it)->command == *command) {
            (*it)->mapped = false;  // a dispatch under way skips it
            it = list.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    if (list.empty()) {
        dispatcher_.removeEventListener(trigger->listener);
        triggers_.erase(std::find_if(triggers_.begin(), triggers_.end(),
                                     [trigger](const auto& t) { return t.get() == trigger; }));
    }
    return removed;
}

std::size_t EventCommandMap::commandCount(const std::string& type, std::type_index eventClass) const {
    for (const auto& t : triggers_)
        if (t->type == type && t->eventClass == eventClass) return t->commands.size();
    return 0;
}

bool EventCommandMap::hasCommandFor(const std::string& type) const {
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [&type](const auto& t) { return t->type == type && !t->commands.empty(); });
}

void EventCommandMap::onEvent(const std::string& type, std::type_index eventClass, runtime::Event& event) {
    // Exact class only: an event of a derived class is passed over, and so is one of another class
    // that shares the type string.
    if (std::type_index(typeid(event)) != eventClass) return;
    Trigger* trigger = find(type, eventClass);
    if (!trigger) return;
    // A snapshot: commands may map and unmap while they run; an unmapped one is skipped.
    const auto commands = trigger->commands;
    for (const auto& c : commands) {
        if (c->mapped) c->run(event);
    }
}

void EventCommandMap::destroy() {
    for (auto& t : triggers_) {
        dispatcher_.removeEventListener(t->listener);
        // A dispatch that led here still holds its snapshot; the flag keeps its remaining commands
        // from running.
        for (auto& c : t->commands) c->mapped = false;
    }
    triggers_.clear();
    // Moved to a local first, so a command that calls `release` while being destroyed finds an
    // empty list, not one in the middle of clearing.
    auto detained = std::move(detained_->commands);
    detained_->commands.clear();
    detained.clear();
}

}  // namespace mvc
