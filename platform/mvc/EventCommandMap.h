#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "mvc/Command.h"
#include "mvc/Injector.h"
#include "runtime/EventDispatcher.h"

namespace mvc {

// Runs commands for events of a shared dispatcher. A mapping names an event type
// and an event class; an event runs its commands only when its class is exactly
// that class (`runtime::Event` for plain events). Several commands mapped to one
// type and class run in the order they were mapped, each a fresh object.
//
// While a command is built, the event is mapped in the injector under its class
// and as `runtime::Event`. The command gets a copy made by the event's `clone()`
// when that copy has the event's own class, else the dispatched event itself,
// which is valid only during the dispatch.
//
// Every mapped type and class holds one listener on the dispatcher, so the
// dispatcher's `hasEventListener` answers true for a type with commands.
class EventCommandMap {
public:
    EventCommandMap(Injector& injector, runtime::EventDispatcher& dispatcher);
    ~EventCommandMap();
    EventCommandMap(const EventCommandMap&) = delete;
    EventCommandMap& operator=(const EventCommandMap&) = delete;

    // Maps the command; mapping the same command twice for one type and class does nothing.
    template <typename C, typename E = runtime::Event>
        requires std::derived_from<C, Command> && std::derived_from<E, runtime::Event>
    void map(const std::string& type) {
        addCommand(type, std::type_index(typeid(E)), std::type_index(typeid(C)),
                   [this](runtime::Event& event) { run<C, E>(event); });
    }
    // Removes every command of the type and class; answers how many there were.
    template <typename E = runtime::Event>
    std::size_t unmapEvent(const std::string& type) {
        return removeCommands(type, std::type_index(typeid(E)), nullptr);
    }
    // The same with the event class known at run time (`typeid(E)`).
    std::size_t unmapEvent(const std::string& type, std::type_index eventClass) {
        return removeCommands(type, eventClass, nullptr);
    }
    // Removes one command of the type and class.
    template <typename C, typename E = runtime::Event>
    bool unmapCommand(const std::string& type) {
        const std::type_index command(typeid(C));
        return removeCommands(type, std::type_index(typeid(E)), &command) > 0;
    }
    template <typename E = runtime::Event>
    bool hasMapping(const std::string& type) const {
        return commandCount(type, std::type_index(typeid(E))) > 0;
    }
    // Whether any command, of any event class, is mapped to the type.
    bool hasCommandFor(const std::string& type) const;

    // Commands that detained themselves and have not released yet.
    std::size_t detainedCount() const noexcept { return detained_->commands.size(); }

    // Removes every mapping and lets every detained command go. Idempotent.
    void destroy();

private:
    struct CommandEntry {
        std::type_index command;
        std::function<void(runtime::Event&)> run;
        bool mapped = true;
    };
    struct Trigger {
        std::string type;
        std::type_index eventClass;
        runtime::ListenerId listener = 0;
        std::vector<std::shared_ptr<CommandEntry>> commands;
    };

    template <typename C, typename E>
    void run(runtime::Event& event) {
        std::shared_ptr<E> typed;
        auto copy = event.clone();
        // The copy's dynamic type, read from a reference: a typeid of `*copy` itself
        // would call the smart pointer's operator inside an evaluated typeid.
        bool sameType = false;
        if (copy) {
            const runtime::Event& cloned = *copy;
            sameType = typeid(cloned) == typeid(event);
        }
        if (sameType)
            typed = std::static_pointer_cast<E>(copy);
        else
            typed = std::shared_ptr<E>(std::shared_ptr<E>(), static_cast<E*>(&event));
        std::shared_ptr<C> command;
        {
            Injector::Scoped<E> asClass(injector_, typed);
            Injector::Scoped<runtime::Event> asEvent(injector_, typed);
            command = injector_.instantiate<C>();
        }
        command->keeper_ = detained_;
        command->execute();
    }

    void addCommand(const std::string& type, std::type_index eventClass, std::type_index command,
                    std::function<void(runtime::Event&)> run);
    std::size_t removeCommands(const std::string& type, std::type_index eventClass, const std::type_index* command);
    std::size_t commandCount(const std::string& type, std::type_index eventClass) const;
    Trigger* find(const std::string& type, std::type_index eventClass);
    void onEvent(const std::string& type, std::type_index eventClass, runtime::Event& event);

    Injector& injector_;
    runtime::EventDispatcher& dispatcher_;
    std::vector<std::unique_ptr<Trigger>> triggers_;
    std::shared_ptr<DetainedCommands> detained_ = std::make_shared<DetainedCommands>();
};

}  // namespace mvc
