#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Json.h"

namespace game {

// Checks a round's game log against what the server saw of it: the start
// time, the special actions reported while it ran, and the dealt field
// against the level document.
class GameValidator {
public:
    static constexpr const char* GAME_START_ACTION = "GameStartAction";
    static constexpr const char* GAME_PAUSE_ACTION = "GamePauseAction";
    static constexpr const char* GAME_UN_PAUSE_ACTION = "GameUnPauseAction";
    static constexpr const char* GAME_END_ACTION = "GameEndAction";
    static constexpr const char* ADD_CARDS_ACTION = "AddCardsAction";
    static constexpr const char* OPEN_NEXT_DECK_CARD_ACTION = "OpenNextDeckCardAction";
    static constexpr const char* UNDO_OPEN_NEXT_DECK_CARD_ACTION = "UndoOpenNextDeckCardAction";
    static constexpr const char* USE_CARD_ACTION = "UseCardAction";
    static constexpr const char* UNDO_USE_CARD_ACTION = "UndoUseCardAction";
    static constexpr const char* USE_BOOSTER_ACTION = "UseBoosterAction";
    static constexpr const char* USE_HURRICANE_CARD_ACTION = "UseHurricaneCardAction";
    static constexpr const char* OPEN_WILD_CARD_ACTION = "OpenWildCardAction";
    static constexpr const char* USE_WILD_CARD_ACTION = "UseWildCardAction";
    static constexpr const char* APPLY_GAME_BONUS_ACTION = "ApplyGameBonusAction";
    static constexpr const char* PLAY_ON_ACTION = "PlayOnAction";
    // The kinds reported as they happen.
    static bool isSpecialAction(const std::string& name);

    explicit GameValidator(runtime::Json level) : level_(std::move(level)) {}

    void onStart(uint32_t startTime) { startTime_ = startTime; }
    void logSpecialAction(const runtime::Json& action) { specialActions_.push_back(action); }
    // True when every rule holds; the first rule that fails logs why.
    bool validate(const runtime::Json& fullLog) const;

private:
    bool validateStart(const runtime::Json& log) const;
    bool validateSpecialActions(const runtime::Json& log) const;
    bool validateField(const runtime::Json& log) const;

    runtime::Json level_;
    uint32_t startTime_ = 0;
    std::vector<runtime::Json> specialActions_;
};

}  // namespace game
