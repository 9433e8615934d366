#pragma once

namespace mvc {

// One piece of a context's set-up: maps injections, commands and mediators.
// A context builds its configurations through its injector and runs
// `configure` once, while it initialises (or at once when it already runs).
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual void configure() = 0;
};

}  // namespace mvc
