#pragma once

#include <memory>
#include <vector>

namespace mvc {

class Command;

// The commands that asked to outlive their `execute`, held by the map that ran them.
struct DetainedCommands {
    std::vector<std::shared_ptr<Command>> commands;
};

// A short-lived action run for one event. The command map builds a fresh one
// per event (through the injector, with the event mapped for the duration),
// calls `execute` once and drops it, unless the command detains itself: it then
// lives on until it calls `release` (or its context goes), for work that ends
// later, such as waiting for an answer or another event.
class Command : public std::enable_shared_from_this<Command> {
public:
    virtual ~Command() = default;
    virtual void execute() = 0;

protected:
    void detain();
    // Lets the command go; it is destroyed once nothing else holds it, which may
    // be before `release` returns when the caller holds no reference.
    void release();
    bool isDetained() const;

private:
    friend class EventCommandMap;
    std::weak_ptr<DetainedCommands> keeper_;
};

}  // namespace mvc
