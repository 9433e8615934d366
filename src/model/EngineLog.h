#pragma once

#include <functional>
#include <string>

namespace game {

// Where the engine reports what it mended or skipped (bad server data, a deal
// that could not be made as asked): the application log, and a sink that the
// round tool and tests may install to collect the texts.
class EngineLog {
public:
    using Sink = std::function<void(const std::string&)>;
    static void warn(const std::string& text);
    static void info(const std::string& text);
    static void setSink(Sink sink) { sink_() = std::move(sink); }

private:
    static Sink& sink_() {
        static Sink s;
        return s;
    }
};

}  // namespace game
