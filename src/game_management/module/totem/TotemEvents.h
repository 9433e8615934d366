#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/totem/TotemGameData.h"
#include "runtime/Event.h"

// The events of a totem round's bus. Type strings are the class's prefix and
// the event's name; several prefixes have no "_", and the card-report type
// has a blank after "USE": the strings are the protocol between the views,
// mediators and commands, so they stay exactly as they are.
namespace game::totem {

// Copies keep class, type and payload.
#define VELKARO_TOTEM_EVENT_CLONE(Class) \
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<Class>(*this); }

class TotemGameReceivedEvent : public runtime::Event {
public:
    static constexpr const char* GAME_RECEIVED = "TotemGameReceivedEventGAME_RECEIVED";
    TotemGameReceivedEvent(std::string type, std::shared_ptr<TotemGameData> data)
        : runtime::Event(std::move(type)), totemGameData(std::move(data)) {}
    std::shared_ptr<TotemGameData> totemGameData;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameReceivedEvent)
};

class TotemGameModelEvent : public runtime::Event {
public:
    static constexpr const char* GAME_PREPARED = "TotemGameModelEventGAME_PREPARED";
    static constexpr const char* GAME_STARTED = "TotemGameModelEventGAME_STARTED";
    static constexpr const char* GAME_END = "TotemGameModelEventGAME_END";
    static constexpr const char* LOCK_FIELD = "TotemGameModelEventLOCK_FIELD";
    static constexpr const char* UNLOCK_FIELD = "TotemGameModelEventUNLOCK_FIELD";
    using runtime::Event::Event;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameModelEvent)
};

class TotemGameViewEvent : public runtime::Event {
public:
    static constexpr const char* FIELD_PREPARED = "TotemGameViewEvent_FIELD_PREPARED";
    static constexpr const char* START_ANIMATION_FINISHED = "TotemGameViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* END_ANIMATION_FINISHED = "TotemGameViewEvent_END_ANIMATION_FINISHED";
    static constexpr const char* START_ANIMATION = "TotemGameViewEvent_START_ANIMATION";
    static constexpr const char* WHEEL_OF_FORTUNE_ANIMATION_FINISHED =
        "TotemGameViewEvent_WHEEL_OF_FORTUNE_ANIMATION_FINISHED";
    static constexpr const char* LOOSE_ANIMATION_FINISHED = "TotemGameViewEvent_LOOSE_ANIMATION_FINISHED";
    using runtime::Event::Event;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameViewEvent)
};

class TotemGameBackgroundViewEvent : public runtime::Event {
public:
    static constexpr const char* SKIP_START_ANIMATION = "TotemGameBackgroundViewEvent_SKIP_START_ANIMATION";
    static constexpr const char* START_ANIMATION_FINISHED = "TotemGameBackgroundViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* SHAKE_ANIMATION = "TotemGameBackgroundViewEvent_SHAKE_ANIMATION";
    static constexpr const char* COULD_START_ANIMATION = "TotemGameBackgroundViewEvent_COULD_START_ANIMATION";
    using runtime::Event::Event;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameBackgroundViewEvent)
};

// The totem's own names of the service-to-round events. START_ANIMATION goes
// out as a plain `ExternalEvent` object (its command is mapped to that class).
class TotemExternalEvent : public runtime::Event {
public:
    static constexpr const char* START_ANIMATION = "TotemExternalEventSTART_ANIMATION";
    static constexpr const char* START_GAME = "TotemExternalEventSTART_GAME";
    static constexpr const char* PAUSE_GAME = "TotemExternalEventPAUSE_GAME";
    static constexpr const char* UNPAUSE_GAME = "TotemExternalEventUNPAUSE_GAME";
    static constexpr const char* DESTROY = "TotemExternalEventDESTROY";
    using runtime::Event::Event;
    VELKARO_TOTEM_EVENT_CLONE(TotemExternalEvent)
};

class TotemGameCardEvent : public runtime::Event {
public:
    static constexpr const char* CARD_CLICKED = "TotemGameCardEventCARD_CLICKED";
    static constexpr const char* CARD_OPENED = "TotemGameCardEventOPENED";
    TotemGameCardEvent(std::string type, std::optional<CardData> card = std::nullopt, int32_t cardId = 0)
        : runtime::Event(std::move(type)), cardData(std::move(card)), cardId(cardId) {}
    std::optional<CardData> cardData;
    int32_t cardId = 0;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameCardEvent)
};

class TotemGameModelActionEvent : public runtime::Event {
public:
    static constexpr const char* USE_TOTEM_CARD = "TotemCardModelEvent_USE TOTEM_CARD";
    TotemGameModelActionEvent(std::string type, CardData card) : runtime::Event(std::move(type)), cardData(std::move(card)) {}
    CardData cardData;
    VELKARO_TOTEM_EVENT_CLONE(TotemGameModelActionEvent)
};

// A title label of the overlay: its text, its kind ("YELLOW", "BLACK") and
// what runs when it has played.
struct TotemTitleData {
    std::string text;
    std::string typeLabel;
    std::function<void()> callback;
};

// A learning text of the totem tutorial.
struct TotemLearningTextData {
    int32_t tutorialStep = 0;
    std::string text;
    std::function<void()> callback;
};

class TotemGameOverlayEvent : public runtime::Event {
public:
    static constexpr const char* SHOW_TITLE_TEXT = "TotemGameOverlayEvent_SHOW_TITLE_TEXT";
    static constexpr const char* SHOW_LEARNING_TEXT = "TotemGameOverlayEvent_SHOW_LEARNING_TEXT";
    static constexpr const char* HIDE_LEARNING_TEXT = "TotemGameOverlayEvent_HIDE_LEARNING_TEXT";
    static constexpr const char* SHOW_LEARNING_CHAMELEON = "TotemGameOverlayEvent_SHOW_LEARNING_CHAMELEON";
    static constexpr const char* HIDE_LEARNING_CHAMELEON = "TotemGameOverlayEvent_HIDE_LEARNING_CHAMELEON";
    static constexpr const char* SHOW_END_GAME_WIN = "TotemGameOverlayEvent_SHOW_END_GAME_WIN";
    // The data is a `TotemTitleData`, a `TotemLearningTextData` or nothing.
    explicit TotemGameOverlayEvent(std::string type, std::any data = {}) : runtime::Event(std::move(type), false, false, std::move(data)) {}
    VELKARO_TOTEM_EVENT_CLONE(TotemGameOverlayEvent)
};

// Events of the round's views on the display list, heard by their mediators.
struct StarlingTotemCardClickedEvent {
    static constexpr const char* CARD_CLICKED = "StarlingTotemCardClickedEventCARD_CLICKED";
};
struct StarlingTotemGameViewEvent {
    static constexpr const char* START_ANIMATION_FINISHED = "StarlingTotemGameViewEvent_START_ANIMATION_FINISHED";
    static constexpr const char* WHEEL_OF_FORTUNE_ANIMATION_FINISHED =
        "StarlingTotemGameViewEvent_WHEEL_OF_FORTUNE_ANIMATION_FINISHED";
    static constexpr const char* LOOSE_ANIMATION_FINISHED = "StarlingTotemGameViewEvent_LOOSE_ANIMATION_FINISHED";
    static constexpr const char* FIELD_PREPARED = "StarlingTotemGameViewEvent_FIELD_PREPARED";
    static constexpr const char* START_ANIMATION = "StarlingTotemGameViewEvent_START_ANIMATION";
    static constexpr const char* END_ANIMATION_FINISHED = "StarlingTotemGameViewEvent_END_ANIMATION_FINISHED";
};
struct StarlingTotemGameBackgroundViewEvent {
    static constexpr const char* START_ANIMATION_FINISHED = "StarlingTotemGameBackgroundViewEvent_START_ANIMATION_FINISHED";
};

#undef VELKARO_TOTEM_EVENT_CLONE

}  // namespace game::totem
