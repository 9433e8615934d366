/*
 * Builds round records and turns them into JSON. BaseGameAction::toObject() writes the time and
 * name that records share, then calls the virtual writeFields() for the rest; records that hold
 * sub-records call toObject() on those in turn. record() leads from the base back to the concrete
 * class, through a table indexed by the kind given at construction. Cards held by pointer are read
 * when the JSON is made, whereas the field cards of a game start are stored as JSON at once.
 */
#include "game_management/game/model/actions/GameActions.h"

#include "game_management/game/core/cards/TimerCards.h"

#include <atomic>

namespace game {

namespace {
// Atomic, so tools that play rounds on several threads never hand one number out twice.
std::atomic<uint32_t>& uidCounter() {
    // Local static, so the counter exists before its first use, whatever order other statics are
    // set up in.
    static std::atomic<uint32_t> counter{0};
    return counter;
}
runtime::Json fullOrNull(const CardPtr& card) { return card ? card->toFullObject() : runtime::Json(); }
}  // namespace

// Reads the count and adds one in a single atomic step: the first record gets 0, the next 1. A
// copied record keeps its uid.
GameCardAction::GameCardAction() : uid_(uidCounter()++) {}

void GameCardAction::resetUidCounter() { uidCounter() = 0; }

// Leaves the uid and the removal state alone, so a second init() does not undo an earlier
// cardRemoved().
GameCardAction& GameCardAction::init(CardPtr card, uint32_t score, StreakMeterData data, uint32_t scoreForStreakCP) {
    card_ = std::move(card);
    score_ = score;
    streakMeterData_ = data;
    streakBonus_ = scoreForStreakCP;
    return *this;
}

void GameCardAction::cardRemoved(std::vector<uint32_t> unlockedCards, bool specialUnlocked) {
    removed_ = true;
    unlockedCards_ = std::move(unlockedCards);
    specialUnlocked_ = specialUnlocked;
}

runtime::Json GameCardAction::toObject() const {
    return {{"card", fullOrNull(card_)},
            {"doesCardRemoved", removed_},
            {"unlockedCards", unlockedCards_},
            {"score", score_},
            {"streak", streakMeterData_.streak},
            {"passedStreakCPCount", streakMeterData_.checkpoint},
            {"scoreForStreakCP", streakBonus_}};
}

namespace {

template <std::size_t I>
RoundRecord recordAs(const BaseGameAction* self) {
    return RoundRecord(std::in_place_index<I>, static_cast<std::variant_alternative_t<I, RoundRecord>>(self));
}

template <std::size_t... I>
RoundRecord recordAt(std::size_t index, const BaseGameAction* self, std::index_sequence<I...>) {
    using Make = RoundRecord (*)(const BaseGameAction*);
    // One maker per kind, in variant order, turns the runtime index into the compile-time index
    // the variant needs. The index is not range-checked here, so it must come from recordKindOf().
    static constexpr Make makers[] = {&recordAs<I>...};
    return makers[index](self);
}

}  // namespace

RoundRecord BaseGameAction::record() const {
    return recordAt(kind_, this, std::make_index_sequence<std::variant_size_v<RoundRecord>>{});
}

runtime::Json BaseGameAction::toObject() const {
    runtime::Json o{{"time", time_}, {"action_name", name_}};
    // Runs last, so a class that wrote "time" or "action_name" itself would replace the shared
    // value.
    writeFields(o);
    return o;
}

GameStartAction::GameStartAction(uint32_t time, const std::vector<CardPtr>& fieldCards, CardPtr openedDeckCard)
    : BaseGameAction(recordKindOf<GameStartAction>(), time, "GameStartAction"), cards_(runtime::Json::array()), opened_(std::move(openedDeckCard)) {
    // Field cards must be non-null; only the opened card may be null.
    for (const auto& card : fieldCards) cards_.push_back(card->toFullObject());
}

void GameStartAction::writeFields(runtime::Json& o) const {
    o["cards"] = cards_;
    o["openedDeckCard"] = fullOrNull(opened_);
}

void UseCardAction::onCardAction(GameCardActionPtr action, bool interactWithBooster) {
    cardActions_.push_back(std::move(action));
    interactWithBooster_ = interactWithBooster;
}

bool UseCardAction::resetsUndo() const {
    // One shape of play gets past this line: no booster, a single sub-record, and card 1 moved to
    // the deck. A play with two sub-records returns true here, before the sub-record is looked at.
    if (interactWithBooster_ || cardActions_.size() != 1 || deckUpdateType_ != DECK_UPDATE_TYPE_CARD_1_MOVED) return true;
    const auto& sub = *cardActions_.front();
    return !sub.doesCardRemoved() || isA<RemoverCard>(sub.card()) || sub.specialCardUnlocked();
}

void UseCardAction::writeFields(runtime::Json& o) const {
    o["deck_update_type"] = deckUpdateType_;
    runtime::Json subs = runtime::Json::array();
    for (const auto& sub : cardActions_) subs.push_back(sub->toObject());
    o["card_actions"] = subs;
    o["interact_with_booster"] = interactWithBooster_;
    // The key is left out, not set to null, when there is no opened card.
    if (openedCard_) o["opened_card"] = openedCard_->toFullObject();
}

void OpenNextDeckCardAction::writeFields(runtime::Json& o) const {
    o["card"] = fullOrNull(card_);
    // Only whether any card was missed is written, not which ones.
    o["turns_missed"] = !missed_.empty();
}

void UndoOpenNextDeckCardAction::writeFields(runtime::Json& o) const {
    o["card"] = fullOrNull(card_);
    o["price"] = price_;
}

void UndoUseCardAction::writeFields(runtime::Json& o) const {
    o["card"] = fullOrNull(card_);
    o["locked_cards"] = locked_;
    o["opened_deck_card"] = fullOrNull(opened_);
    o["price"] = price_;
}

void AddCardsAction::writeFields(runtime::Json& o) const {
    o["count"] = count_;
    o["price"] = price_ ? price_->amount : 0;
}

void UseHurricaneCardAction::writeFields(runtime::Json& o) const {
    o["card"] = fullOrNull(card_);
    runtime::Json subs = runtime::Json::array();
    for (const auto& sub : sub_) subs.push_back(sub->toObject());
    o["use_card_actions"] = subs;
}

void OpenWildCardAction::checkReady() {
    if (!source_.has_value() || !target_.has_value() || !ready_) return;
    // Handler and values are moved to locals and the members cleared before the call. So the
    // handler runs once per full set, and it may call the setters again without firing itself a
    // second time.
    auto handler = std::move(ready_);
    auto source = std::move(source_), target = std::move(target_);
    ready_ = nullptr;
    source_.reset();
    target_.reset();
    handler(source, target);
}

void OpenWildCardAction::onComplete() {
    // The list is taken out first: a second onComplete() runs nothing twice, and a handler added
    // during the loop waits for the next call instead of disturbing the iteration.
    auto handlers = std::move(complete_);
    complete_.clear();
    for (auto& handler : handlers) handler();
}

void UseBoosterAction::writeFields(runtime::Json& o) const {
    o["booster"] = booster_;
    o["price"] = price_;
}

void ApplyGameBonusAction::writeFields(runtime::Json& o) const {
    const CardPtr c = card();
    // Uses the card's toObject(), unlike the other records here, which write toFullObject().
    o["card"] = c ? c->toObject() : runtime::Json();
    o["randomized"] = randomized();
    o["wildCard"] = wildCard();
    o["addCards"] = addCards();
    o["count"] = bonus_ ? bonus_->count() : 0;
    o["price"] = price();
    o["bonus"] = bonus_ ? bonus_->toObject() : runtime::Json();
}

void PlayOnAction::writeFields(runtime::Json& o) const {
    bool add = false, wild = false, random = false, hurricane = false;
    for (const auto& b : bonuses_) {
        const std::string& t = b->type();
        add |= t == GameBonus::ADD_CARDS;
        wild |= t == GameBonus::WILD_CARD;
        random |= t == GameBonus::RANDOM_CARD;
        // Three hurricane types share one flag: a wild card plus a red hurricane give wildCard and
        // hurricaneCard true, the other two false.
        hurricane |= t == GameBonus::HURRICANE_CARD || t == GameBonus::BLACK_HURRICANE_CARD || t == GameBonus::RED_HURRICANE_CARD;
    }
    o["price"] = price();
    o["bonus"] = {{"addCards", add}, {"wildCard", wild}, {"randomCard", random}, {"hurricaneCard", hurricane}};
}

void GameEndAction::writeFields(runtime::Json& o) const {
    o["win"] = values_.win;
    o["time_left"] = values_.timeLeft;
    o["completion_score"] = values_.completionScore;
    o["streak_score"] = values_.streakScore;
    o["loose_on_bomb"] = bomb_ != nullptr;
    o["wildCards"] = values_.wildCards;
    o["bonus_coins"] = values_.bonusCoins;
    // Goes through the getter, so a lost round writes 0 whatever the stored value is.
    o["good_game_bonus"] = goodGameBonus();
}

}  // namespace game
