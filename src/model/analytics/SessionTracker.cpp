/*
 * Measures one play session and keeps its record in the save. Each action adds the time since the
 * previous one to the length, and leaving the foreground adds the last stretch and then pauses
 * counting. On return, the time since the last action decides whether the session goes on or is
 * reported to the hub and replaced. A record restored at construction counts as started, so the
 * next new session reports it first.
 */
#include "model/analytics/SessionTracker.h"

#include <cmath>

#include "core/logger/Log.h"
#include "model/analytics/IAnalyticsServices.h"

namespace game {

void SessionData::resetAndStart() {
    startTime_ = lastActionTime_ = double(clock_.epochMs());
    length_ = 0;
    paused_ = false;
    started_ = true;
    // Needs the started and unpaused flags set above, or it would return early and leave the fresh
    // record unsaved.
    onActionPerformed(true);
}

void SessionData::onActionPerformed(bool directLocalSave) {
    if (!started_ || paused_) return;
    const double now = double(clock_.epochMs());
    // A clock set back counts nothing rather than a negative length.
    if (now > lastActionTime_) length_ += uint64_t(now - lastActionTime_);
    lastActionTime_ = now;
    if (directLocalSave) save();
}

void SessionData::save() {
    try {
        save_.write(SAVE_KEY, toObject());
    } catch (const std::exception& e) {
        Log::w("SessionData", std::string("the session record was not saved: ") + e.what());
    }
}

void SessionData::unpause() {
    if (!paused_) return;
    // Moving the mark to now drops the gap: pause at 60 s and return at 300 s, and the next action
    // counts from 300 s.
    lastActionTime_ = double(clock_.epochMs());
    save();
    paused_ = false;
}

bool SessionData::restore() {
    const auto stored = save_.read(SAVE_KEY);
    if (!stored || !stored->is_object()) return false;
    const auto number = [&](const char* key, double& out) {
        auto it = stored->find(key);
        if (it == stored->end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
            return false;
        out = it->get<double>();
        return true;
    };
    double start = 0, length = 0, end = 0;
    // All three numbers are read before any field changes, so a bad record leaves the object as it
    // was. The cap keeps the cast to an integer in range.
    if (!number("start", start) || !number("length", length) || !number("end", end) || length > 1e15) return false;
    startTime_ = start;
    length_ = uint64_t(length);
    lastActionTime_ = end;
    started_ = true;
    paused_ = false;
    return true;
}

SessionTracker::SessionTracker(ICommonAnalytics& hub, ISaveManager& save, const runtime::Clock& clock,
                               runtime::EventDispatcher* application)
    : hub_(hub), clock_(clock), application_(application), data_(save, clock) {
    data_.restore();
    if (application_) {
        activate_ = application_->addEventListener("activate", [this](runtime::Event&) { onActivate(); });
        deactivate_ = application_->addEventListener("deactivate", [this](runtime::Event&) { onDeactivate(); });
    }
}

SessionTracker::~SessionTracker() {
    if (application_) {
        application_->removeEventListener(activate_);
        application_->removeEventListener(deactivate_);
    }
}

void SessionTracker::startNewSession() {
    // The old record must reach the hub before the reset overwrites it.
    if (data_.isStarted()) hub_.onSessionEnded(data_.toObject());
    data_.resetAndStart();
}

void SessionTracker::onDeactivate() {
    // Must come before the pause, because a paused session ignores actions.
    data_.onActionPerformed(true);
    data_.pause();
}

void SessionTracker::onActivate() {
    // The comparison is strict: 29 minutes away resumes the session, exactly 30 starts a new one.
    if (double(clock_.epochMs()) - data_.lastActionTime() < double(NEW_SESSION_PAUSE_MS))
        data_.unpause();
    else
        startNewSession();
}

}  // namespace game
