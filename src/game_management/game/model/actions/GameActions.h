/*
 * Defines the records of a round's log: a base with time and name, a class per kind of event, and
 * a variant of pointers to them. Each constructor hands the base its position in that variant, and
 * record() uses the position to give back the concrete pointer for std::visit. toObject() gives
 * the written form, to which classes add their own fields through writeFields(). Some records,
 * such as a card use or a hurricane, are filled after construction, so their JSON and undo answer
 * are final only once the last part is added.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/game/model/StreakMeterData.h"
#include "model/IBuyable.h"
#include "runtime/Json.h"

namespace game {

// One card touched by a play, inside a card-use record.
class GameCardAction {
public:
    GameCardAction();
    // The uid counter is shared by the whole run; tests and replays reset it.
    static void resetUidCounter();

    // Returns the record itself, so construction and filling can be chained.
    GameCardAction& init(CardPtr card, uint32_t score, StreakMeterData streakMeterData, uint32_t scoreForStreakCP);
    // Call it when the play took the card away; until then the record says the card stayed. A
    // second call replaces the earlier lists and flags.
    void cardRemoved(std::vector<uint32_t> unlockedCards, bool specialUnlocked);

    // Tells records apart within a run and is not part of toObject(). After resetUidCounter()
    // numbers start at 0 again, so they can repeat those of records still alive.
    uint32_t uid() const { return uid_; }
    const CardPtr& card() const { return card_; }
    uint32_t score() const { return score_; }
    uint32_t streak() const { return streakMeterData_.streak; }
    uint32_t streakBonus() const { return streakBonus_; }
    const StreakMeterData& streakMeterData() const { return streakMeterData_; }
    bool doesCardRemoved() const { return removed_; }
    const std::vector<uint32_t>& unlockedCards() const { return unlockedCards_; }
    bool specialCardUnlocked() const { return specialUnlocked_; }
    runtime::Json toObject() const;

private:
    uint32_t uid_;
    CardPtr card_;
    uint32_t score_ = 0;
    StreakMeterData streakMeterData_;
    // Written under the key "scoreForStreakCP".
    uint32_t streakBonus_ = 0;
    // Set by cardRemoved() together with the two fields below; init() does not clear it.
    bool removed_ = false;
    std::vector<uint32_t> unlockedCards_;
    // Kept out of the JSON, but UseCardAction::resetsUndo() reads it.
    bool specialUnlocked_ = false;
};
using GameCardActionPtr = std::shared_ptr<GameCardAction>;

// The closed set of a round's records. A record is seen through `record()`
// as one of these, so the views and services match it with std::visit over
// every kind: a new kind added here fails to compile wherever a visit does not
// handle it, and a record class outside this list fails to compile at its
// constructor (`recordKindOf`).
class GameStartAction;
class UseCardAction;
class UseWildCardAction;
class UseLuckyCardAction;
class WrongCardAction;
class OpenNextDeckCardAction;
class UndoOpenNextDeckCardAction;
class UndoUseCardAction;
class RemoveDeckCardAction;
class AddCardsAction;
class UseHurricaneCardAction;
class OpenWildCardAction;
class UseBoosterAction;
class ApplyGameBonusAction;
class PlayOnAction;
class GamePauseAction;
class GameUnPauseAction;
class GameEndAction;
using RoundRecord = std::variant<const GameStartAction*, const UseCardAction*, const UseWildCardAction*, const UseLuckyCardAction*, const WrongCardAction*, const OpenNextDeckCardAction*, const UndoOpenNextDeckCardAction*, const UndoUseCardAction*, const RemoveDeckCardAction*, const AddCardsAction*, const UseHurricaneCardAction*, const OpenWildCardAction*, const UseBoosterAction*, const ApplyGameBonusAction*, const PlayOnAction*, const GamePauseAction*, const GameUnPauseAction*, const GameEndAction*>;

template <class T, std::size_t I = 0>
constexpr std::size_t roundRecordIndex() {
    // Walks the list from 0 until the alternative is exactly const T*; a base class does not count
    // as a match. GameStartAction gives 0, UseCardAction 1, UseWildCardAction 2 and GameEndAction
    // 17.
    if constexpr (I == std::variant_size_v<RoundRecord>) {
        // The condition depends on I, so it is checked only when this branch is really
        // instantiated, that is, when the search ran past the last alternative.
        static_assert(I != std::variant_size_v<RoundRecord>, "a round record's class must be listed in RoundRecord");
        return I;
    } else if constexpr (std::is_same_v<std::variant_alternative_t<I, RoundRecord>, const T*>) {
        return I;
    } else {
        return roundRecordIndex<T, I + 1>();
    }
}

// Which of the set a record is; given by each record class to the base.
struct RecordKind {
    // Position in RoundRecord, the same number that index() of the variant returns. Reordering the
    // list changes it, so it is no value to store.
    std::size_t index;
};
// Call it with the class being built, not a base of it: record() casts to whatever class this
// names.
template <class T>
constexpr RecordKind recordKindOf() {
    return {roundRecordIndex<T>()};
}

// Overloads for std::visit, and the kinds a visit passes over on purpose
// (named, so a new kind still has to be placed somewhere).
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the lambda types be deduced, so a visit can write Overloaded{first, second} without naming
// them.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
template <class... Ts>
struct IgnoredRecords {
    // Takes part only for a T listed in Ts. An unlisted kind finds no overload here, so the visit
    // fails to compile rather than skipping it in silence.
    template <class T>
        requires(std::is_same_v<T, Ts> || ...)
    void operator()(const T*) const {}
};

// The base of every record of the game log. `time` is the round clock in ms.
class BaseGameAction {
public:
    // The kind must be that of the most derived class, because record() does a static_cast on it
    // with no check at run time.
    BaseGameAction(RecordKind kind, uint32_t time, std::string name)
        : kind_(kind.index), time_(time), name_(std::move(name)) {}
    virtual ~BaseGameAction() = default;
    uint32_t time() const { return time_; }
    const std::string& name() const { return name_; }
    // This record as its own kind of the closed set.
    RoundRecord record() const;
    // Shared fields first, then writeFields() of the concrete class.
    runtime::Json toObject() const;
    // The default is false. An override may depend on what the record holds, so ask once the
    // record is filled.
    virtual bool resetsUndo() const { return false; }

protected:
    // The default adds nothing, so a class without an override, such as WrongCardAction, is
    // written with its time and name alone; its card is then not in the JSON.
    virtual void writeFields(runtime::Json&) const {}

private:
    // Fixed at construction; the whole link between a base pointer and its concrete class rests on
    // it.
    std::size_t kind_;
    uint32_t time_;
    std::string name_;
};
using ActionPtr = std::shared_ptr<BaseGameAction>;
using ActionList = std::vector<ActionPtr>;

class GameStartAction : public BaseGameAction {
public:
    GameStartAction(uint32_t time, const std::vector<CardPtr>& fieldCards, CardPtr openedDeckCard);

protected:
    void writeFields(runtime::Json& o) const override;

private:
    // Already JSON, so later changes to the field cards do not reach this record. opened_ is a
    // pointer and is read when the record is written.
    runtime::Json cards_;
    CardPtr opened_;
};

class UseCardAction : public BaseGameAction {
public:
    // These numbers are written as "deck_update_type", so changing one changes the meaning of
    // stored records.
    static constexpr uint32_t DECK_UPDATE_TYPE_NONE = 0;
    static constexpr uint32_t DECK_UPDATE_TYPE_CARD_1_MOVED = 1;
    static constexpr uint32_t DECK_UPDATE_TYPE_LISTED = 2;
    static constexpr uint32_t DECK_UPDATE_TYPE_LISTED_BACK = 3;
    // Delegates to the protected constructor, which lets derived card uses pass their own kind and
    // name.
    explicit UseCardAction(uint32_t time) : UseCardAction(recordKindOf<UseCardAction>(), time, "UseCardAction") {}

    // Appends a sub-record. The booster flag is replaced on each call, so the last call decides
    // it.
    void onCardAction(GameCardActionPtr action, bool interactWithBooster = false);
    // The three deck setters overwrite one another: the last one called is the type that is
    // written.
    void card1MovedToDeck() { deckUpdateType_ = DECK_UPDATE_TYPE_CARD_1_MOVED; }
    // The only setter that stores a card. The other two leave openedCard_ as it was.
    void deckListed(CardPtr card) {
        openedCard_ = std::move(card);
        deckUpdateType_ = DECK_UPDATE_TYPE_LISTED;
    }
    void deckListedBack() { deckUpdateType_ = DECK_UPDATE_TYPE_LISTED_BACK; }

    const std::vector<GameCardActionPtr>& cardActions() const { return cardActions_; }
    uint32_t deckUpdateType() const { return deckUpdateType_; }
    bool interactWithBooster() const { return interactWithBooster_; }
    const CardPtr& openedCard() const { return openedCard_; }
    // False needs all of this: no booster, one sub-record, card 1 moved to the deck, the card
    // removed, not a RemoverCard, and no special card unlocked. A fresh record with no sub-records
    // answers true.
    bool resetsUndo() const override;

protected:
    // Needed because record() must name the derived class. With the public constructor a wild card
    // use would be visited as a plain UseCardAction.
    UseCardAction(RecordKind kind, uint32_t time, std::string name) : BaseGameAction(kind, time, std::move(name)) {}
    void writeFields(runtime::Json& o) const override;

private:
    std::vector<GameCardActionPtr> cardActions_;
    uint32_t deckUpdateType_ = DECK_UPDATE_TYPE_NONE;
    bool interactWithBooster_ = false;
    CardPtr openedCard_;
};

class UseWildCardAction : public UseCardAction {
public:
    explicit UseWildCardAction(uint32_t time) : UseCardAction(recordKindOf<UseWildCardAction>(), time, "UseWildCardAction") {}
    // Overrides the card-use rule: even a play that would pass it as a single plain card answers
    // true.
    bool resetsUndo() const override { return true; }
};

// A lucky card touches the open deck card too (a second sub-record), so by the
// card-use rule it always resets undo.
class UseLuckyCardAction : public UseCardAction {
public:
    explicit UseLuckyCardAction(uint32_t time) : UseCardAction(recordKindOf<UseLuckyCardAction>(), time, "UseLuckyCardAction") {}
};

class WrongCardAction : public BaseGameAction {
public:
    WrongCardAction(uint32_t time, CardPtr card) : BaseGameAction(recordKindOf<WrongCardAction>(), time, "WrongCardAction"), card_(std::move(card)) {}
    const CardPtr& card() const { return card_; }

private:
    CardPtr card_;
};

class OpenNextDeckCardAction : public BaseGameAction {
public:
    OpenNextDeckCardAction(uint32_t time, CardPtr card, std::vector<CardPtr> missedCards)
        : BaseGameAction(recordKindOf<OpenNextDeckCardAction>(), time, "OpenNextDeckCardAction"), card_(std::move(card)), missed_(std::move(missedCards)) {}
    const CardPtr& card() const { return card_; }
    const std::vector<CardPtr>& missedCards() const { return missed_; }
    // False for a usual card alone; a null card or a special kind such as a bonus card gives true.
    // The null test comes first, as kind() is called on the card.
    bool resetsUndo() const override { return !card_ || card_->kind() != CardKind::UsualCard; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    CardPtr card_;
    std::vector<CardPtr> missed_;
};

class UndoOpenNextDeckCardAction : public BaseGameAction {
public:
    // The price is what the record reports, kept as a plain number, so 0 and no price look the
    // same here.
    UndoOpenNextDeckCardAction(uint32_t time, CardPtr card, uint32_t price)
        : BaseGameAction(recordKindOf<UndoOpenNextDeckCardAction>(), time, "UndoOpenNextDeckCardAction"), card_(std::move(card)), price_(price) {}
    const CardPtr& card() const { return card_; }
    uint32_t price() const { return price_; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    CardPtr card_;
    uint32_t price_;
};

class UndoUseCardAction : public BaseGameAction {
public:
    UndoUseCardAction(uint32_t time, CardPtr card, std::vector<uint32_t> lockedCards, CardPtr openedDeckCard, uint32_t price)
        : BaseGameAction(recordKindOf<UndoUseCardAction>(), time, "UndoUseCardAction"), card_(std::move(card)), locked_(std::move(lockedCards)),
          opened_(std::move(openedDeckCard)), price_(price) {}
    const CardPtr& card() const { return card_; }
    // The locked cards and the price are written as "locked_cards" and "price"; the price has no
    // getter.
    const std::vector<uint32_t>& lockedCards() const { return locked_; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    CardPtr card_;
    std::vector<uint32_t> locked_;
    CardPtr opened_;
    uint32_t price_;
};

class RemoveDeckCardAction : public BaseGameAction {
public:
    explicit RemoveDeckCardAction(uint32_t time) : BaseGameAction(recordKindOf<RemoveDeckCardAction>(), time, "RemoveDeckCardAction") {}
    // With no writeFields() override, this record is written as time and name only.
    bool resetsUndo() const override { return true; }
};

class AddCardsAction : public BaseGameAction {
public:
    // Leaving the price out is not the same as a price of 0: both write "price": 0, but only the
    // second makes has_value() true.
    AddCardsAction(uint32_t time, uint32_t count, std::optional<Price> price = std::nullopt)
        : BaseGameAction(recordKindOf<AddCardsAction>(), time, "AddCardsAction"), count_(count), price_(price) {}
    uint32_t count() const { return count_; }
    // True exactly when built with a price (bought cards; the flower's have none).
    bool isFlowerCard() const { return price_.has_value(); }
    bool resetsUndo() const override { return true; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    uint32_t count_;
    std::optional<Price> price_;
};

class UseHurricaneCardAction : public BaseGameAction {
public:
    UseHurricaneCardAction(uint32_t time, CardPtr card) : BaseGameAction(recordKindOf<UseHurricaneCardAction>(), time, "UseHurricaneCardAction"), card_(std::move(card)) {}
    // Sub-records are held by shared pointer and written with their own time and name, so they can
    // be whole records such as card uses.
    void addSubAction(ActionPtr action) { sub_.push_back(std::move(action)); }
    // Appends at the end and keeps the order. The pointers are copied, so both lists share the
    // same records.
    void addSubActions(const ActionList& actions) { sub_.insert(sub_.end(), actions.begin(), actions.end()); }
    const CardPtr& bonusCard() const { return card_; }
    const ActionList& subCardActions() const { return sub_; }
    bool resetsUndo() const override { return true; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    CardPtr card_;
    ActionList sub_;
};

class OpenWildCardAction : public BaseGameAction {
public:
    using ReadyHandler = std::function<void(const std::any&, const std::any&)>;
    OpenWildCardAction(uint32_t time, uint32_t price) : BaseGameAction(recordKindOf<OpenWildCardAction>(), time, "OpenWildCardAction"), price_(price) {}
    uint32_t price() const { return price_; }
    bool resetsUndo() const override { return true; }
    // What the views need to fly the wild card; not written.
    void setSource(std::any source) { source_ = std::move(source); checkReady(); }
    void setTarget(std::any target) { target_ = std::move(target); checkReady(); }
    void setReadyHandler(ReadyHandler handler) { ready_ = std::move(handler); checkReady(); }
    // Handlers run in the order they were added, at the next onComplete() only. One added after
    // that call waits for another.
    void addCompleteHandler(std::function<void()> handler) { complete_.push_back(std::move(handler)); }
    void onComplete();

protected:
    void writeFields(runtime::Json& o) const override { o["price"] = price_; }

private:
    // Does nothing until source, target and handler are all there, then clears the three so that a
    // new round of setters is needed to fire again.
    void checkReady();
    uint32_t price_;
    // Type-erased, so this header needs no view types; the handler must any_cast to the types the
    // setters were given.
    std::any source_, target_;
    ReadyHandler ready_;
    std::vector<std::function<void()>> complete_;
};

class UseBoosterAction : public BaseGameAction {
public:
    UseBoosterAction(uint32_t time, std::string booster, uint32_t price, uint32_t amount)
        : BaseGameAction(recordKindOf<UseBoosterAction>(), time, "UseBoosterAction"), booster_(std::move(booster)), price_(price), amount_(amount) {}
    const std::string& booster() const { return booster_; }
    // Available to readers of the record, but writeFields() stores only the booster and its price.
    uint32_t amount() const { return amount_; }
    bool resetsUndo() const override { return true; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    std::string booster_;
    uint32_t price_, amount_;
};

class ApplyGameBonusAction : public BaseGameAction {
public:
    // Values for from(). Neither that nor autoUse() is written to the JSON.
    static constexpr uint32_t FROM_STREAK_METER = 0;
    static constexpr uint32_t FROM_PLAY_ON = 1;
    ApplyGameBonusAction(uint32_t time, GameBonusPtr bonus, uint32_t from, std::optional<Price> price, bool autoUse)
        : BaseGameAction(recordKindOf<ApplyGameBonusAction>(), time, "ApplyGameBonusAction"), bonus_(std::move(bonus)), from_(from), price_(price), autoUse_(autoUse) {}
    const GameBonusPtr& bonus() const { return bonus_; }
    // Like the three type tests below, it accepts a record without a bonus: the card is then null
    // and the tests are false.
    CardPtr card() const { return bonus_ ? bonus_->card() : nullptr; }
    bool randomized() const { return bonus_ && bonus_->type() == GameBonus::RANDOM_CARD; }
    bool addCards() const { return bonus_ && bonus_->type() == GameBonus::ADD_CARDS; }
    bool wildCard() const { return bonus_ && bonus_->type() == GameBonus::WILD_CARD; }
    // A missing price reads as 0, so this getter cannot tell a free bonus from one priced at 0.
    int64_t price() const { return price_ ? price_->amount : 0; }
    uint32_t from() const { return from_; }
    bool autoUse() const { return autoUse_; }
    bool resetsUndo() const override { return true; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    GameBonusPtr bonus_;
    uint32_t from_;
    std::optional<Price> price_;
    bool autoUse_;
};

class PlayOnAction : public BaseGameAction {
public:
    // The list may be empty, which leaves all four written flags false, but each pointer in it
    // must be non-null because writeFields() reads its type.
    PlayOnAction(uint32_t time, std::vector<GameBonusPtr> bonuses, std::optional<Price> price)
        : BaseGameAction(recordKindOf<PlayOnAction>(), time, "PlayOnAction"), bonuses_(std::move(bonuses)), price_(price) {}
    int64_t price() const { return price_ ? price_->amount : 0; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    std::vector<GameBonusPtr> bonuses_;
    std::optional<Price> price_;
};

class GamePauseAction : public BaseGameAction {
public:
    GamePauseAction(uint32_t time, uint32_t timeLeft)
        : GamePauseAction(recordKindOf<GamePauseAction>(), time, timeLeft, "GamePauseAction") {}

protected:
    // For GameUnPauseAction, which shares the field and the JSON but must carry its own kind and
    // name.
    GamePauseAction(RecordKind kind, uint32_t time, uint32_t timeLeft, const char* name)
        : BaseGameAction(kind, time, name), timeLeft_(timeLeft) {}
    void writeFields(runtime::Json& o) const override { o["timeLeft"] = timeLeft_; }

private:
    uint32_t timeLeft_;
};

class GameUnPauseAction : public GamePauseAction {
public:
    // Inherits from the pause for its data only. record() gives GameUnPauseAction, so a visit does
    // not run its pause overload for it.
    GameUnPauseAction(uint32_t time, uint32_t timeLeft) : GamePauseAction(recordKindOf<GameUnPauseAction>(), time, timeLeft, "GameUnPauseAction") {}
};

// The values of a round's end, taken when the record is made.
struct GameEndValues {
    bool win = false;
    uint32_t timeLeft = 0;
    uint32_t completionScore = 0;
    uint32_t streakScore = 0;
    uint32_t wildCards = 0;
    uint32_t bonusCoins = 0;
    int32_t goodGameBonus = 0;
    // Reached through GameEndAction::surpluses() and not written to the JSON.
    std::vector<uint32_t> surpluses;
};

class GameEndAction : public BaseGameAction {
public:
    // A null bomb card means no bomb ended the round; any other is written as "loose_on_bomb":
    // true.
    GameEndAction(uint32_t time, GameEndValues values, CardPtr bombCard)
        : BaseGameAction(recordKindOf<GameEndAction>(), time, "GameEndAction"), values_(std::move(values)), bomb_(std::move(bombCard)) {}
    const CardPtr& bombCard() const { return bomb_; }
    const std::vector<uint32_t>& surpluses() const { return values_.surpluses; }
    // Counts only for a win: a stored 50 reads as 50 when win is true and as 0 when it is false.
    int32_t goodGameBonus() const { return values_.win ? values_.goodGameBonus : 0; }
    bool win() const { return values_.win; }

protected:
    void writeFields(runtime::Json& o) const override;

private:
    GameEndValues values_;
    CardPtr bomb_;
};

}  // namespace game
