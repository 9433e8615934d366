#pragma once

#include <functional>

#include "core/binding/BindingSource.h"
#include "core/utils/CryptInt.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace game {

class InfiniteLivesDialog;

// The player's lives as the server last reported them, the countdown to the next
// free life, and the request for it when the countdown ends.
class LivesController : public BindingSource {
public:
    using ClaimFunction = std::function<void()>;
    // Without timers the countdown is only read; `recalcTime` still claims an overdue life.
    LivesController(ClaimFunction claim, const runtime::Clock& clock, runtime::Timers* timers);
    ~LivesController() override;

    void update(const runtime::Json& lives);
    int32_t count() const { return lives_.value(); }
    bool isMaximum() const;
    uint32_t neededCount() const;
    bool refillFree() const { return refillFree_; }
    uint32_t infiniteTimeLeft() const { return infiniteTimeLeft_; }
    bool isInfiniteLives() const { return infiniteTimeLeft_ > 0; }
    bool fullLives() const { return isInfiniteLives() || neededCount() == 0; }
    int64_t nextLifeTimeLeft() const { return int64_t(nextLifeTime_) - clock_.monotonicMs(); }
    void recalcTime();
    // Marks the infinite-lives dialog as shown and answers (hours, seconds of infinite lives left).
    std::pair<uint32_t, double> createInfiniteLivesDialog(uint32_t hours);

    runtime::Json bindingField(std::string_view field) const override;

private:
    void claim();
    void cancelTimer();
    ClaimFunction claim_;
    const runtime::Clock& clock_;
    runtime::Timers* timers_;
    CryptInt lives_;
    uint64_t nextLifeTime_ = 0;
    runtime::TimerId timer_ = 0;
    bool refillFree_ = false;
    uint32_t infiniteTimeLeft_ = 0;
    bool claimed_ = false;
};

}  // namespace game
