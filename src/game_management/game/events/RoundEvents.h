#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Event.h"

namespace game {

class BaseGameAction;
class GameEndAction;
class LevelData;
class LevelId;
struct RoundSetup;
struct StreakMeterData;
using ActionPtr = std::shared_ptr<BaseGameAction>;

// Copies keep class, type and payload: every event below clones as itself.
#define VELKARO_EVENT_CLONE(Class) \
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<Class>(*this); }

class GameModelEvent : public runtime::Event {
public:
    static constexpr const char* LEVEL_PREPARED = "GameModelEventLEVEL_PREPARED";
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
    GameModelEvent& setGameEndAction(std::shared_ptr<GameEndAction> action) {
        gameEndAction = std::move(action);
        return *this;
    }
    std::shared_ptr<GameEndAction> gameEndAction;
    VELKARO_EVENT_CLONE(GameModelEvent)
};

class GameModelActionEvent : public runtime::Event {
public:
    static constexpr const char* ACTIONS_PERFORMED = "CardModelEvent_ACTIONS_PERFORMED";
    GameModelActionEvent(std::string type, std::vector<ActionPtr> actions)
        : runtime::Event(std::move(type)), actions(std::move(actions)) {}
    std::vector<ActionPtr> actions;
    VELKARO_EVENT_CLONE(GameModelActionEvent)
};

class GameCoinsUpdateEvent : public runtime::Event {
public:
    static constexpr const char* COINS_RECEIVED = "GameCoinsUpdate_COINS_RECEIVED";
    static constexpr const char* COINS_REMOVED_BY_UNDO = "GameCoinsUpdate_COINS_REMOVED_BY_UNDO";
    GameCoinsUpdateEvent(std::string type, int32_t amount) : runtime::Event(std::move(type)), amount(amount) {}
    int32_t amount;
    VELKARO_EVENT_CLONE(GameCoinsUpdateEvent)
};

class StreakMeterEvent : public runtime::Event {
public:
    static constexpr const char* UPDATE = "StreakMeterUpdateEvent_UPDATE";
    StreakMeterEvent(std::string type, std::shared_ptr<const StreakMeterData> data, uint32_t streakBonus = 0,
                     std::any cardPosition = {})
        : runtime::Event(std::move(type)), data(std::move(data)), streakBonus(streakBonus), cardPosition(std::move(cardPosition)) {}
    std::shared_ptr<const StreakMeterData> data;
    uint32_t streakBonus;
    std::any cardPosition;  // where the card stood on screen, when the view knows
    VELKARO_EVENT_CLONE(StreakMeterEvent)
};

class UndoManagerEvent : public runtime::Event {
public:
    static constexpr const char* PRICE_CHANGED = "UndoManagerEvent_PRICE_CHANGED";
    static constexpr const char* STATE_CHANGED = "UndoManagerEvent_STATE_CHANGED";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(UndoManagerEvent)
};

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

class LevelReceivedEvent : public runtime::Event {
public:
    static constexpr const char* LEVEL_RECEIVED = "LevelReceivedEventLEVEL_RECEIVED";
    LevelReceivedEvent(std::string type, std::shared_ptr<const RoundSetup> setup)
        : runtime::Event(std::move(type)), setup(std::move(setup)) {}
    // The level as parsed, its id and what the round adds to its deck.
    std::shared_ptr<const RoundSetup> setup;
    VELKARO_EVENT_CLONE(LevelReceivedEvent)
};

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

// Events whose payload is any object, readable and writable through `data()`.
class GameHUDEvent : public runtime::Event {
public:
    static constexpr const char* EXIT_CLICKED = "GameHUDEventEXIT_CLICKED";
    static constexpr const char* PLAY_ON_CLICKED = "GameHUDEventPLAY_ON_CLICKED";
    static constexpr const char* SETTINGS_CLICKED = "GameHUDEventSETTINGS_CLICKED";
    static constexpr const char* BOOSTER_CLICKED = "GameHUDEventBOOSTER_CLICKED";
    static constexpr const char* APPLY_BOOSTERS = "GameHUDEventAPPLY_BOOSTERS";
    static constexpr const char* WILD_CARD_CLICKED = "GameHUDEventWILD_CARD_CLICKED";
    static constexpr const char* UNDO_CLICKED = "GameHUDEventUNDO_CLICKED";
    static constexpr const char* HELP_CLICKED = "GameHUDEventHELP_CLICKED";
    static constexpr const char* SHOW_HELP = "GameHUDEventSHOW_HELP";
    static constexpr const char* STREAK_METER_CARD_ANIMATION = "GameHUDEventSTREAK_METER_CARD_ANIMATION";
    static constexpr const char* TAKE_STREAK_METER_BONUS = "GameHUDEventTAKE_STREAK_METER_BONUS";
    static constexpr const char* SHOW_STREAK_BONUS = "GameHUDEventSHOW_STREAK_BONUS";
    static constexpr const char* PREPARE_STREAK_LEARNING = "GameHUDEventPREPARE_STREAK_LEARNING";
    static constexpr const char* PREPARE_END_GAME_COINS_ANIMATION = "GameHUDEventPREPARE_END_GAME_COINS_ANIMATION";
    GameHUDEvent(std::string type, std::any data = {}) : runtime::Event(std::move(type), false, false, std::move(data)) {}
    VELKARO_EVENT_CLONE(GameHUDEvent)
};

class GameViewEvent : public runtime::Event {
public:
    static constexpr const char* FIELD_PREPARED = "GameViewEvent_FIELD_PREPARED";
    static constexpr const char* START_ANIMATION = "GameViewEvent_START_ANIMATION";
    static constexpr const char* DECK_ANIMATION_ADD_CLOSED = "GameViewEvent_DECK_ANIMATION_ADD_CLOSED";
    static constexpr const char* DECK_ANIMATION_ADD_CLOSED_COMPLETE = "GameViewEvent_DECK_ANIMATION_ADD_CLOSED_COMPLETE";
    static constexpr const char* DECK_ANIMATION_ADD_OPENED = "GameViewEvent_DECK_ANIMATION_ADD_OPENED";
    static constexpr const char* START_ANIMATION_FINISHED = "GameViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* DECK_CLICKED = "GameViewEvent_DECK_CLICKED";
    static constexpr const char* LOCKED_DECK_CLICKED = "GameViewEvent_LOCKED_DECK_CLICKED";
    static constexpr const char* SHOW_HINTS = "GameViewEvent_SHOW_HINTS";
    static constexpr const char* SHOW_STREAK_MULTIPLIER = "GameViewEvent_SHOW_STREAK_MULTIPLIER";
    static constexpr const char* SHOW_ADD_TIME = "GameViewEvent_SHOW_ADD_TIME";
    static constexpr const char* SHAKE_BACKGROUND = "GameViewEvent_SHAKE_BACKGROUND";
    static constexpr const char* GAME_COMPLETE = "GameViewEvent_GAME_COMPLETE";
    static constexpr const char* END_ANIMATION_FINISHED = "GameViewEvent_END_ANIMATION_FINISHED";
    static constexpr const char* LUCKY_CARD_GAINED = "GameViewEvent_LUCKY_CARD_GAINED";
    static constexpr const char* SURPLUS_ANIMATION_SHOWN = "GameViewEvent_SURPLUS_ANIMATION_SHOWN";
    static constexpr const char* GOOD_GAME_BONUS_SHOWN = "GameViewEvent_GOOD_GAME_BONUS_SHOWN";
    static constexpr const char* CARD_ACTION_SHOWN = "GameViewEvent_CARD_ACTION_SHOWN";
    static constexpr const char* KEY_HURRICANE_STEP = "GameViewEvent_KEY_HURRICANE_STEP";
    static constexpr const char* THUNDER_ANIMATION = "GameViewEvent_THUNDER_ANIMATION";
    static constexpr const char* REMOVE_BONUS_CARD = "GameViewEvent_REMOVE_BONUS_CARD";
    static constexpr const char* FIREWORK = "GameViewEvent_FIREWORK";
    static constexpr const char* DECK_OPENED_CARD_CLICKED = "GameViewEvent_DECK_OPENED_CARD_CLICKED";
    static constexpr const char* MISSED_CARDS = "GameViewEvent_MISSED_CARDS";
    static constexpr const char* LOCK_UNDO = "lock_undo";
    static constexpr const char* UNLOCK_UNDO = "unlock_undo";
    GameViewEvent(std::string type, bool bubbles = false, std::any data = {})
        : runtime::Event(std::move(type), bubbles, false, std::move(data)) {}
    VELKARO_EVENT_CLONE(GameViewEvent)
};

class GameOverlayEvent : public runtime::Event {
public:
    static constexpr const char* SHOW_TITLE_TEXT = "GameOverlayEvent_SHOW_TITLE_TEXT";
    static constexpr const char* SHOW_LEARNING_TEXT = "GameOverlayEvent_SHOW_LEARNING_TEXT";
    static constexpr const char* HIDE_LEARNING_TEXT = "GameOverlayEvent_HIDE_LEARNING_TEXT";
    static constexpr const char* SHOW_LEARNING_CHAMELEON = "GameOverlayEvent_SHOW_LEARNING_CHAMELEON";
    static constexpr const char* HIDE_LEARNING_CHAMELEON = "GameOverlayEvent_HIDE_LEARNING_CHAMELEON";
    static constexpr const char* LEARNING_TEXT_HIDDEN = "GameOverlayEvent_LEARNING_TEXT_HIDDEN";
    static constexpr const char* SHOW_HINTS = "GameOverlayEvent_SHOW_HINTS";
    static constexpr const char* HIDE_HINTS = "GameOverlayEvent_HIDE_HINTS";
    static constexpr const char* RESTRICT_HINTS = "GameOverlayEvent_RESTRICT_HINTS";
    static constexpr const char* ALLOW_HINTS = "GameOverlayEvent_ALLOW_HINTS";
    static constexpr const char* SHOW_SPECIAL_CARD_LEARNING = "GameOverlayEvent_SHOW_SPECIAL_CARD_LEARNING";
    static constexpr const char* SHOW_WILD_CARD_LEARNING = "GameOverlayEvent_SHOW_WILD_CARD_LEARNING";
    static constexpr const char* SHOW_UNDO_LEARNING = "GameOverlayEvent_SHOW_UNDO_LEARNING";
    static constexpr const char* SHOW_STREAK_LEARNING = "GameOverlayEvent_SHOW_STREAK_LEARNING";
    static constexpr const char* HIDE_STREAK_LEARNING = "GameOverlayEvent_HIDE_STREAK_LEARNING";
    static constexpr const char* SPECIAL_CARD_LEARNING_HIDDEN = "GameOverlayEvent_SPECIAL_CARD_LEARNING_HIDDEN";
    static constexpr const char* SHOW_END_GAME_WIN_GIRL = "GameOverlayEvent_SHOW_END_GAME_WIN_GIRL";
    static constexpr const char* PREPARE_END_GAME_COINS = "GameOverlayEvent_PREPARE_END_GAME_COINS";
    static constexpr const char* SHOW_END_GAME_COINS = "GameOverlayEvent_SHOW_END_GAME_COINS";
    static constexpr const char* SHOW_BONUS_LEARNING_TEXT = "GameOverlayEvent_SHOW_BONUS_LEARNING_TEXT";
    static constexpr const char* CHANGE_HINTS_VISIBILITY = "GameOverlayEvent_CHANGE_HINTS_VISIBILITY";
    static constexpr const char* PLAY_GAME_BONUS_ANIMATION = "GameOverlayEvent_PLAY_GAME_BONUS_ANIMATION";
    static constexpr const char* SHOW_PLAY_ON_BONUS = "GameOverlayEvent_SHOW_PLAY_ON_BONUS";
    static constexpr const char* WON_ADS_CLICK = "GameOverlayEvent_WON_ADS_CLICK";
    GameOverlayEvent(std::string type, std::any data = {}) : runtime::Event(std::move(type), false, false, std::move(data)) {}
    VELKARO_EVENT_CLONE(GameOverlayEvent)
};

class GameBackgroundViewEvent : public runtime::Event {
public:
    static constexpr const char* COULD_INIT_BACKGROUND = "GameBackgroundViewEvent_COULD_INIT_BACKGROUND";
    static constexpr const char* COULD_START_ANIMATION = "GameBackgroundViewEvent_COULD_START_ANIMATION";
    static constexpr const char* SKIP_START_ANIMATION = "GameBackgroundViewEvent_SKIP_START_ANIMATION";
    static constexpr const char* SHAKE_ANIMATION = "GameBackgroundViewEvent_SHAKE_ANIMATION";
    using runtime::Event::Event;
    VELKARO_EVENT_CLONE(GameBackgroundViewEvent)
};

class CardClickedEvent : public runtime::Event {
public:
    static constexpr const char* CARD_CLICKED = "CardClickedEventCARD_CLICKED";
    CardClickedEvent(std::string type, int32_t cardId = 0, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    int32_t cardId;
    VELKARO_EVENT_CLONE(CardClickedEvent)
};

class CardsViewEvent : public runtime::Event {
public:
    static constexpr const char* CARD_OPENED = "CardsViewEventCARD_OPENED";
    CardsViewEvent(std::string type, int32_t cardId = 0, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
    int32_t cardId;
    VELKARO_EVENT_CLONE(CardsViewEvent)
};

// Events the views dispatch on the display list; their mediators convert them
// into the round's events before they reach the bus.
class StarlingGameViewEvent : public runtime::Event {
public:
    StarlingGameViewEvent(std::string type, bool bubbles = false, std::any data = {})
        : runtime::Event(std::move(type), bubbles, false, std::move(data)) {}
    GameViewEvent convert() const { return GameViewEvent(type(), bubbles(), data()); }
    VELKARO_EVENT_CLONE(StarlingGameViewEvent)
};

class StarlingGameHUDEvent : public runtime::Event {
public:
    StarlingGameHUDEvent(std::string type, std::any data = {}) : runtime::Event(std::move(type), false, false, std::move(data)) {}
    GameHUDEvent convert() const { return GameHUDEvent(type(), data()); }
    VELKARO_EVENT_CLONE(StarlingGameHUDEvent)
};

class StarlingGameOverlayEvent : public runtime::Event {
public:
    StarlingGameOverlayEvent(std::string type, std::any data = {}) : runtime::Event(std::move(type), true, false, std::move(data)) {}
    GameOverlayEvent convert() const { return GameOverlayEvent(type(), data()); }
    VELKARO_EVENT_CLONE(StarlingGameOverlayEvent)
};

class StarlingCardClickedEvent : public runtime::Event {
public:
    StarlingCardClickedEvent(std::string type, int32_t cardId, bool bubbles = false)
        : runtime::Event(std::move(type), bubbles), cardId(cardId) {}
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
    static constexpr const char* START_ANIMATION_FINISHED = "StarlingGameBackgroundViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* BACKGROUND_INITED = "StarlingGameBackgroundViewEvent_BACKGROUND_INITED";
    using runtime::Event::Event;
    GameBackgroundViewEvent convert() const { return GameBackgroundViewEvent(type(), bubbles()); }
    VELKARO_EVENT_CLONE(StarlingGameBackgroundViewEvent)
};

#undef VELKARO_EVENT_CLONE

}  // namespace game
