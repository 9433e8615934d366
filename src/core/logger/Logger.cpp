/*
 * Collects the run's records in one ring and passes them on. The log method redacts transport
 * content, drops the oldest record when the ring is full, stores the new one, and then serves
 * stderr, the watcher and the console from the stored record. The readers lastLogs and
 * printLogsToJS take a window of the newest records and filter it. The hosting page reaches
 * printLogsToJS through a callback that the constructor registers.
 */
#include "core/logger/Logger.h"

#include "runtime/Diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/logger/TransportRedaction.h"
#include "core/time/TimeManager.h"
#include "core/utils/ClassName.h"
#include "runtime/Crypto.h"

namespace game {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string compactJson(const std::optional<runtime::Json>& data) {
    // The indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8, which would otherwise make dump throw.
    return data ? data->dump(-1, ' ', false, runtime::Json::error_handler_t::replace) : std::string();
}

}  // namespace

Logger::Logger() {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (page.available()) registerPageCallbacks(page);
}

bool Logger::registerPageCallbacks(runtime::HostingPage& page) {
    if (!page.available()) return false;
    page.addCallback("logger", [](const runtime::Json&) { return runtime::Json(usageText()); });
    // The callback keeps a pointer to this logger, so the logger must outlive the page's use of
    // it; the one instance is a static that lasts until the program exits.
    page.addCallback("printLogs", [this](const runtime::Json& args) {
        // Missing or mistyped arguments take their defaults.
        auto number = [&](std::size_t i, uint64_t fallback) {
            // A negative number also takes the fallback, since converting it to unsigned would be
            // undefined; a fraction is cut, so 2.9 becomes 2.
            return args.is_array() && args.size() > i && args[i].is_number() && args[i].get<double>() >= 0
                       ? uint64_t(args[i].get<double>())
                       : fallback;
        };
        auto text = [&](std::size_t i) {
            return args.is_array() && args.size() > i && args[i].is_string() ? args[i].get<std::string>()
                                                                            : std::string();
        };
        // The level is clamped before it is narrowed: 5000000000 becomes 4294967295, which lets
        // every level through, where a plain cast would wrap to 705032704.
        return runtime::Json(printLogsToJS(uint32_t(std::min<uint64_t>(number(0, LogLevel::INFO), UINT32_MAX)),
                                           std::size_t(number(1, 1000)), text(2), text(3)));
    });
    return true;
}

Logger& Logger::instance() {
    // Built on the first call, which is also when the page callbacks are registered.
    static Logger logger;
    return logger;
}

void Logger::log(uint32_t level, std::string title, std::optional<std::string> text,
                 std::optional<runtime::Json> data) {
    // Redaction comes before the record is built, because the readers and the console all take
    // their text from the stored record. Other levels are kept as they were passed.
    if (level == LogLevel::TRANSPORT) {
        // Credentials and addresses never reach a kept record.
        title = TransportRedaction::redactText(title);
        if (text) text = TransportRedaction::redactText(*text);
        if (data) data = TransportRedaction::redactData(*data);
    }
    // Making room first keeps the ring at CAPACITY: with 5000 records held, the oldest goes and
    // the new one makes 5000 again.
    if (records_.size() >= CAPACITY) records_.pop_front();
    records_.emplace_back(level, TimeManager::currTimestamp(), std::move(title), std::move(text), std::move(data));
    if (level == LogLevel::ERROR || level == LogLevel::WARNING) {
        echo(records_.back());
        if (watcher_) watcher_(level, records_.back().title(), records_.back().text().value_or(""));
    }
    if (!console_) return;
    const LogMessage& record = records_.back();
    const std::string line = record.title() + ": " + record.text().value_or("");
    const std::string dataText = compactJson(record.data());
    switch (level) {
        case LogLevel::ERROR: console_->logError(line, dataText); break;
        case LogLevel::WARNING: console_->logWarn(line, dataText); break;
        case LogLevel::DEBUG: console_->logDebug(line, dataText); break;
        case LogLevel::APP:
        case LogLevel::TRANSPORT:
        case LogLevel::LAYER_MANAGER:
        case LogLevel::GAME:
        case LogLevel::INFO: console_->logInfo(line, dataText); break;
        default: break;  // transaction records and unknown levels are never echoed
    }
}

void Logger::logError(const std::string& name, const std::string& message, const std::string& stack) {
    if (records_.size() >= CAPACITY) records_.pop_front();
    std::optional<runtime::Json> data;
    // The stack is wrapped as a JSON string so that it fits the record's data; an empty stack
    // leaves the record without data.
    if (!stack.empty()) data = runtime::Json(stack);
    records_.emplace_back(LogLevel::ERROR, TimeManager::currTimestamp(), name, message, std::move(data));
    echo(records_.back());
    if (console_) console_->logError(message, stack);
}

void Logger::echo(const LogMessage& record) const {
    if (errorEcho_.empty()) return;
    std::fprintf(stderr, "%s: %s: %s\n", errorEcho_.c_str(), record.title().c_str(), record.text().value_or("").c_str());
    // Flushed at once, so the line is out even if the program stops right after.
    std::fflush(stderr);
}

bool Logger::unlocks(const std::string& pass) const {
    // Both empty checks refuse: without a pass, or without a configured digest, transport records
    // stay locked.
    return !pass.empty() && !passDigest_.empty() && runtime::md5Hex(pass) == passDigest_;
}

void Logger::logError(const std::exception& error) { logError(getQualifiedClassName(error), error.what()); }

std::vector<std::string> Logger::lastLogs(std::size_t count, uint32_t level, const std::string& pass) const {
    const bool unlocked = unlocks(pass);
    std::vector<std::string> lines;
    // The window is cut before the filters, so fewer than count lines may come back: with 5000
    // records and count 100 it starts at index 4900, and 30 records above the level leave 70
    // lines. The size test keeps the unsigned subtraction from wrapping when fewer records are
    // held.
    const std::size_t first = records_.size() > count ? records_.size() - count : 0;
    for (std::size_t i = first; i < records_.size(); ++i) {
        if (records_[i].level() > level) continue;
        if (records_[i].level() == LogLevel::TRANSPORT && !unlocked) continue;
        lines.push_back(records_[i].toString());
    }
    // Unlike printLogsToJS, this reader also traces each line it returns.
    for (const auto& line : lines) runtime::trace(line);
    return lines;
}

std::vector<std::string> Logger::printLogsToJS(uint32_t level, std::size_t count, const std::string& filter,
                                               const std::string& pass) const {
    const bool unlocked = unlocks(pass);
    std::vector<std::string> lines;
    const std::size_t first = records_.size() > count ? records_.size() - count : 0;
    for (std::size_t i = first; i < records_.size(); ++i) {
        const LogMessage& record = records_[i];
        if (record.level() > level) continue;
        if (record.level() == LogLevel::TRANSPORT && !unlocked) continue;
        std::string line = record.toString();
        // The filter is case-sensitive and searches the finished line, so "WARNING" finds records
        // by their level name and a number can match the timestamp.
        if (!filter.empty() && line.find(filter) == std::string::npos) continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string Logger::usageText() {
    std::string text = "Logger usage:\n";
    text += "printLogs(level, count, template) - prints the last logs\n";
    text += "level - the most verbose level to print (default " + std::to_string(LogLevel::INFO) + " INFO):\n";
    // Relies on the level numbers running without gaps from ERROR to INFO; a level added after
    // INFO needs a new upper bound here.
    for (uint32_t id = LogLevel::ERROR; id <= LogLevel::INFO; ++id)
        text += "  " + std::to_string(id) + " " + LogLevel::levelName(id) + "\n";
    text += "count - the depth of the log to look at (default 1000)\n";
    text += "template - a filter: only lines that contain it are printed\n";
    return text;
}

// Folded to lower case so that the digest's letter case makes no difference: "AB12" and "ab12" are
// stored alike.
void Logger::setTransportPassDigest(std::string md5Hex) { passDigest_ = lowerCase(std::move(md5Hex)); }

}  // namespace game
