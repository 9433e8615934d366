/*
 * Normalises an error into texts ready for a report, passing its trace, given or made up, through
 * StackTraceParser.
 */
#include "core/bug_tracker/BugTrackerError.h"

#include "core/bug_tracker/StackTraceParser.h"
#include "core/utils/ClassName.h"

namespace game {

BugTrackerError::BugTrackerError(std::string id, std::string name, std::string message,
                                 std::optional<std::string> stackTrace, std::optional<std::string> from)
    : id_(std::move(id)), name_(std::move(name)), message_(std::move(message)) {
    std::string trace = stackTrace.value_or("");
    if (trace.empty()) {
        // Uses the parser's own separator: name "E", message "m" and origin "f()" give title "E"
        // and lines "m", "f()". The members are read because the parameters were moved from.
        trace = name_ + "\tat " + message_;
        if (from) trace += "\tat " + *from;
    }
    const auto parsed = StackTraceParser::parse(trace);
    stackTrace_ = parsed ? parsed->dump(-1, ' ', false, runtime::Json::error_handler_t::replace) : std::string();
}

BugTrackerError BugTrackerError::fromError(const std::exception& error) {
    return BugTrackerError("0", getQualifiedClassName(error), error.what());
}

}  // namespace game
