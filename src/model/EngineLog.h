#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace game {

// Where the engine reports what it mended or skipped (bad server data, a deal
// that could not be made as asked): the application log, and a sink that the
// round tool and tests may install to collect the texts.
//
// Warnings often echo outside input and may come once per card or streak, so a
// warning is cut to `MAX_TEXT_BYTES` and a text already said is not said again
// (until a new sink is installed, or more than `MAX_REMEMBERED` texts were said).
class EngineLog {
public:
    using Sink = std::function<void(const std::string&)>;
    static constexpr std::size_t MAX_TEXT_BYTES = 500;
    static constexpr std::size_t MAX_REMEMBERED = 256;

    static void warn(const std::string& text);
    static void info(const std::string& text);
    static void setSink(Sink sink);

    // The text cut to `MAX_TEXT_BYTES` on a whole UTF-8 character, the cut said
    // with the text's full size; a shorter text as it is.
    static std::string bounded(const std::string& text);
    // A list of warnings cut each, without repeats, and at most `maxCount` long
    // (the last entry then says how many more there were).
    static void tidy(std::vector<std::string>& warnings, std::size_t maxCount);

private:
    static Sink& sink_();
};

}  // namespace game
