#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logger/IConsoleLogOutput.h"
#include "core/logger/LogLevel.h"
#include "core/logger/LogMessage.h"
#include "runtime/HostingPage.h"

namespace game {

// Keeps the log records of the run and echoes them to the debug console when one
// is set. The records are kept in a ring of the last CAPACITY: the readers (bug
// reports, the hosting page) ask for at most a thousand.
class Logger {
public:
    static constexpr std::size_t CAPACITY = 5000;

    static Logger& instance();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void log(uint32_t level, std::string title, std::optional<std::string> text = std::nullopt,
             std::optional<runtime::Json> data = std::nullopt);
    // An error record: the error's class as title, its message as text, the stack text as data when there is one.
    void logError(const std::string& name, const std::string& message, const std::string& stack = {});
    void logError(const std::exception& error);

    // The text forms of the last `count` records whose level is at most `level`,
    // oldest first. As for the hosting page, transport records are left out
    // unless `pass` matches the configured digest: these lines go into bug
    // reports.
    std::vector<std::string> lastLogs(std::size_t count, uint32_t level = LogLevel::INFO,
                                      const std::string& pass = {}) const;
    // The same for the hosting page: transport records are left out unless `pass`
    // matches the configured digest; a non-empty `filter` keeps only lines holding it.
    // `count` limits the records looked at, before the filters.
    std::vector<std::string> printLogsToJS(uint32_t level = LogLevel::INFO, std::size_t count = 1000,
                                           const std::string& filter = {}, const std::string& pass = {}) const;
    // The help text of the page's "logger" callback.
    static std::string usageText();
    // Offers the page the callbacks "logger" (the usage text) and "printLogs"
    // (printLogsToJS with the page's arguments: level, count, template, pass).
    // Done by the constructor when the program's page is there; false without a page.
    bool registerPageCallbacks(runtime::HostingPage& page);

    void setConsoleOutput(std::shared_ptr<IConsoleLogOutput> output) { console_ = std::move(output); }
    // Also writes every error and warning record to stderr as "<prefix>: <title>: <text>"
    // (the program does, so a failure is seen on the terminal); empty: off.
    void setErrorEcho(std::string prefix) { errorEcho_ = std::move(prefix); }
    // The MD5 digest (32 hex digits) of the pass that unlocks transport lines for
    // the hosting page. Empty (the default) keeps them locked.
    void setTransportPassDigest(std::string md5Hex);

    // Told of every error and warning record as it is kept (a tool that watches
    // the game's run, such as the crawler); empty: nobody.
    using Watcher = std::function<void(uint32_t level, const std::string& title, const std::string& text)>;
    void setWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

    // Number of records held now.
    std::size_t size() const noexcept { return records_.size(); }

private:
    Logger();

    std::deque<LogMessage> records_;
    std::shared_ptr<IConsoleLogOutput> console_;
    std::string passDigest_;
    std::string errorEcho_;
    Watcher watcher_;
    void echo(const LogMessage& record) const;
    bool unlocks(const std::string& pass) const;
};

}  // namespace game
