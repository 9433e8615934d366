#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/bug_tracker/BugTrackerError.h"
#include "runtime/Http.h"
#include "runtime/Json.h"

namespace game {

// Sends error reports to the bug-report endpoint: one POST whose form field
// "report" holds the report as JSON. No endpoint: nothing is sent. A failed
// POST is ignored (no retry, no log, no report about the report).
class BugTracker {
public:
    // Throws std::logic_error "BugTracker already inited" for a second tracker.
    // `http` defaults to the process-wide client and must outlive the tracker.
    BugTracker(std::string url, std::string version, std::string appName, std::optional<std::string> socialNet,
               runtime::HttpClient* http = nullptr);
    ~BugTracker();
    BugTracker(const BugTracker&) = delete;
    BugTracker& operator=(const BugTracker&) = delete;

    // The tracker, or null before it is made (it is never made on demand).
    static BugTracker* instance();
    static bool isInitialized() { return instance() != nullptr; }

    void sendError(const std::exception& error, const std::vector<std::string>& logs);
    void sendReport(const BugTrackerError& error, const std::vector<std::string>& logs);
    // An extra field of every later report; it replaces a standard field of
    // the same key. "social_id" is also handed to the hosting page.
    void addStatField(const std::string& key, const std::string& value);

    // The report document as it is sent.
    runtime::Json buildReport(const BugTrackerError& error, const std::vector<std::string>& logs) const;

private:
    std::string url_, version_, appName_;
    std::optional<std::string> socialNet_;
    std::string os_;
    std::optional<runtime::Json> browser_;
    std::map<std::string, std::string> additionalStat_;
    runtime::HttpClient& http_;
};

}  // namespace game
