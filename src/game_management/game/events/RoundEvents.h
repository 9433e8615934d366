/*
 * Defines the messages that travel on the round's bus and the forms the views dispatch before
 * them. Listeners are looked up by the event's type string, so the constants bind sender and
 * receiver, while the class tells which extra fields can be read. Some classes take a plain string
 * and hold their data in members; others take an EventKey, which fixes the payload type at compile
 * time. A Starling class is built by a view, and its convert() makes the event for the bus.
 * Objects held by shared pointer are shared between an event and its clones.
 */
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "runtime/Event.h"
#include "runtime/EventKey.h"
#include "runtime/Json.h"

namespace game {

// Declarations are enough for the types that the events hold by shared_ptr: such a pointer can be
// copied, moved and destroyed while its target is incomplete. Code that creates the object or
// reads its members must include the definition.
class BaseGameAction;
class GameEndAction;
class LevelData;
class LevelId;
struct RoundSetup;
struct StreakMeterData;
using ActionPtr = std::shared_ptr<BaseGameAction>;

// Payloads of the round's bus that hold places and objects of the screen. They
// are defined with the views that send and show them (this floor sees no
// display); they are only declared here, so that the keys below name them.
// Whoever builds or reads such an event includes the definition.
struct TitleTextData;              // game_view/field/FieldEventData.h
struct BonusLearningTextData;      // game_view/field/FieldEventData.h
struct GameBonusAnimationData;     // game_view/field/FieldEventData.h
struct ShowHintsData;              // game_view/field/GameHintsManager.h
struct TargetLearningPayload;      // game_view/overlay/OverlayPayloads.h
struct StreakLearningPayload;      // game_view/overlay/OverlayPayloads.h
struct StreakCardAnimationPayload; // game_view/overlay/OverlayPayloads.h
struct StreakBonusPayload;         // game_view/overlay/OverlayPayloads.h
struct EndGameCoinsPayload;        // game_view/overlay/OverlayPayloads.h
struct WonAdsClickPayload;         // game_view/overlay/OverlayPayloads.h
struct PlayOnBonuses;              // dialogs/no_turns/PlayOnBonuses.h
class ViewComponentData;           // game_view/field/ViewComponentData.h
// The bonus cards bought with the play-on offer; none when the offer brought
// only cards. A pointer, so that the round's commands below the views pass it on.
using PlayOnBonusesPtr = std::shared_ptr<const PlayOnBonuses>;

// Copies keep class, type and payload: every event below clones as itself.
#define VELKARO_EVENT_CLONE(Class) \
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<Class>(*this); }

// The constructors of an event whose names are keys: built from a key with the
// payload its key declares, or from a key without payload. A payload of
// another type does not compile; a key with a payload builds nothing without it.
#define VELKARO_KEYED_EVENT(Class, BUBBLES)                                                                          \
    template <typename Payload, typename = std::enable_if_t<!std::is_void_v<Payload>>>                               \
    Class(const runtime::EventKey<Payload>& key, std::type_identity_t<Payload> payload, bool bubbles = BUBBLES)      \
        : runtime::Event(key, std::move(payload), bubbles) {}                                                        \
    explicit Class(const runtime::EventKey<void>& key, bool bubbles = BUBBLES) : runtime::Event(key, bubbles) {}    \
    template <typename Payload, typename = std::enable_if_t<!std::is_void_v<Payload>>>                               \
    explicit Class(const runtime::EventKey<Payload>&) = delete;

// The inherited constructors accept any string, so the compiler does not check that a type is one
// of these names. An event with a misspelt type finds no listener, and BaseActor::dispatch then
// drops it silently.
class GameModelEvent : public runtime::Event {
public:
    static constexpr const char* LEVEL_PREPARED = "GameModelEventLEVEL_PREPARED";
    // LearningGameEvents has lock names too, but their text differs: GameModelEventLOCK_DECK here,
    // LearningGameEvents_LOCK_DECK there. A listener for one does not hear the other.
    static constexpr const char* LOCK_DECK = "GameModelEventLOCK_DECK";
    static constexpr const char* UNLOCK_DECK = "GameModelEventUNLOCK_DECK";
    static constexpr const char* LOCK_FIELD = "GameModelEventLOCK_FIELD";
    static constexpr const char* UNLOCK_FIELD = "GameModelEventUNLOCK_FIELD";
    static constexpr const char* GAME_STARTED = "GameModelEventGAME_STARTED";
    static constexpr const char* GAME_WON = "GameModelEventGAME_WON";
    static constexpr const char* GAME_LOOSE = "GameModelEventGAME_LOOSE";
    static constexpr const char* FINISH_GAME = "GameModelEventFINISH_GAME";
    static constexpr const char* GAME_END = "GameModelEventGAME_END";
    static constexpr const char* GAME_INVALID = "GameModelEventGAME_INVALID";
    static constexpr const char* NO_TURNS = "GameModelEventNO_TURNS";
    static constexpr const char* STAR_METER_UPDATE = "GameModelEventSTAR_METER_UPDATE";
    using runtime::Event::Event;
    // Returns the event itself, so that it can be built, filled and dispatched in one expression.
    // The result is an lvalue, which a bus's dispatch(Event&) accepts even when the event is a
    // temporary. Do not keep the reference past that expression in such a case.
    GameModelEvent& setGameEndAction(std::shared_ptr<GameEndAction> action) {
        gameEndAction = std::move(action);
        return *this;
    }
    // Null until setGameEndAction is called, so a listener must check it before use. A clone
    // points at the same action, not at a copy of it.
    std::shared_ptr<GameEndAction> gameEndAction;
    VELKARO_EVENT_CLONE(GameModelEvent)
};

// Carries a list of actions in the order the sender gave them. The list is a member and not the
// base event's payload, so a listener has to cast to this class to read it.
class GameModelActionEvent : public runtime::Event {
public:
    // The text begins with CardModelEvent_, not with the class name. Use the constant and do not
    // build the string from the name of the class.
    static constexpr const char* ACTIONS_PERFORMED = "CardModelEvent_ACTIONS_PERFORMED";
    // In the initializer, the name outside the parentheses is the member and the one inside is the
    // parameter. Both arguments are taken by value and moved on, so a caller that passes a
    // temporary list pays for no copy of it.
    GameModelActionEvent(std::string type, std::vector<ActionPtr> actions)
        : runtime::Event(std::move(type)), actions(std::move(actions)) {}
    // Cloning copies the vector but not the actions: adding to one event's list leaves the other
    // alone, while a change inside an action is seen through both.
    std::vector<ActionPtr> actions;
    VELKARO_EVENT_CLONE(GameModelActionEvent)
};

// Two types share one field, and the type says which way the coins went. A listener that handles
// both must look at the type, since the class neither checks nor changes the sign of the amount.
class GameCoinsUpdateEvent : public runtime::Event {
public:
    static constexpr const char* COINS_RECEIVED = "GameCoinsUpdate_COINS_RECEIVED";
    static constexpr const char* COINS_REMOVED_BY_UNDO = "GameCoinsUpdate_COINS_REMOVED_BY_UNDO";
    GameCoinsUpdateEvent(std::string type, int32_t amount) : runtime::Event(std::move(type)), amount(amount) {}
    int32_t amount;
    VELKARO_EVENT_CLONE(GameCoinsUpdateEvent)
};

// Holds the meter's data as a pointer to const, so listeners can read the shared object but not
// change it through the event. With only a type and data given, the bonus is 0 and the card
// position is null.
class StreakMeterEvent : public runtime::Event {
public:
    // The text says StreakMeterUpdateEvent, unlike the class name, so compare with the constant.
    static constexpr const char* UPDATE = "StreakMeterUpdateEvent_UPDATE";
    StreakMeterEvent(std::string type, std::shared_ptr<const StreakMeterData> data, uint32_t streakBonus = 0,
                     std::shared_ptr<const ViewComponentData> cardPosition = nullptr)
        : runtime::Event(std::move(type)), data(std::move(data)), streakBonus(streakBonus), cardPosition(std::move(cardPosition)) {}
    std::shared_ptr<const StreakMeterData> data;
    uint32_t streakBonus;
    std::shared_ptr<const ViewComponentData> cardPosition;  // where the card stood on screen, when the view knows
    VELKARO_EVENT_CLONE(StreakMeterEvent)
};

// Adds no fields, so the type is the whole difference between a price change and a state change.
// The inherited constructors still allow the base event's own arguments.
class UndoManagerEvent : public runtime::Event {
public:
    static constexpr const char* PRICE_CHANGED = "UndoManagerEvent_PRICE_CHANGED";
    static constexpr const char* STATE_CHANGED = "UndoManagerEvent_STATE_CHANGED";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(UndoManagerEvent)
};

// The purchase names tell a start from its two outcomes, and the update names stand for separate
// changes of amount and price. No field is added here, so listeners tell them apart by type alone.
class WildCardManagerEvent : public runtime::Event {
public:
    static constexpr const char* START_PURCHASE = "WildCardManagerEvent_START_PURCHASE";
    static constexpr const char* PURCHASE_SUCCESS = "WildCardManagerEvent_PURCHASE_SUCCESS";
    static constexpr const char* PURCHASE_FAILED = "WildCardManagerEvent_PURCHASE_FAILED";
    static constexpr const char* AMOUNT_UPDATE = "WildCardManagerEvent_AMOUNT_UPDATE";
    static constexpr const char* PRICE_UPDATE = "WildCardManagerEvent_PRICE_UPDATE";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(WildCardManagerEvent)
};

// Passes the prepared round by shared pointer to const. Copies of the event stay cheap however
// large the level is, and the setup lives at least as long as any event that refers to it.
class LevelReceivedEvent : public runtime::Event {
public:
    static constexpr const char* LEVEL_RECEIVED = "LevelReceivedEventLEVEL_RECEIVED";
    LevelReceivedEvent(std::string type, std::shared_ptr<const RoundSetup> setup)
        : runtime::Event(std::move(type)), setup(std::move(setup)) {}
    // The level as parsed, its id and what the round adds to its deck.
    std::shared_ptr<const RoundSetup> setup;
    VELKARO_EVENT_CLONE(LevelReceivedEvent)
};

// Some names recur in other classes with different text: START_ANIMATION is
// ExternalEventSTART_ANIMATION here and GameViewEvent_START_ANIMATION among the view's events.
// Register listeners with the constant of the class that is sent.
class ExternalEvent : public runtime::Event {
public:
    static constexpr const char* INIT_BACKGROUND = "ExternalEventINIT_BACKGROUND";
    static constexpr const char* START_ANIMATION = "ExternalEventSTART_ANIMATION";
    static constexpr const char* START_GAME = "ExternalEventSTART_GAME";
    static constexpr const char* PAUSE_GAME = "ExternalEventPAUSE_GAME";
    static constexpr const char* UNPAUSE_GAME = "ExternalEventUNPAUSE_GAME";
    static constexpr const char* DESTROY = "ExternalEventDESTROY";
    static constexpr const char* FREE_UNDO = "ExternalEventFREE_UNDO";
    static constexpr const char* FREE_ADD_CARDS = "ExternalEventFREE_ADD_CARDS";
    static constexpr const char* HIDE_BOOSTERS = "ExternalEventHIDE_BOOSTERS";
    static constexpr const char* HIDE_STREAK_METER = "ExternalEventHIDE_STREAK_METER";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(ExternalEvent)
};

// The tutorial scripts' requests on the round's bus: the field's shorter hint
// delay, the deck and field locks and the level clock's pause. The tutorial
// sends them; the field's mediator and the round's commands listen.
class LearningGameEvents : public runtime::Event {
public:
    static constexpr const char* LEARNING_START = "LearningGameEvents_LEARNING_START";
    static constexpr const char* LOCK_DECK = "LearningGameEvents_LOCK_DECK";
    static constexpr const char* UNLOCK_DECK = "LearningGameEvents_UNLOCK_DECK";
    static constexpr const char* LOCK_FIELD = "LearningGameEvents_LOCK_FIELD";
    static constexpr const char* UNLOCK_FIELD = "LearningGameEvents_UNLOCK_FIELD";
    static constexpr const char* PAUSE_TIMER = "LearningGameEvents_PAUSE_TIMER";
    static constexpr const char* UNPAUSE_TIMER = "LearningGameEvents_UNPAUSE_TIMER";

    // The two flags are both bool and easy to mix up: a single true after the type sets bubbling,
    // and cancelable needs the third argument.
    explicit LearningGameEvents(std::string type, bool bubbles = false, bool cancelable = false)
        : runtime::Event(std::move(type), bubbles, cancelable) {}
    // Does by hand what the clone macro does for the other classes: the copy is made as
    // LearningGameEvents, so code that casts a cloned event still finds this class.
    std::shared_ptr<runtime::Event> clone() const override {
        return std::make_shared<LearningGameEvents>(*this);
    }
};

// Events whose names are keys: each name travels with the one payload type its
// key declares, read back with `payload(key)`.
class GameHUDEvent : public runtime::Event {
public:
    // A void key takes no payload, and an optional bool after it sets bubbling. A key with a type
    // needs a value of that type before the flag.
    static constexpr runtime::EventKey<void> EXIT_CLICKED{"GameHUDEventEXIT_CLICKED"};
    // The payload is itself a pointer and may be null, but it must still be passed: the key
    // followed by nullptr compiles, while the key alone selects the deleted constructor.
    static constexpr runtime::EventKey<PlayOnBonusesPtr> PLAY_ON_CLICKED{"GameHUDEventPLAY_ON_CLICKED"};
    static constexpr runtime::EventKey<void> SETTINGS_CLICKED{"GameHUDEventSETTINGS_CLICKED"};
    static constexpr runtime::EventKey<runtime::Json> BOOSTER_CLICKED{"GameHUDEventBOOSTER_CLICKED"};
    static constexpr runtime::EventKey<runtime::Json> APPLY_BOOSTERS{"GameHUDEventAPPLY_BOOSTERS"};
    static constexpr runtime::EventKey<void> WILD_CARD_CLICKED{"GameHUDEventWILD_CARD_CLICKED"};
    static constexpr runtime::EventKey<void> UNDO_CLICKED{"GameHUDEventUNDO_CLICKED"};
    static constexpr runtime::EventKey<void> HELP_CLICKED{"GameHUDEventHELP_CLICKED"};
    static constexpr runtime::EventKey<void> SHOW_HELP{"GameHUDEventSHOW_HELP"};
    // Naming an incomplete payload type in a key is fine, but building the event needs the full
    // definition, because the payload is passed by value.
    static constexpr runtime::EventKey<StreakCardAnimationPayload> STREAK_METER_CARD_ANIMATION{"GameHUDEventSTREAK_METER_CARD_ANIMATION"};
    static constexpr runtime::EventKey<void> TAKE_STREAK_METER_BONUS{"GameHUDEventTAKE_STREAK_METER_BONUS"};
    static constexpr runtime::EventKey<StreakBonusPayload> SHOW_STREAK_BONUS{"GameHUDEventSHOW_STREAK_BONUS"};
    static constexpr runtime::EventKey<void> PREPARE_STREAK_LEARNING{"GameHUDEventPREPARE_STREAK_LEARNING"};
    static constexpr runtime::EventKey<runtime::Json> PREPARE_END_GAME_COINS_ANIMATION{"GameHUDEventPREPARE_END_GAME_COINS_ANIMATION"};
    // Events of this class do not bubble unless asked to. The flag comes second for a void key and
    // third for a key with a payload.
    VELKARO_KEYED_EVENT(GameHUDEvent, false)
    VELKARO_EVENT_CLONE(GameHUDEvent)

private:
    // The bus form of a view's event, whose payload was checked against its key when it was built.
    friend class StarlingGameHUDEvent;
    // Copies the type, the cancelable flag and the untyped payload, and leaves bubbling to the
    // caller. It stays private because it takes the payload without a key, so the compiler could
    // not check the type here; only the friend may use it.
    GameHUDEvent(const runtime::Event& checked, bool bubbles)
        : runtime::Event(checked.type(), bubbles, checked.cancelable(), checked.data()) {}
};

// Almost all of these are bare signals. CARD_ACTION_SHOWN is the one that carries a payload, a
// Json value, and so cannot be built from its key alone.
class GameViewEvent : public runtime::Event {
public:
    static constexpr runtime::EventKey<void> FIELD_PREPARED{"GameViewEvent_FIELD_PREPARED"};
    static constexpr runtime::EventKey<void> START_ANIMATION{"GameViewEvent_START_ANIMATION"};
    static constexpr runtime::EventKey<void> DECK_ANIMATION_ADD_CLOSED{"GameViewEvent_DECK_ANIMATION_ADD_CLOSED"};
    static constexpr runtime::EventKey<void> DECK_ANIMATION_ADD_CLOSED_COMPLETE{"GameViewEvent_DECK_ANIMATION_ADD_CLOSED_COMPLETE"};
    static constexpr runtime::EventKey<void> DECK_ANIMATION_ADD_OPENED{"GameViewEvent_DECK_ANIMATION_ADD_OPENED"};
    static constexpr runtime::EventKey<void> START_ANIMATION_FINISHED{"GameViewEvent_START_ANIMATION_FINISHED"};
    static constexpr runtime::EventKey<void> DECK_CLICKED{"GameViewEvent_DECK_CLICKED"};
    static constexpr runtime::EventKey<void> LOCKED_DECK_CLICKED{"GameViewEvent_LOCKED_DECK_CLICKED"};
    static constexpr runtime::EventKey<void> SHOW_HINTS{"GameViewEvent_SHOW_HINTS"};
    static constexpr runtime::EventKey<void> SHOW_STREAK_MULTIPLIER{"GameViewEvent_SHOW_STREAK_MULTIPLIER"};
    static constexpr runtime::EventKey<void> SHOW_ADD_TIME{"GameViewEvent_SHOW_ADD_TIME"};
    static constexpr runtime::EventKey<void> SHAKE_BACKGROUND{"GameViewEvent_SHAKE_BACKGROUND"};
    static constexpr runtime::EventKey<void> GAME_COMPLETE{"GameViewEvent_GAME_COMPLETE"};
    static constexpr runtime::EventKey<void> END_ANIMATION_FINISHED{"GameViewEvent_END_ANIMATION_FINISHED"};
    static constexpr runtime::EventKey<void> LUCKY_CARD_GAINED{"GameViewEvent_LUCKY_CARD_GAINED"};
    static constexpr runtime::EventKey<void> SURPLUS_ANIMATION_SHOWN{"GameViewEvent_SURPLUS_ANIMATION_SHOWN"};
    static constexpr runtime::EventKey<void> GOOD_GAME_BONUS_SHOWN{"GameViewEvent_GOOD_GAME_BONUS_SHOWN"};
    static constexpr runtime::EventKey<runtime::Json> CARD_ACTION_SHOWN{"GameViewEvent_CARD_ACTION_SHOWN"};
    static constexpr runtime::EventKey<void> KEY_HURRICANE_STEP{"GameViewEvent_KEY_HURRICANE_STEP"};
    static constexpr runtime::EventKey<void> THUNDER_ANIMATION{"GameViewEvent_THUNDER_ANIMATION"};
    static constexpr runtime::EventKey<void> REMOVE_BONUS_CARD{"GameViewEvent_REMOVE_BONUS_CARD"};
    static constexpr runtime::EventKey<void> FIREWORK{"GameViewEvent_FIREWORK"};
    static constexpr runtime::EventKey<void> DECK_OPENED_CARD_CLICKED{"GameViewEvent_DECK_OPENED_CARD_CLICKED"};
    static constexpr runtime::EventKey<void> MISSED_CARDS{"GameViewEvent_MISSED_CARDS"};
    // The undo names have no class prefix. Types on the bus are compared as text, so another event
    // with the type lock_undo would reach the same listeners.
    static constexpr runtime::EventKey<void> LOCK_UNDO{"lock_undo"};
    static constexpr runtime::EventKey<void> UNLOCK_UNDO{"unlock_undo"};
    VELKARO_KEYED_EVENT(GameViewEvent, false)
    VELKARO_EVENT_CLONE(GameViewEvent)

private:
    friend class StarlingGameViewEvent;
    // Reached through StarlingGameViewEvent::convert, which passes the source's bubbling flag on
    // unchanged.
    GameViewEvent(const runtime::Event& checked, bool bubbles)
        : runtime::Event(checked.type(), bubbles, checked.cancelable(), checked.data()) {}
};

// Mixes bare signals with keys that hold full payloads. The payload structures belong to the views
// and are only declared above, so a sender of SHOW_TITLE_TEXT, for example, must include the
// definition of TitleTextData.
class GameOverlayEvent : public runtime::Event {
public:
    static constexpr runtime::EventKey<TitleTextData> SHOW_TITLE_TEXT{"GameOverlayEvent_SHOW_TITLE_TEXT"};
    static constexpr runtime::EventKey<runtime::Json> SHOW_LEARNING_TEXT{"GameOverlayEvent_SHOW_LEARNING_TEXT"};
    static constexpr runtime::EventKey<void> HIDE_LEARNING_TEXT{"GameOverlayEvent_HIDE_LEARNING_TEXT"};
    static constexpr runtime::EventKey<runtime::Json> SHOW_LEARNING_CHAMELEON{"GameOverlayEvent_SHOW_LEARNING_CHAMELEON"};
    static constexpr runtime::EventKey<void> HIDE_LEARNING_CHAMELEON{"GameOverlayEvent_HIDE_LEARNING_CHAMELEON"};
    static constexpr runtime::EventKey<void> LEARNING_TEXT_HIDDEN{"GameOverlayEvent_LEARNING_TEXT_HIDDEN"};
    // Not the same message as GameViewEvent::SHOW_HINTS, which has no payload and a different
    // text. This one must come with a ShowHintsData.
    static constexpr runtime::EventKey<ShowHintsData> SHOW_HINTS{"GameOverlayEvent_SHOW_HINTS"};
    static constexpr runtime::EventKey<void> HIDE_HINTS{"GameOverlayEvent_HIDE_HINTS"};
    static constexpr runtime::EventKey<void> RESTRICT_HINTS{"GameOverlayEvent_RESTRICT_HINTS"};
    static constexpr runtime::EventKey<void> ALLOW_HINTS{"GameOverlayEvent_ALLOW_HINTS"};
    static constexpr runtime::EventKey<runtime::Json> SHOW_SPECIAL_CARD_LEARNING{"GameOverlayEvent_SHOW_SPECIAL_CARD_LEARNING"};
    static constexpr runtime::EventKey<TargetLearningPayload> SHOW_WILD_CARD_LEARNING{"GameOverlayEvent_SHOW_WILD_CARD_LEARNING"};
    static constexpr runtime::EventKey<TargetLearningPayload> SHOW_UNDO_LEARNING{"GameOverlayEvent_SHOW_UNDO_LEARNING"};
    static constexpr runtime::EventKey<StreakLearningPayload> SHOW_STREAK_LEARNING{"GameOverlayEvent_SHOW_STREAK_LEARNING"};
    static constexpr runtime::EventKey<void> HIDE_STREAK_LEARNING{"GameOverlayEvent_HIDE_STREAK_LEARNING"};
    static constexpr runtime::EventKey<void> SPECIAL_CARD_LEARNING_HIDDEN{"GameOverlayEvent_SPECIAL_CARD_LEARNING_HIDDEN"};
    static constexpr runtime::EventKey<void> SHOW_END_GAME_WIN_GIRL{"GameOverlayEvent_SHOW_END_GAME_WIN_GIRL"};
    static constexpr runtime::EventKey<void> PREPARE_END_GAME_COINS{"GameOverlayEvent_PREPARE_END_GAME_COINS"};
    static constexpr runtime::EventKey<EndGameCoinsPayload> SHOW_END_GAME_COINS{"GameOverlayEvent_SHOW_END_GAME_COINS"};
    static constexpr runtime::EventKey<BonusLearningTextData> SHOW_BONUS_LEARNING_TEXT{"GameOverlayEvent_SHOW_BONUS_LEARNING_TEXT"};
    // The bool after this key is the payload, not the bubbling flag: with true the event carries
    // true and does not bubble. After a void key such as HIDE_HINTS, the same argument would
    // switch bubbling on.
    static constexpr runtime::EventKey<bool> CHANGE_HINTS_VISIBILITY{"GameOverlayEvent_CHANGE_HINTS_VISIBILITY"};
    static constexpr runtime::EventKey<GameBonusAnimationData> PLAY_GAME_BONUS_ANIMATION{"GameOverlayEvent_PLAY_GAME_BONUS_ANIMATION"};
    // A null pointer is a possible payload here, so a receiver must check it before reading the
    // bonuses.
    static constexpr runtime::EventKey<PlayOnBonusesPtr> SHOW_PLAY_ON_BONUS{"GameOverlayEvent_SHOW_PLAY_ON_BONUS"};
    static constexpr runtime::EventKey<WonAdsClickPayload> WON_ADS_CLICK{"GameOverlayEvent_WON_ADS_CLICK"};
    VELKARO_KEYED_EVENT(GameOverlayEvent, false)
    VELKARO_EVENT_CLONE(GameOverlayEvent)

private:
    friend class StarlingGameOverlayEvent;
    // The flag is a parameter although the only caller here, StarlingGameOverlayEvent::convert,
    // gives false; the source event itself usually bubbles.
    GameOverlayEvent(const runtime::Event& checked, bool bubbles)
        : runtime::Event(checked.type(), bubbles, checked.cancelable(), checked.data()) {}
};

// Uses plain strings instead of keys, so a payload given through the inherited constructors is not
// checked against the type.
class GameBackgroundViewEvent : public runtime::Event {
public:
    static constexpr const char* COULD_INIT_BACKGROUND = "GameBackgroundViewEvent_COULD_INIT_BACKGROUND";
    static constexpr const char* COULD_START_ANIMATION = "GameBackgroundViewEvent_COULD_START_ANIMATION";
    static constexpr const char* SKIP_START_ANIMATION = "GameBackgroundViewEvent_SKIP_START_ANIMATION";
    static constexpr const char* SHAKE_ANIMATION = "GameBackgroundViewEvent_SHAKE_ANIMATION";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(GameBackgroundViewEvent)
};

// The id is a member, so a listener reads it by casting to this class. When it is left out it is
// 0, which cannot be told from an explicit 0.
class CardClickedEvent : public runtime::Event {
public:
    static constexpr const char* CARD_CLICKED = "CardClickedEventCARD_CLICKED";
    CardClickedEvent(std::string type, int32_t cardId = 0, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    // Signed, while card code such as TimerCard::removeLockBy takes an unsigned id; passing one to
    // the other is an implicit conversion.
    int32_t cardId;
    VELKARO_EVENT_CLONE(CardClickedEvent)
};

// Has the same shape as CardClickedEvent but is a separate class, so a cast to one fails on an
// object of the other.
class CardsViewEvent : public runtime::Event {
public:
    static constexpr const char* CARD_OPENED = "CardsViewEventCARD_OPENED";
    CardsViewEvent(std::string type, int32_t cardId = 0, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    int32_t cardId;
    VELKARO_EVENT_CLONE(CardsViewEvent)
};

// Events the views dispatch on the display list, built from the keys of their
// bus forms; their mediators convert them into the round's events, payload and
// all, before they reach the bus.
class StarlingGameViewEvent : public runtime::Event {
public:
    // The constructors accept any EventKey and do not check which class declares it. Pass a key of
    // GameViewEvent, since convert() keeps the type text and its listeners expect those names.
    VELKARO_KEYED_EVENT(StarlingGameViewEvent, false)
    GameViewEvent convert() const { return GameViewEvent(*this, bubbles()); }
    VELKARO_EVENT_CLONE(StarlingGameViewEvent)
};

// Declares no names of its own: views use the keys of GameHUDEvent. convert() hands over type,
// payload and flags, so a listener on the bus can read the payload with the same key the view
// used.
class StarlingGameHUDEvent : public runtime::Event {
public:
    VELKARO_KEYED_EVENT(StarlingGameHUDEvent, false)
    GameHUDEvent convert() const { return GameHUDEvent(*this, bubbles()); }
    VELKARO_EVENT_CLONE(StarlingGameHUDEvent)
};

// Bubbles by default: the field's requests to the overlay rise to the field's mediator.
class StarlingGameOverlayEvent : public runtime::Event {
public:
    // The true is only a default. HIDE_HINTS alone makes an event that bubbles, and HIDE_HINTS
    // with false one that does not; a key with a payload takes the flag as its third argument.
    VELKARO_KEYED_EVENT(StarlingGameOverlayEvent, true)
    // The bus form does not bubble.
    GameOverlayEvent convert() const { return GameOverlayEvent(*this, false); }
    // A clone keeps this class and its bubbling flag, so it can still be converted later.
    VELKARO_EVENT_CLONE(StarlingGameOverlayEvent)
};

// Unlike the keyed forms, this one carries its id in a member, which the conversion has to pass on
// by name. A field added here must be added to convert() too, or it is lost on the way to the bus.
class StarlingCardClickedEvent : public runtime::Event {
public:
    StarlingCardClickedEvent(std::string type, int32_t cardId, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    // The type text goes through unchanged, so a view should build the event with
    // CardClickedEvent::CARD_CLICKED for listeners of that name to hear it.
    CardClickedEvent convert() const { return CardClickedEvent(type(), cardId, bubbles()); }
    int32_t cardId;
    VELKARO_EVENT_CLONE(StarlingCardClickedEvent)
};

class StarlingCardsViewEvent : public runtime::Event {
public:
    StarlingCardsViewEvent(std::string type, int32_t cardId, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    CardClickedEvent convert() const { return CardClickedEvent(type(), cardId, bubbles()); }
    int32_t cardId;
    VELKARO_EVENT_CLONE(StarlingCardsViewEvent)
};

class StarlingGameBackgroundViewEvent : public runtime::Event {
public:
    // Conversion does not rename the type, so on the bus these events keep the Starling prefix.
    // Listeners there must use these constants, which GameBackgroundViewEvent does not repeat.
    static constexpr const char* START_ANIMATION_FINISHED = "StarlingGameBackgroundViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* BACKGROUND_INITED = "StarlingGameBackgroundViewEvent_BACKGROUND_INITED";
    using runtime::Event::Event;
    // Only the type and the bubbling flag are passed on; the result is a new event, independent of
    // the one from the view.
    GameBackgroundViewEvent convert() const { return GameBackgroundViewEvent(type(), bubbles()); }
    VELKARO_EVENT_CLONE(StarlingGameBackgroundViewEvent)
};

#undef VELKARO_KEYED_EVENT
#undef VELKARO_EVENT_CLONE

}  // namespace game
