#pragma once

#include <optional>

#include "core/save/ClientValuesStorage.h"
#include "runtime/Json.h"

namespace game {

// The tutorial's analytics steps (the value is the step's name as sent) and the
// one-time flag of the totem round's tutorial, which the totem mode reads and
// sets on its own floor without the tutorial bookkeeping above it.
struct LearningStates {
    static constexpr const char* LEARNING_SESSION_STARTED = "session_started";
    static constexpr const char* COMICS_OPENED = "comics_opened";
    // Followed by the page number, at each page turn of the intro comic.
    static constexpr const char* COMICS_GO_TO_PAGE_PREFIX = "comics_go_to_page_";
    static constexpr const char* COMICS_GO_TO_GAME = "comics_go_to_game";
    static constexpr const char* LVL1_START = "1_start";
    static constexpr const char* LVL1_CARDS_DESC = "1_cards_desc";
    static constexpr const char* LVL1_SCORE_DESC = "1_score_desc";
    static constexpr const char* LVL1_DECK_DESC = "1_deck_desc";
    static constexpr const char* LVL1_DECK_LISTED = "1_deck_listed";
    static constexpr const char* LVL1_GAME_WON = "1_game_won";
    static constexpr const char* LVL2_START = "2_start";
    static constexpr const char* LVL2_SM1_DESC = "2_sm1_reached";
    static constexpr const char* LVL2_SM2_DESC = "2_sm2_reached";
    static constexpr const char* LVL2_SM3_DESC = "2_sm3_reached";
    static constexpr const char* LVL2_GAME_WON = "2_game_won";
    static constexpr const char* LEARNING_COMPLETE = "learning_complete";

    // The client value that says the totem round's tutorial is done.
    static constexpr const char* TOTEM_LEARNING_PASSED = "TOTEM_LEARNING_PASSED";

    // True once `totemLearningPassed` ran for this player (on any device);
    // false before the client values are loaded.
    static bool isTotemLearningPassed() { return flag(TOTEM_LEARNING_PASSED); }
    // Marks the totem tutorial done, with no expiry (throws before the client values are loaded).
    static void totemLearningPassed() { ClientValuesStorage::setValue(TOTEM_LEARNING_PASSED, true); }

    // A client value read as a flag: anything but a stored true is false.
    static bool flag(const char* key) {
        if (!ClientValuesStorage::isInitialized()) return false;
        const std::optional<runtime::Json> value = ClientValuesStorage::getValue(key);
        return value && value->is_boolean() && value->get<bool>();
    }
};

}  // namespace game
