/*
 * Turns each server report of the lives into a countdown and asks for a life when it ends.
 * update() stores the report, stops the old timer and sets a new one; the timer, or recalcTime()
 * when it finds the deadline passed, goes through claim(). The claimed_ flag, reset by the next
 * update(), keeps these two paths from asking twice for the same life.
 */
#include "player/LivesController.h"

#include <cmath>

#include "core/binding/Binding.h"
#include "core/save/ClientValuesStorage.h"
#include "core/utils/ServerNumbers.h"
#include "configuration/Constants.h"

namespace game {

namespace {
// A whole number of milliseconds from a number or numeric text, at most the
// timer's range; 0 otherwise.
uint64_t millisOf(const runtime::Json& v, const char* field) {
    return serverCount(v, 4294967295u, std::string("lives.") + field).value_or(0);
}
}  // namespace

LivesController::LivesController(ClaimFunction claim, const runtime::Clock& clock, runtime::Timers* timers)
    : claim_(std::move(claim)), clock_(clock), timers_(timers) {}

// The timer's callback holds `this`, so it must not outlive the controller.
LivesController::~LivesController() { cancelTimer(); }

void LivesController::cancelTimer() {
    if (timers_ && timer_) timers_->clear(timer_);
    timer_ = 0;
}

bool LivesController::isMaximum() const { return count() >= int32_t(Constants::MAX_LIVES_COUNT()); }

uint32_t LivesController::neededCount() const {
    // Signed 64-bit, so a count above the maximum gives 0: with a maximum of 5 and 7 lives, -2
    // becomes 0 and not a huge unsigned number.
    const int64_t needed = int64_t(Constants::MAX_LIVES_COUNT()) - count();
    return needed < 0 ? 0 : uint32_t(needed);
}

void LivesController::update(const runtime::Json& lives) {
    claimed_ = false;
    const runtime::Json l = lives.is_object() ? lives : runtime::Json::object();
    infiniteTimeLeft_ = uint32_t(millisOf(l.value("infiniteTimeLeft", runtime::Json()), "infiniteTimeLeft"));
    const auto free = l.value("refillFree", runtime::Json());
    refillFree_ = free.is_boolean() ? free.get<bool>() : free.is_number() && free.get<double>() != 0;
    const int32_t old = count();
    const auto c = l.value("count", runtime::Json());
    // The count is read as a signed 32-bit number: a larger one would wrap below 0.
    lives_.setValue(int64_t(c.is_number() ? serverCount(c, 2147483647u, "lives.count").value_or(0) : 0));
    // Infinite time goes first: while it runs, the claim waits for its end, even with the lives at
    // their maximum.
    const uint64_t wait = infiniteTimeLeft_ != 0 ? infiniteTimeLeft_ : millisOf(l.value("nextTime", runtime::Json()), "nextTime");
    cancelTimer();
    if ((count() < int32_t(Constants::MAX_LIVES_COUNT()) && wait != 0) || isInfiniteLives()) {
        nextLifeTime_ = uint64_t(clock_.monotonicMs()) + wait;
        if (timers_) timer_ = timers_->setTimeout([this] {
            // Cleared before the claim: an update() run from inside it may store a new timer id
            // here, which must not be lost.
            timer_ = 0;
            claim();
        }, int64_t(wait));
    } else {
        nextLifeTime_ = 0;
    }
    if (count() != old) Binding::fieldUpdated(*this, "count");
    if (isInfiniteLives()) Binding::fieldUpdated(*this, "infiniteTimeLeft");
}

void LivesController::claim() {
    if (claimed_) return;
    // Set before the call, so that an update() made within it can reset the flag for the next
    // countdown.
    claimed_ = true;
    if (claim_) claim_();
}

void LivesController::recalcTime() {
    if (nextLifeTimeLeft() >= 0) return;
    cancelTimer();
    claim();
}

std::pair<uint32_t, double> LivesController::createInfiniteLivesDialog(uint32_t hours) {
    if (ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue("InfiniteLivesDialogShown", true);
    return {hours, infiniteTimeLeft_ / 1000.0};
}

runtime::Json LivesController::bindingField(std::string_view field) const {
    if (field == "count") return count();
    if (field == "infiniteTimeLeft") return infiniteTimeLeft_;
    return nullptr;
}

}  // namespace game
