#pragma once

#include <string>

#include "core/logger/IConsoleLogOutput.h"

namespace game {

// Echoes log records to the in-app debug console, on its channel "AppLogger",
// at the matching severity. The console is looked up on every write, so a
// closed console is never written to; without one every write does nothing.
class DebugConsoleLogOutput : public IConsoleLogOutput {
public:
    static constexpr const char* CHANNEL = "AppLogger";

    void logError(const std::string& line, const std::string& data) override;
    void logWarn(const std::string& line, const std::string& data) override;
    void logDebug(const std::string& line, const std::string& data) override;
    void logInfo(const std::string& line, const std::string& data) override;
};

}  // namespace game
