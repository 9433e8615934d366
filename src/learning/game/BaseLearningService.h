#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/IRoundBus.h"
#include "learning/game/LearningRoundEnv.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace runtime {
class Clock;
}

namespace game {

class ICommonHUDController;

// The base of a tutorial level's script: the hint timer, the analytics steps
// and the calls the tutorial's commands make. A script acts only by sending
// events on the round's bus (texts and the mascot to the overlay, hints to the
// field, the help button to the HUD, deck and clock requests to the commands).
class BaseLearningService : public BaseActor, public IDestroyable {
public:
    static constexpr int64_t HINTS_DELAY_MS = 5000;

    struct Deps {
        IRoundBus* bus = nullptr;
        const runtime::Clock* clock = nullptr;
        runtime::Timers* timers = nullptr;
        ICommonHUDController* hud = nullptr;
        LearningRoundEnv env;
    };

    explicit BaseLearningService(Deps deps);
    ~BaseLearningService() override;

    virtual void onGameStarted();
    virtual void learningTextHidden() {}
    // `cards`: the ids of the field cards playable now.
    virtual void onCardUsed(const std::vector<uint32_t>& cards);
    virtual void onUndoCardUsed() {}
    virtual void onDeckListed();
    virtual void onGameBonusTook() {}
    // A tap on the locked deck: the hints at once while hints are on.
    void forceHintsTimer();
    virtual void onGameEnd(bool /*win*/) {}
    void destroy() override;

    bool hintsEnabled() const { return hintsEnabled_; }
    bool hintsTimerRunning() const { return hintsTimer_ != 0; }

protected:
    void startShowingHints();
    void restartHintsTimer();
    void stopHintsTimer();
    void showHints();
    void log(const std::string& step);
    virtual uint32_t tryId() const { return 1; }

    // Bus helpers.
    void sendLearning(const char* type);
    void showText(runtime::Json data);
    void hideText();
    void showChameleon(runtime::Json data);
    void hideChameleon();
    void showHelp();
    void streakSpotlight(bool on);

    int64_t now() const;

    Deps deps_;
    bool hintsEnabled_ = false;
    int64_t startTime_ = 0;
    runtime::TimerId hintsTimer_ = 0;
};

}  // namespace game
