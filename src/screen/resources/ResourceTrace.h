#pragma once

#include <functional>
#include <string>

namespace game {

// Lines for the in-app debug console, by channel ("loading", "RMPackLoader",
// "cache"). They are developer traces, not log records: they go to the open
// debug console (nowhere when none is open), or to a sink a test sets.
class ResourceTrace {
public:
    using Sink = std::function<void(const std::string& channel, const std::string& line)>;
    static void setSink(Sink sink);
    static void line(const std::string& channel, const std::string& text);
};

}  // namespace game
