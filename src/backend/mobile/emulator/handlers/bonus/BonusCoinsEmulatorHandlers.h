#pragma once

#include <optional>

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "bonus_coins"/"get_daily": pays the emulator's daily amount once a day; a
// second claim on the same day is refused with an error. The amount the
// client sends is not read.
class BonusCoinsDailyEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "bonus_coins"/"get_game_bonus_amount": the emulator's game bonus, a bare number.
class BonusCoinsGameBonusAmountEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "bonus_coins"/"get_game_bonus": pays the game bonus once its wait is over and
// answers the next wait and amount ({next, amount}); before that, an error.
class BonusCoinsGameBonusEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "log"/"ads": the client's record of an ad event. The report that starts a
// rewarded video for the free pack or the win bonus ("request", or "shown"
// without an id) is answered with the emulator's `video_id`; a "success"
// carrying a started, unused id counts once: for the free pack the emulator
// draws the prize by the configured weights, keeps it for the one take and
// answers it as `prize`; for the win bonus it lets one later claim be paid.
// A success with any other id counts for nothing and is answered with an error.
class LogAdsEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    // The prize of `rewards` for a uniform number in [0, 1): walked down the
    // list by weight (uniform when the weights sum to nothing); none for an empty list.
    static std::optional<runtime::Json> drawPrize(const runtime::Json& freePackConstant, double uniform);
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
