/*
 * Builds error reports and posts them through an HTTP client. Construction records the build,
 * system and browser details and registers the object as the one that instance() returns;
 * destruction clears that slot. sendError turns an exception into a BugTrackerError and hands it
 * to sendReport, which serialises the result of buildReport. Fields added through addStatField are
 * merged into reports built afterwards.
 */
#include "core/bug_tracker/BugTracker.h"

#include <stdexcept>

#include "core/time/TimeManager.h"
#include "runtime/HostingPage.h"
#include "runtime/PlatformInfo.h"

namespace game {
namespace {
// Holds a plain pointer that owns nothing: the constructor fills it and the destructor empties it,
// so another tracker can be made once the first is gone.
BugTracker*& current() {
    static BugTracker* tracker = nullptr;
    return tracker;
}
}  // namespace

BugTracker::BugTracker(std::string url, std::string version, std::string appName, std::optional<std::string> socialNet,
                       runtime::HttpClient* http)
    : url_(std::move(url)), version_(std::move(version)), appName_(std::move(appName)),
      socialNet_(std::move(socialNet)), os_(runtime::PlatformInfo::current().osText),
      http_(http ? *http : runtime::HttpClient::shared()) {
    // Throwing here leaves the registered tracker in place, because the destructor does not run
    // for an object whose constructor threw.
    if (current()) throw std::logic_error("BugTracker already inited");
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (page.available()) {
        // Without a page, or when the answer is not an object, browser_ stays unset and reports
        // carry the text "null".
        if (auto nav = page.call("navigator"); nav && nav->is_object()) {
            browser_ = runtime::Json{{"appName", nav->value("appName", "")},
                                     {"appVersion", nav->value("appVersion", "")},
                                     {"userAgent", nav->value("userAgent", "")}};
        }
    }
    // Registered last, so an exception earlier in the constructor cannot leave a pointer to a dead
    // object.
    current() = this;
}

BugTracker::~BugTracker() {
    if (current() == this) current() = nullptr;
}

BugTracker* BugTracker::instance() { return current(); }

void BugTracker::sendError(const std::exception& error, const std::vector<std::string>& logs) {
    sendReport(BugTrackerError::fromError(error), logs);
}

// "browser" and "logs" are strings that hold JSON text, not nested values. The replace handler
// matters because dump would otherwise throw on text that is not valid UTF-8.
runtime::Json BugTracker::buildReport(const BugTrackerError& error, const std::vector<std::string>& logs) const {
    runtime::Json report = {
        {"timestamp", TimeManager::currTimestamp()},
        {"app", appName_},
        {"version", version_},
        {"social_net", socialNet_ ? runtime::Json(*socialNet_) : runtime::Json(nullptr)},
        {"os", os_},
        {"player_version", runtime::PlatformInfo::current().runtimeVersion},
        {"browser", browser_ ? browser_->dump(1, ' ', false, runtime::Json::error_handler_t::replace) : std::string("null")},
        {"errorName", error.name()},
        {"errorMessage", error.message()},
        {"errorID", error.id()},
        {"stackTrace", error.stackTrace()},
        {"logs", runtime::Json(logs).dump(1, ' ', false, runtime::Json::error_handler_t::replace)},
    };
    // Must follow the standard fields to override them: after addStatField("os", "x") the report
    // has "os": "x".
    for (const auto& [key, value] : additionalStat_) report[key] = value;
    return report;
}

void BugTracker::sendReport(const BugTrackerError& error, const std::vector<std::string>& logs) {
    if (url_.empty()) return;
    http_.postForm(url_, {{"report", buildReport(error, logs).dump(1, ' ', false, runtime::Json::error_handler_t::replace)}}, [](const runtime::HttpResponse&) {});
}

void BugTracker::addStatField(const std::string& key, const std::string& value) {
    additionalStat_[key] = value;
    if (key == "social_id") {
        runtime::HostingPage& page = runtime::HostingPage::instance();
        if (page.available()) page.call("updateBtSid", runtime::Json::array({value}));
    }
}

}  // namespace game
