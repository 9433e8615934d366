#include "game_management/game/core/EngineLog.h"

#include <iostream>

namespace game {

void EngineLog::warn(const std::string& text) {
    if (sink_()) sink_()("WARNING: " + text);
    else std::clog << "WARNING: " << text << '\n';
}

void EngineLog::info(const std::string& text) {
    if (sink_()) sink_()(text);
}

}  // namespace game
