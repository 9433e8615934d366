#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mvc {

// The framework's log levels: a context passes on what is at or below its level.
struct LogLevel {
    static constexpr int FATAL = 2;
    static constexpr int ERROR = 4;
    static constexpr int WARN = 8;
    static constexpr int INFO = 16;
    static constexpr int DEBUG = 32;
    static const char* name(int level);
};

// Where a context's log lines go.
class ILogTarget {
public:
    virtual ~ILogTarget() = default;
    virtual void log(const std::string& source, int level, const std::string& message) = 0;
};

// A warning (or worse) logged in a context that keeps vigilance.
class VigilantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level and targets of one context's log, shared with its loggers.
struct LogState {
    int level = LogLevel::INFO;
    std::vector<std::shared_ptr<ILogTarget>> targets;
    void log(const std::string& source, int level, const std::string& message);
};

// Logs under one source name in its context. A logger that outlives its
// context logs nothing.
class Logger {
public:
    Logger() = default;
    Logger(std::weak_ptr<LogState> state, std::string source) : state_(std::move(state)), source_(std::move(source)) {}
    void debug(const std::string& message) const { log(LogLevel::DEBUG, message); }
    void info(const std::string& message) const { log(LogLevel::INFO, message); }
    void warn(const std::string& message) const { log(LogLevel::WARN, message); }
    void error(const std::string& message) const { log(LogLevel::ERROR, message); }
    void fatal(const std::string& message) const { log(LogLevel::FATAL, message); }
    void log(int level, const std::string& message) const;
    const std::string& source() const { return source_; }

private:
    std::weak_ptr<LogState> state_;
    std::string source_;
};

}  // namespace mvc
