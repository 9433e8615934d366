/*
 * Turns round triggers into show and hide events for the hint markers. A trigger hides the markers
 * and starts a single timer; when it fires, the model's hint sets are converted to screen places
 * by the field and sent out. The restriction counter and the active flag are independent, so hints
 * that come due under a restriction appear once it is lifted.
 */
#include "game_view/field/GameHintsManager.h"

#include "game_management/game/events/RoundEvents.h"

namespace game {

GameHintsManager::GameHintsManager(const IHintsField* field, const IHintsModel* model, Dispatch dispatch, runtime::Timers& timers)
    : field_(field), model_(model), dispatch_(std::move(dispatch)), timers_(timers) {}

GameHintsManager::~GameHintsManager() { clearTimeout(); }

void GameHintsManager::clearTimeout() {
    if (timeout_) timers_.clear(timeout_);
    timeout_ = 0;
}

void GameHintsManager::restrict() {
    if (restrictions_ == 0) send(GameOverlayEvent::HIDE_HINTS);
    ++restrictions_;
}

// With two restrictions in force, the first call lowers the count to 1 and `showHints` just sends
// another hide; the second call draws the hints.
void GameHintsManager::allow() {
    if (restrictions_ > 0) --restrictions_;
    if (hintsActive_) showHints();
}

void GameHintsManager::show() {
    clearTimeout();
    hintsActive_ = true;
    showHints();
}

void GameHintsManager::hide() {
    hintsActive_ = false;
    clearTimeout();
    send(GameOverlayEvent::HIDE_HINTS);
}

void GameHintsManager::onTrigger() {
    if (magicEye_) {
        show();
        return;
    }
    hide();
    if (!model_) return;
    const uint32_t delay = model_->cardsInDeck() > 0 ? (learning_ ? LEARINGIN_DELAY : DEFAULT_DELAY) : NO_TURNS_DELAY;
    timeout_ = timers_.setTimeout([this] {
        // This timer has already fired, so its id is forgotten before `show` reaches
        // `clearTimeout`.
        timeout_ = 0;
        show();
    }, delay);
}

void GameHintsManager::unpause() {
    if (hintsActive_) showHints();
}

void GameHintsManager::setMagicEye(bool value) {
    if (value == magicEye_) return;
    magicEye_ = value;
    onTrigger();
}

void GameHintsManager::showHints() {
    // Hiding first removes stale markers even when there turns out to be nothing to draw.
    send(GameOverlayEvent::HIDE_HINTS);
    if (restrictions_ > 0 || !field_ || !model_) return;
    const HintsData hints = model_->getHints();
    const CardList primary = hints.primary();
    if (!primary.empty()) {
        ShowHintsData data{field_->cardsPositions(primary), field_->cardsPositions(hints.secondary())};
        send(GameOverlayEvent::SHOW_HINTS, data);
    } else if (model_->cardsInDeck() > 0 && model_->cardsLeft() > 0) {
        ShowHintsData data{{field_->deckLastCardPosition()}, {field_->deckOpenedCardPosition()}};
        send(GameOverlayEvent::SHOW_HINTS, data);
    }
}

void GameHintsManager::destroy() {
    clearTimeout();
    field_ = nullptr;
    model_ = nullptr;
    dispatch_ = nullptr;
}

}  // namespace game
