/*
 * Does the work that the tutorial scripts share: it turns round notices into hints, timed log
 * steps and events on the bus. onGameStarted resets the hint state and the start time, so a
 * level's script calls it before its own steps. After startShowingHints, a play or a deck opening
 * restarts a single timer, and the hints show when it runs out. The clock, timers, HUD and
 * environment functions may each be absent.
 */
#include "learning/game/BaseLearningService.h"

#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/outside/OutsideServices.h"
#include "runtime/Clock.h"

namespace game {

BaseLearningService::BaseLearningService(Deps deps) : BaseActor(deps.bus), deps_(std::move(deps)) {}

// The timer's callback holds a raw pointer to this object, so the timer must be cleared before the
// object goes.
BaseLearningService::~BaseLearningService() { stopHintsTimer(); }

int64_t BaseLearningService::now() const {
    return deps_.clock ? deps_.clock->monotonicMs() : runtime::Clock::instance().monotonicMs();
}

void BaseLearningService::onGameStarted() {
    if (deps_.hud) deps_.hud->exitAvailability(false);
    if (deps_.env.hideCommonHUD) deps_.env.hideCommonHUD();
    hintsEnabled_ = false;
    stopHintsTimer();
    startTime_ = now();
}

void BaseLearningService::onCardUsed(const std::vector<uint32_t>&) {
    if (hintsEnabled_) restartHintsTimer();
}

void BaseLearningService::onDeckListed() {
    if (hintsEnabled_) restartHintsTimer();
}

void BaseLearningService::forceHintsTimer() {
    if (hintsEnabled_) showHints();
}

void BaseLearningService::startShowingHints() {
    hintsEnabled_ = true;
    showHints();
}

void BaseLearningService::restartHintsTimer() {
    stopHintsTimer();
    if (!deps_.timers) return;
    // A restart moves the deadline: plays at 0 and 3000 ms bring the hints at 8000, not 5000. The
    // id is zeroed first, so stopHintsTimer won't clear a timer that has already fired.
    hintsTimer_ = deps_.timers->setTimeout([this] {
        hintsTimer_ = 0;
        showHints();
    }, HINTS_DELAY_MS);
}

void BaseLearningService::stopHintsTimer() {
    if (hintsTimer_ && deps_.timers) deps_.timers->clear(hintsTimer_);
    hintsTimer_ = 0;
}

void BaseLearningService::showHints() {
    GameViewEvent e(GameViewEvent::SHOW_HINTS);
    dispatch(e);
}

void BaseLearningService::log(const std::string& step) {
    if (!deps_.env.logStep) return;
    // A start at 12000 and a reading of 12500 give 500. A negative difference becomes 0, since the
    // cast to uint32_t would make it huge.
    const int64_t elapsed = now() - startTime_;
    deps_.env.logStep(step, uint32_t(elapsed < 0 ? 0 : elapsed), tryId());
}

void BaseLearningService::sendLearning(const char* type) {
    LearningGameEvents e(type);
    dispatch(e);
}

void BaseLearningService::showText(runtime::Json data) {
    GameOverlayEvent e(GameOverlayEvent::SHOW_LEARNING_TEXT, std::move(data));
    dispatch(e);
}

void BaseLearningService::hideText() {
    GameOverlayEvent e(GameOverlayEvent::HIDE_LEARNING_TEXT);
    dispatch(e);
}

void BaseLearningService::showChameleon(runtime::Json data) {
    GameOverlayEvent e(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, std::move(data));
    dispatch(e);
}

void BaseLearningService::hideChameleon() {
    GameOverlayEvent e(GameOverlayEvent::HIDE_LEARNING_CHAMELEON);
    dispatch(e);
}

void BaseLearningService::showHelp() {
    GameHUDEvent e(GameHUDEvent::SHOW_HELP);
    dispatch(e);
}

void BaseLearningService::streakSpotlight(bool on) {
    if (on) {
        GameHUDEvent e(GameHUDEvent::PREPARE_STREAK_LEARNING);
        dispatch(e);
    } else {
        GameOverlayEvent e(GameOverlayEvent::HIDE_STREAK_LEARNING);
        dispatch(e);
    }
}

void BaseLearningService::destroy() {
    stopHintsTimer();
    setBus(nullptr);
}

}  // namespace game
