#pragma once

#include <string>

namespace game {

// Where log records are echoed while a debug console is open. Each operation
// gets the record's line ("<title>: <text>") and its data as compact JSON (or "").
class IConsoleLogOutput {
public:
    virtual ~IConsoleLogOutput() = default;
    virtual void logError(const std::string& line, const std::string& data) = 0;
    virtual void logWarn(const std::string& line, const std::string& data) = 0;
    virtual void logDebug(const std::string& line, const std::string& data) = 0;
    virtual void logInfo(const std::string& line, const std::string& data) = 0;
};

}  // namespace game
