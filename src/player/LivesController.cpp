#include "player/LivesController.h"

#include <cmath>

#include "common/binding/Binding.h"
#include "common/save/ClientValuesStorage.h"
#include "configuration/Constants.h"

namespace game {

namespace {
// A whole number of milliseconds from a number or numeric text; 0 otherwise.
uint64_t millisOf(const runtime::Json& v) {
    double d = 0;
    if (v.is_number()) d = v.get<double>();
    else if (v.is_string()) {
        try {
            size_t used = 0;
            d = std::stod(v.get<std::string>(), &used);
            if (used != v.get<std::string>().size()) d = 0;
        } catch (...) {
            d = 0;
        }
    }
    if (!std::isfinite(d) || d <= 0) return 0;  // negative waits clamp at 0
    return uint64_t(std::min(std::trunc(d), 4294967295.0));
}
}  // namespace

LivesController::LivesController(ClaimFunction claim, const runtime::Clock& clock, runtime::Timers* timers)
    : claim_(std::move(claim)), clock_(clock), timers_(timers) {}

LivesController::~LivesController() { cancelTimer(); }

void LivesController::cancelTimer() {
    if (timers_ && timer_) timers_->clear(timer_);
    timer_ = 0;
}

bool LivesController::isMaximum() const { return count() >= int32_t(Constants::MAX_LIVES_COUNT()); }

uint32_t LivesController::neededCount() const {
    const int64_t needed = int64_t(Constants::MAX_LIVES_COUNT()) - count();
    return needed < 0 ? 0 : uint32_t(needed);
}

void LivesController::update(const runtime::Json& lives) {
    claimed_ = false;
    const runtime::Json l = lives.is_object() ? lives : runtime::Json::object();
    infiniteTimeLeft_ = uint32_t(millisOf(l.value("infiniteTimeLeft", runtime::Json())));
    const auto free = l.value("refillFree", runtime::Json());
    refillFree_ = free.is_boolean() ? free.get<bool>() : free.is_number() && free.get<double>() != 0;
    const int32_t old = count();
    const auto c = l.value("count", runtime::Json());
    lives_.setValue(int64_t(c.is_number() ? std::max(0.0, std::trunc(c.get<double>())) : 0.0));
    const uint64_t wait = infiniteTimeLeft_ != 0 ? infiniteTimeLeft_ : millisOf(l.value("nextTime", runtime::Json()));
    cancelTimer();
    if ((count() < int32_t(Constants::MAX_LIVES_COUNT()) && wait != 0) || isInfiniteLives()) {
        nextLifeTime_ = uint64_t(clock_.monotonicMs()) + wait;
        if (timers_) timer_ = timers_->setTimeout([this] {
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
