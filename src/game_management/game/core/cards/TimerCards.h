/*
 * Declares cards that run a countdown while uncovered, and two kinds that build on it. The base
 * keeps the clock, the timer service, the elapsed time and the paused and stopped flags, and gives
 * subclasses virtual steps to hook into. The bomb adds a second timeout and a sound channel for
 * its warning; the remover changes how ticking starts and what expiry does. Attach the services
 * before expecting time to pass.
 */
#pragma once

#include <functional>

#include "game_management/game/core/cards/UsualCards.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"

namespace game {

// The sound engine's pausable channels, as the bomb's warning uses them.
class IPausableSounds {
public:
    virtual ~IPausableSounds() = default;
    virtual int startPausableChannel(const std::string& name, double volume) = 0;
    virtual int64_t pausableChannelPosition(int channel) = 0;
    virtual void stopPausableChannel(int channel) = 0;
    virtual void pausePausableChannels() = 0;
    virtual void resumePausableChannels() = 0;
};

// A suited card with a clock that runs while it lies uncovered. The field model
// attaches the round's clock and timers; without them the clock never runs.
class TimerCard : public UsualCard {
public:
    using UsualCard::UsualCard;
    ~TimerCard() override;
    CardKind kind() const override { return CardKind::TimerCard; }
    const char* typeName() const override { return "TimerCard"; }
    virtual uint32_t tickTimeSeconds() const { return 0; }

    // The card keeps these as raw pointers, so the objects must stay alive as long as the card may
    // use them. Sounds may be left out.
    void attach(const runtime::Clock* clock, runtime::Timers* timers, IPausableSounds* sounds = nullptr);
    // There is one slot: a second call replaces the earlier callback.
    void onTimerFinished(std::function<void(TimerCard&)> callback) { finished_ = std::move(callback); }

    // In milliseconds: 30 seconds give 30000, and the base's 0 seconds give 0.
    uint32_t totalTime() const { return tickTimeSeconds() * 1000; }
    uint32_t timeLeft() const;
    // Both flags must be clear. They start out true, so a newly built card is not running.
    bool isRunning() const { return !paused_ && !stopped_; }

    virtual void startTicking();
    void removeLockBy(uint32_t cardId) override;
    void pause() override;
    void unpause() override;
    void onFinish() override;
    void destroy() override;

protected:
    uint32_t elapsed() const;
    // Without a clock each reading is 0, so the difference between two readings is 0 as well.
    int64_t now() const { return clock_ ? clock_->monotonicMs() : 0; }
    void stop(bool stopSound = true);
    void clearTimeouts();
    virtual void arm();
    virtual void expire();
    // These steps are empty so that a card without its own sound or extra timeout need not
    // override them.
    virtual void onPauseStep() {}
    virtual void onResumeStep() {}
    virtual void stopSoundStep() {}

    const runtime::Clock* clock_ = nullptr;
    runtime::Timers* timers_ = nullptr;
    IPausableSounds* sounds_ = nullptr;
    uint32_t savedElapsed_ = 0;
    int64_t startReading_ = 0;
    bool paused_ = true, stopped_ = true;
    runtime::TimerId expiryTimeout_ = 0;
    std::function<void(TimerCard&)> finished_;
};

// Loses the round when its 30 seconds run out; warns 10,750 ms before.
class BombCard : public TimerCard {
public:
    // Counted back from the end: 30000 - 10750 puts the warning at 19250 ms.
    static constexpr uint32_t WARNING_OFFSET_MS = 10750;
    static constexpr const char* BOMB_SFX = "bomb_sfx";
    using TimerCard::TimerCard;
    CardKind kind() const override { return CardKind::BombCard; }
    const char* typeName() const override { return "BombCard"; }
    uint32_t tickTimeSeconds() const override { return 30; }
    bool isSpecial() const override { return true; }
    CardsInteractionResult interactWithCard(Card& card) override;
    bool interactWithBooster(const Booster& booster) override;
    void onFinish() override;
    void destroy() override;
    bool isWarningPlaying() const { return channel_ >= 0; }

protected:
    void arm() override;
    void onPauseStep() override;
    void onResumeStep() override;
    void stopSoundStep() override;
    void writeFullFields(runtime::Json& o) const override;

private:
    runtime::TimerId warningTimeout_ = 0;
    // -1 means no channel; channel 0 is a valid one and counts as playing.
    int channel_ = -1;
    void clearWarning();
};

// Takes one closed card off the deck every 15 seconds while uncovered.
class RemoverCard : public TimerCard {
public:
    using TimerCard::TimerCard;
    CardKind kind() const override { return CardKind::RemoverCard; }
    const char* typeName() const override { return "RemoverCard"; }
    uint32_t tickTimeSeconds() const override { return 15; }
    void startTicking() override;
    CardsInteractionResult interactWithCard(Card& card) override;
    void prepareForBooster(const Booster& booster) override;
    bool interactWithBooster(const Booster& booster) override;
    bool boosterActive() const { return boosterActive_; }

protected:
    void expire() override;

private:
    bool boosterActive_ = false;
};

}  // namespace game
