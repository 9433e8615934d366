/*
 * Names a level by using its number as an index, so the table's order must follow the LogLevel
 * constants.
 */
#include "core/logger/LogLevel.h"

namespace game {

std::string LogLevel::levelName(uint32_t id) {
    static const char* const names[] = {"ERROR",         "WARNING",     "DEBUG", "APP",  "TRANSPORT",
                                        "LAYER_MANAGER", "TRANSACTION", "GAME",  "INFO"};
    return id < sizeof names / sizeof names[0] ? names[id] : "undefined";
}

}  // namespace game
