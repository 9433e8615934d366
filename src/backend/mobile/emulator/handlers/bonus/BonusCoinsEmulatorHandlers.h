#pragma once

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

// "log"/"ads": the client's record of an ad event; a rewarded video watched
// to the end ("success") for the free pack or the win bonus is what lets one
// later claim of that kind be paid.
class LogAdsEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
