/*
 * Checks how an error becomes a report and how that report is sent. A trace text is split into a
 * title and frame lines, an error wraps these as JSON text, and the tracker puts that text into a
 * larger JSON document with its stat fields and posts it as a form field. A tracker registers
 * itself as the single instance while it lives, so trackers are confined to scopes. Where a
 * request is sent, the test polls the HttpClient until none is active.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stdexcept>

#include "core/bug_tracker/BugTracker.h"
#include "core/bug_tracker/StackTraceParser.h"
#include "core/time/TimeManager.h"
#include "platform/runtime/LocalHttpServer.h"
#include "runtime/Clock.h"
#include "runtime/HostingPage.h"
#include "runtime/PlatformInfo.h"

using namespace game;
using runtime::Json;

TEST(StackTraceParser, SplitsFramesAndShortensSourcePaths) {
    EXPECT_EQ(StackTraceParser::parse(""), std::nullopt);
    // Frames are split at a tab followed by "at ". A bracketed path is cut to start at "src/", so
    // /home/ci/work/src/player/Player.as:42 becomes src/player/Player.as:42. Brackets without
    // "src/" leave " in " with nothing after it, and the "src/late" behind the last bracket is not
    // picked up.
    const auto trace = StackTraceParser::parse(
        "Error: boom\n\tat game::Player/update()[/home/ci/work/src/player/Player.as:42]"
        "\tat Function/<anonymous>()\tat x()[no source here]\tat y()[lib/a.as:1]src/late");
    ASSERT_TRUE(trace);
    EXPECT_EQ((*trace)["title"], "Error: boom\n");
    EXPECT_EQ((*trace)["lines"], Json::array({"game::Player/update() in src/player/Player.as:42",
                                              "Function/<anonymous>()", "x() in ", "y() in "}));
}

TEST(BugTrackerError, WithoutATraceTheTitleIsTheNameAndTheLinesTheMessageAndOrigin) {
    EXPECT_EQ(Json::parse(BugTrackerError("7", "N", "M").stackTrace()),
              Json({{"title", "N"}, {"lines", {"M"}}}));
    // The empty fourth argument is the absent trace; the fifth becomes a second line.
    EXPECT_EQ(Json::parse(BugTrackerError("7", "N", "M", "", "proxy").stackTrace()),
              Json({{"title", "N"}, {"lines", {"M", "proxy"}}}));
    const auto fromError = BugTrackerError::fromError(std::out_of_range("index 9"));
    EXPECT_EQ(fromError.name(), "std::out_of_range");
    EXPECT_EQ(fromError.message(), "index 9");
}

TEST(BugTracker, TheServerReceivesTheReportAsTheFormFieldReport) {
    LocalHttpServer local;
    std::mutex m;
    std::vector<std::string> reports;
    local.server.Post("/report", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread and the test thread reads the reports later, so both
        // take the lock.
        std::lock_guard<std::mutex> lock(m);
        reports.push_back(req.get_param_value("report"));
        res.set_content("thanks", "text/plain");
    });
    local.start();

    runtime::ManualClock clock(5'000);
    // The manual clock must be in place before TimeManager::init, since the report counts from
    // that moment: started at 5000 and advanced by 1234, it gives a timestamp of 1234.
    runtime::ScopedClock scoped(clock);
    TimeManager::init();
    clock.advance(1'234);

    runtime::HttpClient http;
    {
        BugTracker tracker(local.url("/report"), "1.2.3", "plk-desktop", std::nullopt, &http);
        EXPECT_EQ(BugTracker::instance(), &tracker);
        EXPECT_THROW(BugTracker("u", "v", "a", std::nullopt, &http), std::logic_error);
        EXPECT_EQ(BugTracker::instance(), &tracker);

        tracker.addStatField("payment_type", "card");
        tracker.addStatField("payment_type", "store");
        tracker.addStatField("os", "replaced");
        tracker.sendReport(BugTrackerError("12", "TypeError", "null access"), {"line 1", "line \"2\""});
        // The limit on polls ends the loop even if the server never answers.
        for (int i = 0; i < 2000 && http.activeCount() > 0; ++i) http.waitAndPoll(50);
    }
    EXPECT_FALSE(BugTracker::isInitialized());

    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(reports.size(), 1u);
    const std::string& text = reports[0];
    EXPECT_NE(text.find("\n \"app\": \"plk-desktop\""), std::string::npos) << "indented by one blank";
    const Json report = Json::parse(text);
    EXPECT_EQ(report["timestamp"], 1234);
    EXPECT_EQ(report["app"], "plk-desktop");
    EXPECT_EQ(report["version"], "1.2.3");
    EXPECT_TRUE(report["social_net"].is_null());
    EXPECT_EQ(report["os"], "replaced");
    EXPECT_EQ(report["player_version"], runtime::PlatformInfo::current().runtimeVersion);
    // Outside a browser this is the text "null", while social_net above is a real JSON null.
    EXPECT_EQ(report["browser"], "null");
    EXPECT_EQ(report["errorName"], "TypeError");
    EXPECT_EQ(report["errorMessage"], "null access");
    EXPECT_EQ(report["errorID"], "12");
    EXPECT_EQ(Json::parse(report["stackTrace"].get<std::string>()),
              Json({{"title", "TypeError"}, {"lines", {"null access"}}}));
    // Logs and stack trace are JSON text inside the JSON report, so they are parsed a second time,
    // and the quotes around the 2 must survive both layers of escaping.
    EXPECT_EQ(Json::parse(report["logs"].get<std::string>()), Json({"line 1", "line \"2\""}));
    EXPECT_EQ(report["payment_type"], "store");
}

TEST(BugTracker, WithoutAnAddressOrAServerNothingFails) {
    runtime::HttpClient http;
    {
        BugTracker tracker("", "1", "a", "vk", &http);
        tracker.sendError(std::runtime_error("x"), {});
        EXPECT_EQ(http.activeCount(), 0u);
    }
    // Starting and then stopping a server yields an address where nothing listens any more.
    LocalHttpServer closed;
    closed.start();
    const std::string dead = closed.url("/report");
    closed.server.stop();
    // Possible because the first tracker went with its block; a second one beside it would throw.
    BugTracker tracker(dead, "1", "a", "vk", &http);
    tracker.sendError(std::runtime_error("x"), {"l"});
    for (int i = 0; i < 2000 && http.activeCount() > 0; ++i) http.waitAndPoll(50);
    EXPECT_EQ(http.activeCount(), 0u);
}

namespace {
struct Page : runtime::HostingPage {
    std::vector<std::string> calls;
    bool available() const override { return true; }
    std::optional<Json> call(const std::string& name, const Json& args) override {
        calls.push_back(name + " " + args.dump());
        if (name == "navigator") return Json{{"appName", "Netscape"}, {"appVersion", "5.0"}, {"userAgent", "UA"}};
        return Json();
    }
    bool addCallback(const std::string&, Callback) override { return true; }
};
}  // namespace

TEST(BugTracker, InABrowserTheReportCarriesTheBrowserAndTheSocialIdReachesThePage) {
    Page page;
    // The page is a local object, so the registration is cleared below before it goes out of
    // scope.
    runtime::HostingPage::setInstance(&page);
    runtime::HttpClient http;
    {
        BugTracker tracker("", "1", "web", "vk", &http);
        tracker.addStatField("social_id", "u42");
        tracker.addStatField("payment_type", "votes");
        const Json report = tracker.buildReport(BugTrackerError("1", "E", "m"), {});
        EXPECT_EQ(Json::parse(report["browser"].get<std::string>()),
                  Json({{"appName", "Netscape"}, {"appVersion", "5.0"}, {"userAgent", "UA"}}));
        EXPECT_EQ(report["social_id"], "u42");
        EXPECT_EQ(report["social_net"], "vk");
    }
    runtime::HostingPage::setInstance(nullptr);
    // The page is asked for navigator once, before the social id goes out, and payment_type causes
    // no page call.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"navigator []", R"(updateBtSid ["u42"])"}));
}
