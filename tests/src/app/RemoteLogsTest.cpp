// The loading tracker on the application's frame scheduler and the manual
// clock, with a recording HTTP transport in place of the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/GlobalTimer.h"
#include "app/RemoteLogsShell.h"
#include "core/loading/LoadingController.h"
#include "core/logger/Logger.h"
#include "model/analytics/RemoteLogsTracker.h"
#include "runtime/Clock.h"

using namespace game;
using runtime::Json;

namespace {

// Requests as the tracker sends them; each is answered when the test says.
struct FakeTransport {
    // Pairs a request with the completion the tracker gave for it, so a test can look at the
    // request first and answer it later, or not at all.
    struct Sent {
        runtime::HttpRequest request;
        RemoteLogsTracker::Complete complete;
        std::string field(const std::string& name) const {
            for (const auto& [key, value] : request.form)
                if (key == name) return value;
            return "<none>";
        }
        std::vector<std::string> fieldNames() const {
            std::vector<std::string> names;
            for (const auto& field : request.form) names.push_back(field.first);
            return names;
        }
    };
    std::deque<Sent> sent;

    RemoteLogsTracker::Send send() {
        // The returned function holds this transport's address and appends to its queue, so the
        // transport has to outlive the tracker that was installed with it.
        return [this](runtime::HttpRequest request, RemoteLogsTracker::Complete complete) {
            sent.push_back({std::move(request), std::move(complete)});
        };
    }
    static runtime::HttpResponse answer(int status, const std::string& body, const std::string& error = "") {
        runtime::HttpResponse r;
        r.status = status;
        r.body = runtime::toBytes(body);
        r.error = error;
        return r;
    }
    // Answers the oldest unanswered request and forgets it.
    Sent reply(const runtime::HttpResponse& response) {
        // The entry leaves the queue before its completion runs, because a completion may send
        // again: the session's answer posts the first report at once, which then becomes the new
        // front. The queue must not be empty, as front() on an empty deque is undefined.
        Sent first = std::move(sent.front());
        sent.pop_front();
        if (first.complete) first.complete(response);
        return first;
    }
};

// A start-up unit that reports when the test says.
class Unit : public ILoadableComponent {
public:
    void startLoading(LoadingProgressCallback progress, LoadingErrorCallback error) override {
        progress_ = std::move(progress);
        error_ = std::move(error);
    }
    double loadingProgress() const override { return value_; }
    bool fullyLoaded() const override { return value_ >= 1; }
    void report(double value) {
        // Stored before the callback, so a controller that asks loadingProgress() from inside it
        // reads the new value. Before startLoading both callbacks are empty and only the value
        // changes.
        value_ = value;
        if (progress_) progress_(this, value);
    }
    void fail(LoadingError error) {
        if (error_) error_(error);
    }

private:
    double value_ = 0;
    LoadingProgressCallback progress_;
    LoadingErrorCallback error_;
};

// The logger is shared by the whole process and may hold warnings of earlier tests, so callers
// compare the count before and after a step instead of expecting an absolute one.
std::size_t warningsWith(const std::string& text) {
    const auto lines = Logger::instance().lastLogs(Logger::CAPACITY, LogLevel::WARNING);
    return std::size_t(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

struct RemoteLogs : ::testing::Test {
    // Declared first because the scoped clock and the timer are built from it; members are
    // destroyed in reverse, so it also outlives them.
    runtime::ManualClock clock{100'000};
    runtime::ScopedClock scoped{clock};
    GlobalTimer timer{clock};
    FakeTransport http;
    std::optional<RemoteLogsTracker::PlayerSummary> player;

    RemoteLogsTracker::Environment environment(std::string host = "https://tracker.test") {
        RemoteLogsTracker::Environment env;
        env.host = std::move(host);
        env.version = "1.4.2";
        env.send = http.send();
        env.schedule = RemoteLogsShell::scheduleOn(timer);
        // Reads the member at call time, so a test can set or change the player after the tracker
        // is installed.
        env.player = [this] { return player; };
        env.levelResName = [](const LevelId& id) { return "bg_" + std::to_string(id.island()); };
        return env;
    }
    void SetUp() override { RemoteLogsTracker::install(environment()); }
    // The environment's functions capture this fixture, so the tracker is reset while the members
    // they reach still exist.
    void TearDown() override { RemoteLogsTracker::reset(); }

    // Moves the clock by `ms` in frames of `frameMs`, as the hub's frame event does.
    void frames(int64_t ms, int64_t frameMs = 16) {
        // Time moves in whole frames, so a length that is no multiple of frameMs is rounded up:
        // 200 ms at 16 ms runs 13 frames, 208 ms. The clock moves first, so the timer and the
        // frame event both see the new time.
        for (int64_t t = 0; t < ms; t += frameMs) {
            clock.advance(frameMs);
            timer.update();
            RemoteLogsTracker::onEnterFrame();
        }
    }
    // Needs an empty queue on entry, and leaves the first progress report in it. A failed ASSERT
    // returns from this helper alone; the calling test goes on.
    void startSession(LoadingController& controller, uint32_t id) {
        RemoteLogsTracker::startLoading(&controller);
        ASSERT_EQ(http.sent.size(), 1u);
        ASSERT_EQ(http.sent.front().request.method, "GET");
        http.reply(FakeTransport::answer(200, R"({"id": )" + std::to_string(id) + "}"));
    }
};

// Dialogs are named by their class.
struct StartLevelDialog {
    virtual ~StartLevelDialog() = default;
};
struct ShopDialog : StartLevelDialog {};

}  // namespace

TEST_F(RemoteLogs, TheSessionIsAskedForWithTheCampaignParametersInTheirOrder) {
    struct Case {
        std::map<std::string, std::string> launch;
        std::string url;
    };
    // fb_source goes out under the name reference_id. Values are percent-encoded: & becomes %26
    // and = becomes %3D, so a value that contains them cannot add a parameter of its own.
    const std::vector<Case> cases = {
        {{}, "https://tracker.test/session"},
        {{{"v_source", "ad"}, {"referrer", "r"}}, "https://tracker.test/session"},  // not the tracker's
        {{{"fb_source", "feed"}, {"creative_id", "k9"}, {"camp_id", "c1"}},
         "https://tracker.test/session?camp_id=c1&creative_id=k9&reference_id=feed"},
        {{{"fb_source", "a&camp_id=forged"}}, "https://tracker.test/session?reference_id=a%26camp_id%3Dforged"},
    };
    for (const Case& c : cases) {
        auto env = environment();
        env.launchParameters = c.launch;
        RemoteLogsTracker::install(env);
        LoadingController controller;
        RemoteLogsTracker::startLoading(&controller);
        RemoteLogsTracker::startLoading(&controller);  // one question at a time
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(http.sent.front().request.method, "GET");
        EXPECT_EQ(http.sent.front().request.url, c.url);
        EXPECT_EQ(http.sent.front().request.maxBodyBytes, RemoteLogsTracker::MAX_ANSWER_BYTES);
        http.sent.clear();
    }
}

TEST_F(RemoteLogs, OnlyAWholeIdInRangeStartsTheSession) {
    struct Case {
        runtime::HttpResponse answer;
        std::optional<uint32_t> id;
        std::string why;
    };
    // A hundred thousand arrays opened and none closed: the answer must come back as "not JSON",
    // however deep the nesting. The message below cuts the body to 40 characters so a failure
    // stays readable.
    const std::string huge(100'000, '[');
    // 4294967295 is the largest uint32_t and passes; one more is refused, where a plain conversion
    // would wrap it to 0. 12.0 counts as a whole number, while 7.5 and the string "7" do not. A
    // 500 is refused although its body holds a good id.
    const std::vector<Case> cases = {
        {FakeTransport::answer(200, R"({"id": 7})"), 7u, ""},
        {FakeTransport::answer(200, R"({"id": 4294967295, "other": [1]})"), 4294967295u, ""},
        {FakeTransport::answer(200, R"({"id": 12.0})"), 12u, ""},
        {FakeTransport::answer(200, R"({"id": 4294967296})"), std::nullopt, "no whole number"},
        {FakeTransport::answer(200, R"({"id": -1})"), std::nullopt, "no whole number"},
        {FakeTransport::answer(200, R"({"id": 7.5})"), std::nullopt, "no whole number"},
        {FakeTransport::answer(200, R"({"id": "7"})"), std::nullopt, "no whole number"},
        {FakeTransport::answer(200, R"({"id": 1e999})"), std::nullopt, "not JSON"},
        {FakeTransport::answer(200, R"({"session": 7})"), std::nullopt, "no id"},
        {FakeTransport::answer(200, R"([7])"), std::nullopt, "no id"},
        {FakeTransport::answer(200, "id=7"), std::nullopt, "not JSON"},
        {FakeTransport::answer(200, huge), std::nullopt, "not JSON"},
        {FakeTransport::answer(500, R"({"id": 7})"), std::nullopt, "status 500"},
        {FakeTransport::answer(0, "", "answer body too large"), std::nullopt, "answer body too large"},
    };
    for (const Case& c : cases) {
        const auto [id, why] = RemoteLogsTracker::readSessionAnswer(c.answer);
        EXPECT_EQ(id, c.id) << c.answer.text().substr(0, 40);
        if (!c.id) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }

    // Through the tracker: a refused answer is a warning and no report follows.
    LoadingController controller;
    const std::size_t before = warningsWith("no telemetry session: the id 4294967296");
    RemoteLogsTracker::startLoading(&controller);
    http.reply(FakeTransport::answer(200, R"({"id": 4294967296})"));
    EXPECT_EQ(warningsWith("no telemetry session: the id 4294967296"), before + 1);
    EXPECT_EQ(RemoteLogsTracker::sessionId(), 0u);
    // Twelve seconds cover two five-second report periods, so a timer started in spite of the
    // refusal would show here.
    frames(12'000);
    EXPECT_TRUE(http.sent.empty()) << "no periodic reports without a session";
    // The final report still goes, under session 0.
    RemoteLogsTracker::finishLoading();
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent.front().request.url, "https://tracker.test/loading/0");
}

TEST_F(RemoteLogs, LoadingIsReportedWhenTheSessionArrivesEveryFiveSecondsAndAtTheEnd) {
    player = RemoteLogsTracker::PlayerSummary{"ru", "RUB", 3, 40, 1};
    RemoteLogsTracker::setUserId("u-77");
    auto first = std::make_shared<Unit>(), second = std::make_shared<Unit>();
    LoadingController controller;
    controller.registerLoadableComponent(first, 1, {}, LoadingController::PRIORITY_LOW);
    controller.registerLoadableComponent(second, 3, {}, LoadingController::PRIORITY_LOW);
    bool complete = false;
    controller.setLoadingCompleteCallback([&] { complete = true; });
    controller.startLoading();
    first->report(0.5);

    // These 250 ms pass after the controller starts but before the tracker's startLoading, so the
    // reported time cannot be counted from the tracker's call.
    clock.advance(250);
    startSession(controller, 42);
    // The first report at once, before any tick.
    ASSERT_EQ(http.sent.size(), 1u);
    const auto& report = http.sent.front();
    EXPECT_EQ(report.request.method, "POST");
    EXPECT_EQ(report.request.url, "https://tracker.test/loading/42");
    EXPECT_EQ(report.fieldNames(), (std::vector<std::string>{"userId", "progress", "time", "comment"}));
    EXPECT_EQ(report.field("userId"), "u-77");
    // The units weigh 1 and 3 and stand at 0.5 and 0, so (1 * 0.5 + 3 * 0) / 4 = 0.125, sent as
    // 12.5 percent.
    EXPECT_EQ(report.field("progress"), "12.5");
    EXPECT_EQ(report.field("time"), "250");
    // The order is version, progress, the player's values, then each unit by class name with its
    // own unweighted progress. The trailing space belongs to the text.
    EXPECT_EQ(report.field("comment"), "1.4.2 12.5 ru RUB 3/40 Unit - 0.5 Unit - 0 ");
    EXPECT_NE(std::find(report.request.headers.begin(), report.request.headers.end(), "withCredentials: true"),
              report.request.headers.end());
    http.reply(FakeTransport::answer(200, "ok"));

    // At 16 ms a frame this is 307 frames, 4,912 ms, just short of the tick; the 200 ms after it
    // bring the total to 5,120 ms and past it.
    frames(4'900);
    EXPECT_TRUE(http.sent.empty());
    frames(200);
    ASSERT_EQ(http.sent.size(), 1u) << "the five-second tick";
    http.reply(FakeTransport::answer(200, ""));

    // Loading ends: the hub starts the frame rates, then the last report, with
    // no unit left; then no more loading reports.
    first->report(1);
    second->report(1);
    ASSERT_TRUE(complete);
    RemoteLogsTracker::startTrackingFPS();
    RemoteLogsTracker::finishLoading();
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent.front().field("progress"), "100");
    EXPECT_EQ(http.sent.front().field("comment"), "1.4.2 100 ru RUB 3/40 all components are loaded");
    http.reply(FakeTransport::answer(200, ""));
    // Four report periods. Frame rates are being tracked, but no place was shown, so they have
    // nothing to post either.
    frames(20'000);
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(RemoteLogs, AFailedLoadingSendsOneErrorReportAndEndsTheTicks) {
    auto unit = std::make_shared<Unit>();
    LoadingController controller;
    controller.registerLoadableComponent(unit, 1);
    OptionalLoadingError failure;
    controller.setLoadingErrorCallback([&](const OptionalLoadingError& error) {
        // The copy lets the test check afterwards that the callback ran; the tracker hears of the
        // failure through the call that follows.
        failure = error;
        RemoteLogsTracker::errorLoading(error);
    });
    controller.startLoading();
    startSession(controller, 5);
    http.sent.clear();
    unit->fail({"levels.zip: 404", 22});
    ASSERT_TRUE(failure);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent.front().request.url, "https://tracker.test/loading/5");
    // Without a player the comment goes from the progress to the error; the
    // failed controller has no units left to list.
    EXPECT_EQ(http.sent.front().field("comment"), "1.4.2 0 \nloading error\n22 LoadingError levels.zip: 404\n");
    http.sent.clear();
    frames(15'000);
    EXPECT_TRUE(http.sent.empty());

    // Loading again keeps the session and reports at once.
    LoadingController again;
    again.registerLoadableComponent(std::make_shared<Unit>(), 1);
    // This controller is not started, so its unit stands at 0. No GET comes first: session 5
    // outlived the failure and the report goes straight to it.
    RemoteLogsTracker::startLoading(&again);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent.front().request.url, "https://tracker.test/loading/5");
    EXPECT_EQ(http.sent.front().field("comment"), "1.4.2 0 Unit - 0 ");
    RemoteLogsTracker::finishLoading();
}

TEST_F(RemoteLogs, PlacesCloseWithTheirRatesAndGoOutTogetherOnTheNextTick) {
    LoadingController controller;
    startSession(controller, 9);
    // Ending the loading stops its reports but keeps session 9, so what is posted from here on
    // concerns frame rates.
    RemoteLogsTracker::finishLoading();
    http.sent.clear();
    player = RemoteLogsTracker::PlayerSummary{};
    // Set before the layers are shown: island 3 lies beyond the player's island 2 and is reported
    // as locked, island 2 itself is not.
    player->currentIsland = 2;

    frames(160);  // frames before any place are not reported
    RemoteLogsTracker::startTrackingFPS();
    RemoteLogsTracker::onMainLayerShown(3);
    frames(1000, 20);  // 50 frames at 50 per second
    RemoteLogsTracker::onDialogShown(ShopDialog());
    RemoteLogsTracker::onDialogShown(StartLevelDialog());  // closed before any frame: not queued
    // Two frames, 10 and 30 ms long, within one tick of the timer.
    clock.advance(10);
    RemoteLogsTracker::onEnterFrame();
    clock.advance(30);
    RemoteLogsTracker::onEnterFrame();
    RemoteLogsTracker::onMainLayerShown(2);
    EXPECT_TRUE(http.sent.empty());
    // The next tick posts every place closed since the last one, in order.
    timer.update();
    ASSERT_EQ(http.sent.size(), 1u);
    const auto& post = http.sent.front();
    EXPECT_EQ(post.request.url, "https://tracker.test/fps/9");
    const Json logs = Json::parse(post.field("logs"));
    ASSERT_EQ(logs.size(), 2u) << logs;
    EXPECT_EQ(logs[0]["place"], "Island #3 locked");
    EXPECT_EQ(logs[0]["max"], 50);
    EXPECT_NEAR(logs[0]["avg"].get<double>(), 50, 1e-9);
    EXPECT_EQ(logs[1]["place"], "Dialog StartLevelDialog");
    // The maximum comes from the shorter frame, 1000 / 10 = 100. The average is frames over time,
    // 2 in 40 ms = 50 per second, not the mean of the two single rates 100 and 33.3.
    EXPECT_EQ(logs[1]["max"], 100);
    EXPECT_NEAR(logs[1]["avg"].get<double>(), 2 * 1000.0 / 40, 1e-9);
    http.sent.clear();

    frames(100, 25);
    EXPECT_TRUE(http.sent.empty());
    RemoteLogsTracker::onGameLayerShown(LevelId(4, 2));
    for (int i = 0; i < 3; ++i) {
        clock.advance(25);
        RemoteLogsTracker::onEnterFrame();
    }
    // Closes the running game place without opening another, so it joins island 2 in the same
    // post.
    RemoteLogsTracker::resetFPSTracking();
    timer.update();
    ASSERT_EQ(http.sent.size(), 1u);
    const Json later = Json::parse(http.sent.front().field("logs"));
    ASSERT_EQ(later.size(), 2u) << later;
    EXPECT_EQ(later[0]["place"], "Island #2") << "the player's island is not locked";
    EXPECT_EQ(later[1]["place"], "Game with bg: bg_4");
    EXPECT_EQ(later[1]["max"], 40);
    http.sent.clear();

    // Nothing is left to post while no place runs.
    frames(500);
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(RemoteLogsTracker::queuedPlaces(), 0u);
}

TEST_F(RemoteLogs, AFailedPostIsAWarningAndIsNotRepeated) {
    LoadingController controller;
    startSession(controller, 3);
    const std::size_t before = warningsWith("sending remote log error");
    http.reply(FakeTransport::answer(0, "", "Couldn't connect to server"));
    EXPECT_EQ(warningsWith("sending remote log error"), before + 1);
    // 5,000 ms round up to 313 frames, 5,008 ms, enough for one tick. A repeated post would make
    // two entries.
    frames(5'000);
    ASSERT_EQ(http.sent.size(), 1u) << "the next tick's report, not a repeat";
    http.reply(FakeTransport::answer(503, "busy"));
    EXPECT_EQ(warningsWith("sending remote log error"), before + 2);
    RemoteLogsTracker::finishLoading();
    http.reply(FakeTransport::answer(200, ""));
    EXPECT_EQ(warningsWith("sending remote log error"), before + 2);
    frames(10'000);
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(RemoteLogs, WithoutAHostNothingIsEverRequested) {
    RemoteLogsTracker::install(environment(""));
    player = RemoteLogsTracker::PlayerSummary{};
    auto unit = std::make_shared<Unit>();
    LoadingController controller;
    controller.registerLoadableComponent(unit, 1);
    controller.startLoading();
    RemoteLogsTracker::setUserId("u-1");
    RemoteLogsTracker::startLoading(&controller);
    RemoteLogsTracker::sendLoadingProgress();
    frames(6'000);
    unit->report(1);
    RemoteLogsTracker::startTrackingFPS();
    RemoteLogsTracker::finishLoading();
    RemoteLogsTracker::onMainLayerShown(1);
    frames(500);
    RemoteLogsTracker::onDialogShown(ShopDialog());
    frames(500);
    RemoteLogsTracker::resetFPSTracking();
    frames(500);
    EXPECT_TRUE(http.sent.empty());
    // An empty queue alone would not show timers that run and find nothing to send, so the timer's
    // own count is checked too.
    EXPECT_EQ(timer.size(), 0u) << "no timers run for nobody";
    EXPECT_EQ(RemoteLogsTracker::queuedPlaces(), 0u);
}

TEST_F(RemoteLogs, AnswersOfAnEarlierRunReachNothing) {
    LoadingController controller;
    RemoteLogsTracker::startLoading(&controller);
    ASSERT_EQ(http.sent.size(), 1u);
    // Moved out of the queue so that its completion can still be called after the next install has
    // replaced the run that asked.
    auto stale = std::move(http.sent.front());
    http.sent.clear();
    RemoteLogsTracker::install(environment());  // the next run
    stale.complete(FakeTransport::answer(200, R"({"id": 8})"));
    // An accepted answer would set the session to 8, post a report and start the ticks; all three
    // are checked to be absent.
    EXPECT_EQ(RemoteLogsTracker::sessionId(), 0u);
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(timer.size(), 0u);
}
