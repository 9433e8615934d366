#pragma once

#include <cstdint>

#include "core/save/ISaveManager.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Json.h"

namespace game {

class ICommonAnalytics;

// One play session: when it started, how long it has been played (time in
// the background not counted) and when the player last acted. Kept in the
// local save under "SessionData" as {start, length, end}.
class SessionData {
public:
    static constexpr const char* SAVE_KEY = "SessionData";

    SessionData(ISaveManager& save, const runtime::Clock& clock) : save_(save), clock_(clock) {}

    void resetAndStart();
    void onActionPerformed(bool directLocalSave = true);
    void pause() { paused_ = true; }
    // Back from the background: the time away is not counted.
    void unpause();
    runtime::Json toObject() const { return {{"start", startTime_}, {"length", length_}, {"end", lastActionTime_}}; }
    // A save the storage refuses is logged; the session goes on in memory.
    void save();
    // Takes the saved record, which then counts as started; false when none reads.
    bool restore();

    bool isStarted() const { return started_; }
    bool isPaused() const { return paused_; }
    double lastActionTime() const { return lastActionTime_; }
    uint64_t length() const { return length_; }

private:
    ISaveManager& save_;
    const runtime::Clock& clock_;
    double startTime_ = 0;
    uint64_t length_ = 0;
    double lastActionTime_ = 0;
    bool started_ = false;
    bool paused_ = false;
};

// Measures play sessions for the analytics hub and reports each one when it
// ends: at the next login (also a later run's, from the saved record), or
// when the program comes back from the background after 30 minutes or more.
class SessionTracker {
public:
    static constexpr int64_t NEW_SESSION_PAUSE_MS = 30 * 60 * 1000;

    // `application` sends "activate" and "deactivate"; none: always in the foreground.
    SessionTracker(ICommonAnalytics& hub, ISaveManager& save, const runtime::Clock& clock,
                   runtime::EventDispatcher* application);
    ~SessionTracker();
    SessionTracker(const SessionTracker&) = delete;
    SessionTracker& operator=(const SessionTracker&) = delete;

    void startNewSession();
    void onActionPerformed(bool directLocalSave = true) { data_.onActionPerformed(directLocalSave); }
    void save() { data_.save(); }
    const SessionData& data() const { return data_; }

private:
    void onActivate();
    void onDeactivate();

    ICommonAnalytics& hub_;
    const runtime::Clock& clock_;
    runtime::EventDispatcher* application_;
    SessionData data_;
    runtime::ListenerId activate_ = 0, deactivate_ = 0;
};

}  // namespace game
