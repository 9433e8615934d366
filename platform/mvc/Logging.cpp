#include "mvc/Logging.h"

namespace mvc {

const char* LogLevel::name(int level) {
    switch (level) {
        case FATAL: return "FATAL";
        case ERROR: return "ERROR";
        case WARN: return "WARN";
        case INFO: return "INFO";
        case DEBUG: return "DEBUG";
        default: return "LOG";
    }
}

void LogState::log(const std::string& source, int lineLevel, const std::string& message) {
    if (lineLevel > level) return;
    // A copy: a target may add targets (or throw) while the line goes out.
    const auto to = targets;
    for (const auto& target : to) target->log(source, lineLevel, message);
}

void Logger::log(int level, const std::string& message) const {
    if (auto state = state_.lock()) state->log(source_, level, message);
}

}  // namespace mvc
