/*
 * Holds the state of the running round and reports its changes as bus events. The field model
 * deals cards by a counter, and openCard joins the next card to the slot that was touched.
 * prepareGame has to supply the deal before a card can be opened. A failed card use also ends the
 * round from here.
 */
#include "game_management/module/totem/TotemGameModel.h"

#include "core/logger/Log.h"
#include "game_management/module/totem/TotemEvents.h"

namespace game::totem {

std::optional<CardData> TotemGameFieldModel::getNextCard() {
    if (!totemGameData_ || counter_ >= totemGameData_->length()) {
        Log::w("TotemGameFieldModel", "Totem game data error: no cards left");
        return std::nullopt;
    }
    // Returns a copy, then advances. With three cards, calls give cards 0, 1 and 2; a fourth
    // warns, returns none and leaves the counter at 3.
    return totemGameData_->cards()[counter_++];
}

TotemGameModel::TotemGameModel() : field_(std::make_shared<TotemGameFieldModel>()) { destroyer_.addChild(field_); }

void TotemGameModel::inject(mvc::Injector& injector) {
    if (auto bus = injector.tryGetInstance<IRoundBus>()) setBus(bus.get());
}

void TotemGameModel::prepareGame(std::shared_ptr<TotemGameData> data) {
    totemGameData_ = std::move(data);
    // The field gets the deal before GAME_PREPARED goes out, so a listener can already open cards.
    field_->prepare(totemGameData_);
    TotemGameModelEvent event(TotemGameModelEvent::GAME_PREPARED);
    dispatch(event);
}

void TotemGameModel::start() {
    TotemGameModelEvent event(TotemGameModelEvent::GAME_STARTED);
    dispatch(event);
    field_->onStart();
}

void TotemGameModel::openCard(int32_t cardId) {
    if (!totemGameData_ || totemGameData_->isEmpty()) {
        Log::w("TotemGameModel", "Totem game data  error: open card while data is empty");
        return;
    }
    // cardId plays no part in the choice: if slot 7 is touched first, card 0 of the deal is sent
    // out with id 7.
    std::optional<CardData> card = field_->getNextCard();
    if (!card) return;
    TotemGameCardEvent event(TotemGameCardEvent::CARD_OPENED, std::move(card), cardId);
    dispatch(event);
}

void TotemGameModel::onResultUseCard(const BackendResponse* response) {
    // A missing response counts as a failure. On success nothing happens here and the round goes
    // on.
    if (!response || !response->error().is_null()) gameEnded();
}

void TotemGameModel::gameEnded() {
    TotemGameModelEvent event(TotemGameModelEvent::GAME_END);
    dispatch(event);
}

void TotemGameModel::destroy() {
    // The deal is shared, so this empties it for its other holders too, the facade among them.
    if (totemGameData_) totemGameData_->destroy();
    totemGameData_.reset();
    destroyer_.destroy();
    setBus(nullptr);
}

}  // namespace game::totem
