#pragma once

#include <cstdint>
#include <string>

namespace game {

// Severity of a log record; a lower number is more severe. Filters keep records
// whose level is at most the one asked for.
class LogLevel {
public:
    static constexpr uint32_t ERROR = 0;
    static constexpr uint32_t WARNING = 1;
    static constexpr uint32_t DEBUG = 2;
    static constexpr uint32_t APP = 3;
    static constexpr uint32_t TRANSPORT = 4;
    static constexpr uint32_t LAYER_MANAGER = 5;
    static constexpr uint32_t TRANSACTION = 6;
    static constexpr uint32_t GAME = 7;
    static constexpr uint32_t INFO = 8;

    // The level's name, or "undefined" for a number that is no level.
    static std::string levelName(uint32_t id);
};

}  // namespace game
