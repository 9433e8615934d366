#pragma once

#include <memory>
#include <string>

#include "game_management/game/events/RoundEvents.h"
#include "runtime/Event.h"

namespace game {

// The tutorial scripts' requests on the round's bus: the field's shorter hint
// delay, the deck and field locks and the level clock's pause.
class LearningGameEvents : public runtime::Event {
public:
    static constexpr const char* LEARNING_START = "LearningGameEvents_LEARNING_START";
    static constexpr const char* LOCK_DECK = "LearningGameEvents_LOCK_DECK";
    static constexpr const char* UNLOCK_DECK = "LearningGameEvents_UNLOCK_DECK";
    static constexpr const char* LOCK_FIELD = "LearningGameEvents_LOCK_FIELD";
    static constexpr const char* UNLOCK_FIELD = "LearningGameEvents_UNLOCK_FIELD";
    static constexpr const char* PAUSE_TIMER = "LearningGameEvents_PAUSE_TIMER";
    static constexpr const char* UNPAUSE_TIMER = "LearningGameEvents_UNPAUSE_TIMER";

    explicit LearningGameEvents(std::string type, bool bubbles = false, bool cancelable = false)
        : runtime::Event(std::move(type), bubbles, cancelable) {}
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<LearningGameEvents>(*this); }
};

}  // namespace game
