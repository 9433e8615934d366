/*
 * Runs the tutorial texts of the two levels as state machines. Plays, deck openings and bonuses
 * ask for a text to hide, and learningTextHidden then moves the script on. Where a step has a
 * _HIDING state, it is set before the hide request goes out, so the notice that follows finds it.
 * Both scripts pause the level clock and lock the deck at the start, and release them at separate
 * later points.
 */
#include "learning/game/LearningLevelServices.h"

#include "game_management/game/events/RoundEvents.h"
#include "model/learning/LearningStates.h"

namespace game {

// Level 1-1 -------------------------------------------------------------------

uint32_t& LearningFirstLevelService::tries() {
    static uint32_t count = 0;
    return count;
}

void LearningFirstLevelService::onGameStarted() {
    BaseLearningService::onGameStarted();
    state_ = STATE_GREETING;
    sendLearning(LearningGameEvents::LEARNING_START);
    sendLearning(LearningGameEvents::PAUSE_TIMER);
    sendLearning(LearningGameEvents::LOCK_DECK);
    showChameleon(nullptr);
    showText({{"textKey", "tutorial_first_level_1"}, {"duration", 3}, {"closeOnClick", true}, {"swallowClicks", true}});
    // Counted before the log call, which reads tryId(), so the first start is logged as try 1.
    ++tries();
    log(LearningStates::LVL1_START);
}

// GREETING and LAST_WORDS show texts with a duration and move on directly from here. The texts
// between them need a play or a deck opening to reach their _HIDING state first; a notice in any
// other state changes nothing.
void LearningFirstLevelService::learningTextHidden() {
    switch (state_) {
        case STATE_GREETING:
            state_ = STATE_CARDS_DESCRIPTION;
            showText({{"textKey", "tutorial_first_level_2"}});
            // A single showing: hintsEnabled_ is still false, so plays don't start the timer until
            // startShowingHints runs in the next step.
            showHints();
            log(LearningStates::LVL1_CARDS_DESC);
            break;
        case STATE_CARDS_DESCRIPTION_HIDING:
            state_ = STATE_SCORE_DESCRIPTION;
            startShowingHints();
            showText({{"textKey", "tutorial_first_level_3"}});
            log(LearningStates::LVL1_SCORE_DESC);
            break;
        case STATE_SCORE_DESCRIPTION_HIDING:
            state_ = STATE_DECK_DESCRIPTION;
            showText({{"textKey", "tutorial_first_level_4"}});
            sendLearning(LearningGameEvents::UNLOCK_DECK);
            showHints();
            // Clears a countdown left from an earlier play, so that it can't repeat the hints just
            // shown.
            stopHintsTimer();
            log(LearningStates::LVL1_DECK_DESC);
            break;
        case STATE_DECK_DESCRIPTION_HIDING:
            state_ = STATE_LAST_WORDS;
            showText({{"textKey", "tutorial_first_level_5"}, {"duration", 5}});
            break;
        case STATE_LAST_WORDS:
            state_ = STATE_FINISH;
            hideChameleon();
            showHelp();
            sendLearning(LearningGameEvents::UNPAUSE_TIMER);
            break;
        default:
            break;
    }
}

void LearningFirstLevelService::onCardUsed(const std::vector<uint32_t>& cards) {
    BaseLearningService::onCardUsed(cards);
    // Relies on the enum order. From GREETING (1) an empty list logs both skipped steps, as 1 < 2
    // and 1 < 4; from CARDS_DESCRIPTION_HIDING (3) it logs the score step alone; from
    // SCORE_DESCRIPTION (4) neither. That last state has no other way out, so the script stays
    // there until a play leaves no field card playable.
    if (state_ < STATE_SCORE_DESCRIPTION_HIDING && cards.empty()) {
        // No field card is playable any more: straight on to the deck, with
        // the steps that were skipped still sent.
        if (state_ < STATE_CARDS_DESCRIPTION) log(LearningStates::LVL1_CARDS_DESC);
        if (state_ < STATE_SCORE_DESCRIPTION) log(LearningStates::LVL1_SCORE_DESC);
        state_ = STATE_SCORE_DESCRIPTION_HIDING;
        hideText();
    } else if (state_ == STATE_CARDS_DESCRIPTION) {
        state_ = STATE_CARDS_DESCRIPTION_HIDING;
        hideText();
    }
}

void LearningFirstLevelService::onDeckListed() {
    BaseLearningService::onDeckListed();
    if (state_ != STATE_DECK_DESCRIPTION) return;
    state_ = STATE_DECK_DESCRIPTION_HIDING;
    hideText();
    log(LearningStates::LVL1_DECK_LISTED);
}

void LearningFirstLevelService::onGameEnd(bool win) {
    if (win) log(LearningStates::LVL1_GAME_WON);
}

// Level 1-2 -------------------------------------------------------------------

uint32_t& LearningSecondLevelService::tries() {
    static uint32_t count = 0;
    return count;
}

LearningSecondLevelService::~LearningSecondLevelService() { cancelMascotHide(); }

void LearningSecondLevelService::onGameStarted() {
    BaseLearningService::onGameStarted();
    state_ = STATE_STREAKS_DESCRIPTION;
    sendLearning(LearningGameEvents::LEARNING_START);
    sendLearning(LearningGameEvents::PAUSE_TIMER);
    sendLearning(LearningGameEvents::LOCK_DECK);
    showLevelText("tutorial_second_level_1");
    startShowingHints();
    ++tries();
    log(LearningStates::LVL2_START);
}

// The count picks the step: card 4 hides the first text, card 5 shows the second, card 10 the
// third if the first bonus was taken, and card 15 unlocks the deck. The state checks keep a text
// from coming back after an undo: a count going 5, 4, 5 finds the state already past
// STREAKS_DESCRIPTION.
void LearningSecondLevelService::onCardUsed(const std::vector<uint32_t>& cards) {
    BaseLearningService::onCardUsed(cards);
    ++usedCards_;
    if (state_ == STATE_STREAKS_DESCRIPTION && usedCards_ == FIRST_BONUS_CARDS - 1) {
        hideLevelText();
    } else if (state_ == STATE_STREAKS_DESCRIPTION && usedCards_ == FIRST_BONUS_CARDS) {
        state_ = STATE_BONUSES_DESCRIPTION;
        log(LearningStates::LVL2_SM1_DESC);
        streakSpotlight(true);
        showLevelText("tutorial_second_level_2");
    } else if ((state_ == STATE_WAITING_SECOND_BONUS || state_ == STATE_BONUSES_DESCRIPTION_HIDING) &&
               usedCards_ == SECOND_BONUS_CARDS) {
        // Also reached from BONUSES_DESCRIPTION_HIDING, in case the tenth card comes before the
        // notice that the earlier text has gone.
        state_ = STATE_SECOND_BONUS_CELEBRATING;
        showLevelText("tutorial_second_level_3");
        streakSpotlight(true);
        log(LearningStates::LVL2_SM2_DESC);
    } else if (usedCards_ == DECK_UNLOCK_CARDS) {
        sendLearning(LearningGameEvents::UNLOCK_DECK);
        log(LearningStates::LVL2_SM3_DESC);
    }
}

void LearningSecondLevelService::onUndoCardUsed() {
    // The count is unsigned, so the test keeps 0 from wrapping to 4294967295. The state isn't
    // moved back.
    if (usedCards_ > 0) --usedCards_;
}

void LearningSecondLevelService::onGameBonusTook() {
    if (state_ == STATE_BONUSES_DESCRIPTION) {
        state_ = STATE_BONUSES_DESCRIPTION_HIDING;
        streakSpotlight(false);
        hideLevelText();
    } else if (state_ == STATE_SECOND_BONUS_CELEBRATING || state_ == STATE_WAITING_SECOND_BONUS) {
        // A bonus taken while still waiting skips the third text and goes straight to the closing
        // step.
        state_ = STATE_SECOND_BONUS_CELEBRATING_HIDING;
        streakSpotlight(false);
        hideLevelText();
    }
}

void LearningSecondLevelService::learningTextHidden() {
    if (state_ == STATE_BONUSES_DESCRIPTION_HIDING) {
        state_ = STATE_WAITING_SECOND_BONUS;
        showHelp();
    } else if (state_ == STATE_SECOND_BONUS_CELEBRATING_HIDING) {
        state_ = STATE_FINISH;
        hideMascot();
        sendLearning(LearningGameEvents::UNPAUSE_TIMER);
    }
}

void LearningSecondLevelService::onGameEnd(bool win) {
    cancelMascotHide();
    if (win) log(LearningStates::LVL2_GAME_WON);
}

void LearningSecondLevelService::showLevelText(const char* key) {
    cancelMascotHide();
    showText({{"textKey", key}, {"movedDown", true}});
    // A mascot still on screen is left as it is, its pending hide cancelled above. The movedDown
    // data goes with the first appearance; later ones get an empty Json.
    if (mascotHidden_) showMascot(firstShowing_ ? runtime::Json{{"movedDown", true}} : runtime::Json());
}

void LearningSecondLevelService::hideLevelText() {
    hideText();
    cancelMascotHide();
    if (!deps_.timers) return;
    // A text that follows in time keeps the mascot: hidden at 0 and shown at 1500 ms, it cancels
    // this timer and only the text changes. Without timers the mascot remains until hideMascot is
    // called.
    mascotHide_ = deps_.timers->setTimeout([this] {
        mascotHide_ = 0;
        hideMascot();
    }, AUTO_HIDE_CHAMELEON_TIMEOUT);
}

void LearningSecondLevelService::showMascot(runtime::Json data) {
    firstShowing_ = false;
    mascotHidden_ = false;
    cancelMascotHide();
    showChameleon(std::move(data));
}

void LearningSecondLevelService::hideMascot() {
    mascotHidden_ = true;
    cancelMascotHide();
    hideChameleon();
}

void LearningSecondLevelService::cancelMascotHide() {
    if (mascotHide_ && deps_.timers) deps_.timers->clear(mascotHide_);
    mascotHide_ = 0;
}

void LearningSecondLevelService::destroy() {
    cancelMascotHide();
    BaseLearningService::destroy();
}

}  // namespace game
