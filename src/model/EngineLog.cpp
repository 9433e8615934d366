#include "model/EngineLog.h"

#include "core/logger/Log.h"

namespace game {

void EngineLog::warn(const std::string& text) {
    Log::w("card engine", text);
    if (sink_()) sink_()("WARNING: " + text);
}

void EngineLog::info(const std::string& text) {
    Log::i(text);
    if (sink_()) sink_()(text);
}

}  // namespace game
