#pragma once

#include <functional>
#include <string>

namespace game {

// Lines for the in-app debug console, by channel ("loading", "RMPackLoader",
// "cache"). They are developer traces, not log records; a sink set by the
// application (or a test) receives them, and without one they go nowhere.
class ResourceTrace {
public:
    using Sink = std::function<void(const std::string& channel, const std::string& line)>;
    static void setSink(Sink sink);
    static void line(const std::string& channel, const std::string& text);
};

}  // namespace game
