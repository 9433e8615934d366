/*
 * Reports loading progress and frame rates to a remote log host over HTTP. Loading first obtains a
 * session id, then posts progress at once and periodically until it finishes or fails. Frame
 * counting runs apart from that: naming a new place closes the previous one into a bounded queue,
 * which a timer empties into one post. All of it shares a single state object, created on first
 * use and replaced by reset. An empty host turns the requests off. Call install before the other
 * operations, because it discards whatever they have stored.
 */
#include "model/analytics/RemoteLogsTracker.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>
#include <memory>

#include "core/loading/LoadingController.h"
#include "core/logger/Log.h"
#include "core/utils/JSONToString.h"
#include "runtime/Clock.h"

namespace game {

namespace {

using Fields = std::vector<std::pair<std::string, runtime::Json>>;

struct FpsRecord {
    std::string place;
    uint32_t max = 0;
    double avg = 0;
};

// Everything the tracker remembers between calls. Assigning a fresh State restores all defaults at
// once, so a new field needs a default that means "nothing happened yet".
struct State {
    RemoteLogsTracker::Environment env;
    // Answers of an earlier run (before `reset`) find another generation and are dropped.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
    uint32_t sessionId = 0;
    bool sessionRequested = false;
    // Not owned. It must stay alive until finishLoading or errorLoading clears it, because the
    // report timer reads it.
    LoadingController* loadingController = nullptr;
    std::string userId;
    RemoteLogsTracker::Cancel reportTimer;
    RemoteLogsTracker::Cancel fpsTimer;
    // Places already closed and waiting for the next report, oldest first; the place now on screen
    // is not among them.
    std::deque<FpsRecord> fpsQueue;
    std::optional<std::string> place;
    uint32_t framesCount = 0;
    // Survives a change of place, so the first frame of a new place is measured from the last
    // frame of the previous one.
    std::optional<int64_t> lastFrameTime;
    int64_t placeStartTime = 0;
    uint32_t maxFps = 0;
    std::optional<int64_t> loadingStart;
};

State& state() {
    static State s;
    return s;
}

// Monotonic time, so a change of the system clock cannot distort durations. Only differences
// between two readings are used.
int64_t now() { return runtime::Clock::instance().monotonicMs(); }

// The first use of the tracker is where loading time is counted from.
State& touched() {
    State& s = state();
    if (!s.loadingStart) s.loadingStart = now();
    return s;
}

bool enabled() { return !state().env.host.empty(); }

// The cancel function is moved out before it runs and the timer is then set to null, so stopping
// an idle or already stopped timer does nothing.
void stop(RemoteLogsTracker::Cancel& timer) {
    if (auto cancel = std::move(timer)) cancel();
    timer = nullptr;
}

void send(runtime::HttpRequest request, RemoteLogsTracker::Complete onComplete) {
    request.maxBodyBytes = RemoteLogsTracker::MAX_ANSWER_BYTES;
    request.timeoutMs = RemoteLogsTracker::REQUEST_TIMEOUT_MS;
    // Only a weak reference travels with the request. When reset replaces the state, the last
    // owner of the old generation goes away, the reference expires and a late answer cannot touch
    // the new run.
    std::weak_ptr<int> generation = state().generation;
    auto guarded = [generation, onComplete = std::move(onComplete)](const runtime::HttpResponse& response) {
        if (!generation.expired() && onComplete) onComplete(response);
    };
    if (state().env.send)
        state().env.send(std::move(request), std::move(guarded));
    else
        runtime::HttpClient::shared().send(std::move(request), std::move(guarded));
}

// The session id is part of the address, so session 7 posts loading reports to host/loading/7. The
// user id always comes first in the form. A failed post is logged and not repeated.
void post(const std::string& path, const Fields& data) {
    State& s = state();
    if (!enabled()) return;
    runtime::HttpRequest request;
    request.url = s.env.host + "/" + path + "/" + std::to_string(s.sessionId);
    request.method = "POST";
    request.form.emplace_back("userId", s.userId);
    for (const auto& [key, value] : data) request.form.emplace_back(key, RemoteLogsTracker::formValue(value));
    request.headers.push_back("withCredentials: true");
    send(std::move(request), [](const runtime::HttpResponse& response) {
        if (!response.ok()) Log::w(RemoteLogsTracker::LOG_TITLE, "sending remote log error");
    });
}

// Builds one line of text: version, percentage, the player's details if known, then each unit
// still loading with its progress. With 3 friends in the app and 10 in all, the friends part reads
// "3/10 ".
std::string loadingComment(const LoadingController& controller, const OptionalLoadingError& error) {
    State& s = state();
    std::string comment = s.env.version + " " + JSONToString::numberToString(controller.progress() * 100) + " ";
    if (s.env.player) {
        if (const auto player = s.env.player()) {
            comment += player->locale + " " + player->currency + " ";
            if (player->appFriends) comment += std::to_string(*player->appFriends);
            if (player->allFriends) comment += "/" + std::to_string(*player->allFriends) + " ";
        }
    }
    const auto notLoaded = controller.notLoadedComponents();
    if (notLoaded && !notLoaded->empty()) {
        for (const auto& component : *notLoaded)
            comment += getShortClassName(*component) + " - " +
                       JSONToString::numberToString(component->loadingProgress()) + " ";
    } else if (!error) {
        // A failed controller keeps no units: saying they all loaded would be wrong.
        comment += "all components are loaded";
    }
    if (error) {
        comment += "\nloading error\n" + std::to_string(error->code) + " LoadingError " + error->message + "\n";
    }
    return comment;
}

void startReporting() {
    State& s = state();
    // Loading may have ended while the session request was under way; there is then nothing to
    // report.
    if (!s.loadingController) return;
    RemoteLogsTracker::sendLoadingProgress();
    // Any earlier timer is cancelled before a new one is stored, otherwise a second startLoading
    // would leave two timers reporting. Without a scheduler only the immediate report above and
    // the final one are sent.
    stop(s.reportTimer);
    if (s.env.schedule)
        s.reportTimer = s.env.schedule([] { RemoteLogsTracker::sendLoadingProgress(); },
                                       RemoteLogsTracker::LOADING_REPORT_PERIOD_MS);
}

void requestSession() {
    State& s = state();
    if (!enabled() || s.sessionRequested) return;
    // Set before sending, because an injected send may answer at once and the answer clears the
    // flag. Set afterwards, it would stay on and block later requests.
    s.sessionRequested = true;
    runtime::HttpFields query;
    const auto& launch = s.env.launchParameters;
    // (query name, launch parameter), in the order the endpoint reads them.
    static const std::pair<const char*, const char*> kQuery[] = {
        {"camp_id", "camp_id"}, {"creative_id", "creative_id"}, {"reference_id", "fb_source"}};
    for (const auto& [name, from] : kQuery)
        if (auto it = launch.find(from); it != launch.end()) query.emplace_back(name, it->second);
    runtime::HttpRequest request;
    request.url = s.env.host + "/session";
    if (!query.empty()) request.url += "?" + runtime::HttpClient::encodeForm(query);
    send(std::move(request), [](const runtime::HttpResponse& response) {
        State& st = state();
        // Cleared for failures too, so the next startLoading can ask again; nothing retries by
        // itself.
        st.sessionRequested = false;
        auto [id, refusal] = RemoteLogsTracker::readSessionAnswer(response);
        if (!id) {
            Log::w(RemoteLogsTracker::LOG_TITLE, "no telemetry session: " + refusal);
            return;
        }
        st.sessionId = *id;
        // A session that arrives after loading has ended starts no reports.
        startReporting();
    });
}

// Turns the counters into a record only if a place was named, at least one frame was drawn and
// sending is on. The average is frames over elapsed time: 120 frames in 2000 ms give 60. The
// counters are cleared in every case, so frames drawn without a place are dropped at the next
// change.
void closePlace() {
    State& s = state();
    const int64_t t = now();
    if (s.framesCount > 0 && s.place && enabled()) {
        const int64_t elapsed = t - s.placeStartTime;
        s.fpsQueue.push_back({*s.place, s.maxFps, elapsed > 0 ? s.framesCount * 1000.0 / double(elapsed) : 0.0});
        while (s.fpsQueue.size() > RemoteLogsTracker::MAX_QUEUED_PLACES) s.fpsQueue.pop_front();
    }
    s.place.reset();
    s.framesCount = 0;
    s.maxFps = 0;
}

void sendFpsQueue() {
    State& s = state();
    if (s.fpsQueue.empty()) return;
    runtime::Json logs = runtime::Json::array();
    for (const FpsRecord& r : s.fpsQueue) logs.push_back({{"place", r.place}, {"max", r.max}, {"avg", r.avg}});
    // Emptied before the post, so each record is sent at most once, even if the request fails.
    s.fpsQueue.clear();
    post("fps", {{"logs", std::move(logs)}});
}

}  // namespace

void RemoteLogsTracker::install(Environment environment) {
    // Comes first because reset replaces the whole state, including the environment; the other
    // order would erase what was just installed.
    reset();
    state().env = std::move(environment);
}

void RemoteLogsTracker::reset() {
    State& s = state();
    // Both timers must be cancelled before the state is replaced, since the assignment would
    // discard the cancel functions without calling them.
    stop(s.reportTimer);
    stop(s.fpsTimer);
    s = State{};
}

void RemoteLogsTracker::setUserId(const std::string& userId) { touched().userId = userId; }

void RemoteLogsTracker::startLoading(LoadingController* loadingController) {
    State& s = touched();
    s.loadingController = loadingController;
    // Frame rates still waiting from before this loading are thrown away, not sent.
    s.fpsQueue.clear();
    // An id of 0 means no session yet. In that case reporting starts from the session answer
    // instead of here.
    if (s.sessionId == 0)
        requestSession();
    else
        startReporting();
}

void RemoteLogsTracker::finishLoading() { errorLoading(std::nullopt); }

void RemoteLogsTracker::errorLoading(const OptionalLoadingError& error) {
    State& s = touched();
    // The order matters: the periodic report stops, the last report goes out while the controller
    // is still set, and only then is it forgotten. A second finish finds no controller and sends
    // nothing.
    stop(s.reportTimer);
    sendLoadingProgress(error);
    s.loadingController = nullptr;
}

void RemoteLogsTracker::sendLoadingProgress(const OptionalLoadingError& error) {
    State& s = touched();
    if (!s.loadingController || !enabled()) return;
    const LoadingController& controller = *s.loadingController;
    // Time counts from the first use of the tracker, not from startLoading, so work done before
    // loading began is included.
    post("loading", {{"progress", controller.progress() * 100},
                     {"time", now() - *s.loadingStart},
                     {"comment", loadingComment(controller, error)}});
}

// Closes the place on screen, which may queue it, and then replaces the timer. No place is tracked
// afterwards until a layer is shown.
void RemoteLogsTracker::startTrackingFPS() {
    State& s = touched();
    resetFPSTracking();
    stop(s.fpsTimer);
    if (s.env.schedule && enabled()) s.fpsTimer = s.env.schedule([] { sendFpsQueue(); }, FPS_REPORT_PERIOD_MS);
}

void RemoteLogsTracker::onMainLayerShown(uint32_t shownIsland) {
    startPlaceNamed([shownIsland] {
        std::string name = "Island #" + std::to_string(shownIsland);
        const auto& player = state().env.player;
        const auto summary = player ? player() : std::nullopt;
        // With the player on island 2, showing island 3 gives "Island #3 locked" and showing
        // island 2 gives "Island #2". If the player or the current island is unknown, the suffix
        // is left out.
        if (summary && summary->currentIsland && *summary->currentIsland < shownIsland) name += " locked";
        return name;
    });
}

void RemoteLogsTracker::onGameLayerShown(const LevelId& levelId) {
    // Capturing the level by reference works because startPlaceNamed calls the function before it
    // returns and does not keep it.
    startPlaceNamed([&levelId] {
        const auto& resName = state().env.levelResName;
        return "Game with bg: " + (resName ? resName(levelId) : std::string());
    });
}

void RemoteLogsTracker::startPlaceNamed(const std::function<std::string()>& name) {
    State& s = touched();
    // The old place is closed before the new name is worked out, so its frames are recorded under
    // its own name even if naming the new one throws.
    closePlace();
    try {
        s.place = name();
        s.placeStartTime = now();
    } catch (const std::exception&) {
        // Too early to name the place (no player, no scenery yet): no place is tracked.
        s.place.reset();
    }
}

void RemoteLogsTracker::resetFPSTracking() {
    touched();
    closePlace();
}

void RemoteLogsTracker::onEnterFrame() {
    State& s = touched();
    const int64_t t = now();
    // Stops at the largest value instead of wrapping to 0, which would make closePlace treat the
    // place as having no frames.
    if (s.framesCount < std::numeric_limits<uint32_t>::max()) ++s.framesCount;
    // Two frames within the same millisecond give no rate, which avoids a division by zero.
    // Otherwise the shortest gap sets the maximum: 16 ms is 62.5, stored as 62.
    if (s.lastFrameTime && t > *s.lastFrameTime) {
        const double rate = 1000.0 / double(t - *s.lastFrameTime);
        s.maxFps = std::max(s.maxFps, uint32_t(std::min(rate, double(std::numeric_limits<uint32_t>::max()))));
    }
    s.lastFrameTime = t;
}

// This getter and the next read the plain state, so asking for a value does not start the loading
// clock.
uint32_t RemoteLogsTracker::sessionId() { return state().sessionId; }
std::size_t RemoteLogsTracker::queuedPlaces() { return state().fpsQueue.size(); }

// Strings go out as they are, without JSON quotes; values that are not strings, booleans or
// numbers become JSON text.
std::string RemoteLogsTracker::formValue(const runtime::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return JSONToString::numberToString(value.get<double>());
    return JSONToString::convert(value, true);
}

// Returns the id with an empty text, or no id with the reason for the log. Checks run from
// transport to status to content, so the reason names the first thing that failed.
std::pair<std::optional<uint32_t>, std::string> RemoteLogsTracker::readSessionAnswer(
    const runtime::HttpResponse& response) {
    if (!response.error.empty()) return {std::nullopt, "the request failed: " + response.error};
    if (!response.ok()) return {std::nullopt, "the answer has the status " + std::to_string(response.status)};
    runtime::JsonError error;
    const auto document = runtime::parseJson(response.text(), &error);
    if (!document) return {std::nullopt, "the answer is not JSON (" + error.message + ")"};
    if (!document->is_object() || !document->contains("id"))
        return {std::nullopt, "the answer has no id"};
    const runtime::Json& id = (*document)["id"];
    if (id.is_number_unsigned() && id.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        return {uint32_t(id.get<uint64_t>()), {}};
    // A whole number written as a float is accepted: 7.0 gives 7, while 7.5 and -1 are refused.
    // The range is tested before the cast, because converting an out-of-range double is undefined.
    if (id.is_number_float()) {
        const double v = id.get<double>();
        if (v >= 0 && v <= double(std::numeric_limits<uint32_t>::max()) && std::floor(v) == v) return {uint32_t(v), {}};
    }
    return {std::nullopt, "the id " + id.dump() + " is no whole number in 0..4294967295"};
}

}  // namespace game
