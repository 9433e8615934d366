#pragma once

namespace mvc {
class Context;
}

namespace game {

// The framework extensions every game context installs: the debug log level,
// the log on the trace output, vigilance (in debug builds a logged warning
// raises an error where it is logged), injectable loggers, and the context's
// facilities in the framework's order, with the context view tied to the view
// manager.
class MVCSBundleEx {
public:
    void extend(mvc::Context& context) const;
};

}  // namespace game
