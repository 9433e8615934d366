#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/loading/LoadingError.h"
#include "core/utils/ClassName.h"
#include "model/LevelId.h"
#include "runtime/Http.h"
#include "runtime/Json.h"

namespace game {

class LoadingController;

// Reports to the loading tracker: a session id first, then the progress of the
// start-up loading at once and every 5 seconds until loading ends or fails,
// then, for the rest of the run, frame rates per place the player looks at (an
// island of the map, a dialog, a round with its scenery).
//
// A set of static operations over static state, called by the application
// shell. Nothing is requested and nothing is posted without a configured host,
// and no report is built without a loading controller. The session answer is
// outside input: only a whole `id` in 0..4294967295 of a small JSON object is
// taken; anything else is refused with a warning and reports keep session 0.
// A failed post logs "sending remote log error" and is not repeated.
class RemoteLogsTracker {
public:
    static constexpr const char* LOG_TITLE = "RemoteLogsTracker";
    static constexpr int64_t LOADING_REPORT_PERIOD_MS = 5000;
    // 0.0001 minutes, that is 6 ms: places closed in a frame go out on the next one.
    static constexpr int64_t FPS_REPORT_PERIOD_MS = 6;
    // The largest answer the tracker reads; the session answer is a few bytes.
    static constexpr uint64_t MAX_ANSWER_BYTES = 4096;
    static constexpr int64_t REQUEST_TIMEOUT_MS = 30'000;
    // Places waiting for the next post beyond this many drop the oldest.
    static constexpr std::size_t MAX_QUEUED_PLACES = 256;

    using Complete = std::function<void(const runtime::HttpResponse&)>;
    // Sends one request and calls back once with its outcome.
    using Send = std::function<void(runtime::HttpRequest request, Complete onComplete)>;
    // Runs `task` every `periodMs`, the first time one period from now;
    // answers the function that stops it.
    using Cancel = std::function<void()>;
    using Schedule = std::function<Cancel(std::function<void()> task, int64_t periodMs)>;

    // What a report says of the player; none while there is no player.
    struct PlayerSummary {
        std::string locale;
        std::string currency;
        // The friends who play and all friends, once each list has arrived.
        std::optional<std::size_t> appFriends;
        std::optional<std::size_t> allFriends;
        // The island of the player's current level, once the progress is known.
        std::optional<uint32_t> currentIsland;
    };

    struct Environment {
        // The endpoint's address; empty: the tracker stays silent.
        std::string host;
        // The build version that opens every loading comment.
        std::string version;
        // The program's launch parameters (campaign, creative, source).
        std::map<std::string, std::string> launchParameters;
        // None: the process-wide HTTP client.
        Send send;
        // None: no periodic reports (the one-off reports still go).
        Schedule schedule;
        std::function<std::optional<PlayerSummary>()> player;
        // The scenery resource of a level's round.
        std::function<std::string(const LevelId&)> levelResName;
    };

    // Takes the environment for the run; state of an earlier run is forgotten.
    static void install(Environment environment);
    // Stops the timers, ignores answers still under way and forgets everything.
    static void reset();

    static void setUserId(const std::string& userId);

    // Loading reports. The controller must outlive `finishLoading`, `errorLoading` or `reset`.
    static void startLoading(LoadingController* loadingController);
    static void finishLoading();
    static void errorLoading(const OptionalLoadingError& error);
    static void sendLoadingProgress(const OptionalLoadingError& error = std::nullopt);

    // Frame rates.
    static void startTrackingFPS();
    static void onMainLayerShown(uint32_t shownIsland);
    template <typename Dialog>
    static void onDialogShown(const Dialog& dialog) {
        startPlaceNamed([&dialog] { return "Dialog " + getShortClassName(dialog); });
    }
    static void onGameLayerShown(const LevelId& levelId);
    static void resetFPSTracking();
    static void onEnterFrame();

    // What has been learnt and what waits (for the shell's diagnostics and tests).
    static uint32_t sessionId();
    static std::size_t queuedPlaces();

    // A field value as the form carries it: texts, numbers and Booleans as they
    // are, anything else as JSON text with quoted keys.
    static std::string formValue(const runtime::Json& value);
    // The outcome of reading a session answer: the id, or why it was refused.
    static std::pair<std::optional<uint32_t>, std::string> readSessionAnswer(const runtime::HttpResponse& response);

private:
    // Starts the place whose name `name` makes; a name that cannot be made
    // (no player yet, say) leaves the current place closed and nothing started.
    static void startPlaceNamed(const std::function<std::string()>& name);
};

}  // namespace game
