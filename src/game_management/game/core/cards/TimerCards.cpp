/*
 * Runs the countdowns of field cards, with a warning sound for bombs and a repeating cycle for
 * removers. Used time is a saved amount plus the clock time since the last start, and one pending
 * timeout is set for whatever remains. Pausing and stopping fold the running part into the saved
 * amount and cancel the timeout. The clock, timers and sounds are attached first, and the
 * countdown begins once no card covers this one.
 */
#include "game_management/game/core/cards/TimerCards.h"

#include <algorithm>

#include "game_management/game/core/boosters/Booster.h"

namespace game {

// The pending callback captures this, so it must be cancelled before the object goes away.
TimerCard::~TimerCard() { clearTimeouts(); }

void TimerCard::attach(const runtime::Clock* clock, runtime::Timers* timers, IPausableSounds* sounds) {
    // Has to run before timers_ changes, because the stored timeout id belongs to the old timers
    // object.
    clearTimeouts();
    clock_ = clock;
    timers_ = timers;
    sounds_ = sounds;
}

uint32_t TimerCard::elapsed() const {
    if (paused_ || stopped_) return savedElapsed_;
    // With 2000 saved, a start at 10000 and a clock at 13500, the result is 5500. A clock that
    // steps back counts as no time.
    return savedElapsed_ + static_cast<uint32_t>(std::max<int64_t>(0, now() - startReading_));
}

uint32_t TimerCard::timeLeft() const {
    const uint32_t total = totalTime(), used = elapsed();
    // The comparison keeps the unsigned subtraction from wrapping when the timeout fires late.
    return used >= total ? 0 : total - used;
}

void TimerCard::startTicking() {
    if (isLocked()) return;
    startReading_ = now();
    paused_ = stopped_ = false;
    arm();
}

void TimerCard::removeLockBy(uint32_t cardId) {
    Card::removeLockBy(cardId);
    // Does nothing while other covers remain, so a card under two others starts when the second is
    // lifted.
    startTicking();
}

void TimerCard::pause() {
    if (!isRunning()) return;
    // Must come before paused_ is set, since elapsed() then returns just the saved amount.
    savedElapsed_ = elapsed();
    clearTimeouts();
    paused_ = true;
    onPauseStep();
}

void TimerCard::unpause() {
    if (stopped_ || !paused_) return;
    // A new start reading keeps the length of the pause out of the used time.
    startReading_ = now();
    paused_ = false;
    arm();
    onResumeStep();
}

void TimerCard::stop(bool stopSound) {
    savedElapsed_ = elapsed();
    stopped_ = true;
    clearTimeouts();
    if (stopSound) stopSoundStep();
}

void TimerCard::clearTimeouts() {
    if (timers_ && expiryTimeout_) timers_->clear(expiryTimeout_);
    expiryTimeout_ = 0;
}

void TimerCard::arm() {
    clearTimeouts();
    if (!timers_) return;
    expiryTimeout_ = timers_->setTimeout([this] {
        // Zeroed first, so the stop() inside expire() does not try to clear a timeout that has
        // already fired.
        expiryTimeout_ = 0;
        expire();
    }, timeLeft());
}

void TimerCard::expire() {
    stop(false);
    if (finished_) finished_(*this);
}

void TimerCard::onFinish() { stop(false); }

void TimerCard::destroy() {
    stop(true);
    Card::destroy();
}

// Bomb

void BombCard::arm() {
    TimerCard::arm();
    clearWarning();
    if (!timers_) return;
    const uint32_t left = timeLeft();
    // With no more than the offset left, no new warning is scheduled; a sound paused earlier is
    // continued by onResumeStep instead.
    if (left > WARNING_OFFSET_MS) {
        warningTimeout_ = timers_->setTimeout([this] {
            warningTimeout_ = 0;
            if (sounds_) channel_ = sounds_->startPausableChannel(BOMB_SFX, 0.6);
        }, left - WARNING_OFFSET_MS);
    }
}

void BombCard::clearWarning() {
    if (timers_ && warningTimeout_) timers_->clear(warningTimeout_);
    warningTimeout_ = 0;
}

void BombCard::onPauseStep() {
    clearWarning();
    if (channel_ >= 0 && sounds_) sounds_->pausePausableChannels();
}

void BombCard::onResumeStep() {
    if (channel_ >= 0 && sounds_) sounds_->resumePausableChannels();
}

void BombCard::stopSoundStep() {
    clearWarning();
    if (channel_ >= 0 && sounds_) sounds_->stopPausableChannel(channel_);
    channel_ = -1;
}

CardsInteractionResult BombCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    stop(true);
    return {true, true, false};
}

bool BombCard::interactWithBooster(const Booster& booster) {
    if (booster.id() != BombCardRemoveBooster::NAME) return false;
    stop(true);
    return true;
}

void BombCard::onFinish() {
    stop(false);
    clearWarning();
    // A warning sound still short of the offset is cut off; one further along plays on.
    if (channel_ >= 0 && sounds_ && sounds_->pausableChannelPosition(channel_) < WARNING_OFFSET_MS) {
        sounds_->stopPausableChannel(channel_);
        channel_ = -1;
    }
}

void BombCard::destroy() {
    TimerCard::destroy();
    channel_ = -1;
}

void BombCard::writeFullFields(runtime::Json& o) const {
    TimerCard::writeFullFields(o);
    o["time_left"] = timeLeft();
}

// Remover

void RemoverCard::startTicking() {
    // Set by prepareForBooster, this keeps a remover from starting when it is uncovered or after
    // it expires.
    if (boosterActive_) return;
    TimerCard::startTicking();
}

void RemoverCard::expire() {
    TimerCard::expire();
    // Without this reset timeLeft() would still be used up and the next cycle would expire at
    // once.
    savedElapsed_ = 0;
    startTicking();
}

CardsInteractionResult RemoverCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    stop(true);
    // The third flag sends the played card to the deck, which a bomb's result does not do.
    return {true, true, true};
}

void RemoverCard::prepareForBooster(const Booster& booster) {
    if (booster.id() == RemoverCardRemoveBooster::NAME) boosterActive_ = true;
}

bool RemoverCard::interactWithBooster(const Booster& booster) {
    if (booster.id() != RemoverCardRemoveBooster::NAME) return false;
    stop(true);
    return true;
}

}  // namespace game
