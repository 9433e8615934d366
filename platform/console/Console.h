#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace console {

enum class Severity { Error, Warning, Debug, Info };

const char* severityName(Severity s);

struct LogLine {
    std::string channel;
    Severity severity = Severity::Info;
    std::string text;
    std::string data;  // may be empty
};

// The in-game debug console: log lines by channel and a command line of
// registered commands. Debug builds open one and make it the process's
// console (`open`); release builds never do, so `instance()` is null there and
// every writer checks for it.
class Console {
public:
    // Arguments after the command name; the answer is printed to the console.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;

    static constexpr std::size_t DEFAULT_CAPACITY = 2000;

    explicit Console(std::size_t capacity = DEFAULT_CAPACITY);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The process's console, or null when none is open.
    static Console* instance();
    // Makes this the process's console (until it is destroyed or another opens).
    void open();

    // Log lines ---------------------------------------------------------------
    void log(const std::string& channel, Severity severity, std::string text, std::string data = {});
    void error(const std::string& channel, std::string text, std::string data = {}) {
        log(channel, Severity::Error, std::move(text), std::move(data));
    }
    void warn(const std::string& channel, std::string text, std::string data = {}) {
        log(channel, Severity::Warning, std::move(text), std::move(data));
    }
    void debug(const std::string& channel, std::string text, std::string data = {}) {
        log(channel, Severity::Debug, std::move(text), std::move(data));
    }
    void info(const std::string& channel, std::string text, std::string data = {}) {
        log(channel, Severity::Info, std::move(text), std::move(data));
    }
    // Lines kept (oldest dropped beyond the capacity), optionally of one channel.
    std::vector<LogLine> lines(const std::string& channel = {}) const;
    // Channels that have logged, in name order.
    std::vector<std::string> channels() const;
    void clear() { lines_.clear(); }
    // Called for every new line (the overlay redraws).
    std::function<void(const LogLine&)> onLine;

    // Commands ----------------------------------------------------------------
    // Registers (or replaces) a command; names are matched without regard to case.
    void registerCommand(const std::string& name, const std::string& description, Command command);
    void unregisterCommand(const std::string& name);
    bool hasCommand(const std::string& name) const;
    // Runs one command line ("net", "loc de", "say \"two words\""). The line
    // and the answer are logged on the channel "console"; a failing command's
    // error is logged, never thrown. Returns the answer.
    std::string execute(const std::string& line);
    const std::vector<std::string>& history() const { return history_; }

    // Splits a command line into words; double quotes group words, a backslash escapes.
    static std::vector<std::string> split(const std::string& line);

private:
    struct Entry {
        std::string name, description;
        Command command;
    };
    std::size_t capacity_;
    std::deque<LogLine> lines_;
    std::map<std::string, Entry> commands_;  // by lower-case name
    std::vector<std::string> history_;
};

}  // namespace console
