#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"
#include <vector>

#include "model/LevelId.h"

namespace game {

// "game"/"request_level": the address of the level's file, or an error when
// the player has no life or no copy of the level can be named.
class GameRequestLevelEmulatorHandler final : public AbstractEmulatorHandler {
public:
    static constexpr const char* NOT_ENOUGH_LIVES = "Not enough lives";
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
    // The folder of a level series kind ("main", "expert", "underwater").
    std::string seriesOf(const std::string& kind) const;
};

// "game"/"start": nothing to keep.
class GameStartGameEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "game"/"action_performed": charges the action to the profile at the price of
// the emulator's own table; never answers one it accepts. A record whose price
// is not the table's (a negative one included) charges nothing, is logged and
// answered with an error.
class GameActionsEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
    bool isOpenWildCard = false;
};

// "game"/"end": records a won round, spends a life for a lost one (outside
// the tutorial) and writes the new balance into the command. The round is the
// level of the last level request; one naming another level, or claiming more
// coins than `coinsLimit`, is refused (`valid` false, logged) and counts as lost.
class GameEndGameEmulatorHandler final : public AbstractEmulatorHandler {
public:
    static constexpr uint32_t MAX_SCORE_BONUS = 25;
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
    // The most a won round of `levelId` may pay: the stars' coins of each
    // reached star not held before, plus the score bonus.
    uint32_t coinsLimit(const LevelId& levelId, const std::vector<bool>& stars, uint32_t score) const;
};

// "game"/"win_game_bonus_coins_multiplier": the ad-paid bonus of a won round,
// reckoned by the emulator from the round's validated coins and the multiplier.
class GameAdsBonusEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "totem"/"start": the saved deal, once; no deal answers not confirmed.
class TotemGameStartEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "totem"/"card_opened": pays the card's reward.
class TotemGameOpenCardEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    // Credits one dealt card ({type, reward}) to the profile; a life goes to
    // the inbox with the given time. Answers the card's reward, null for none.
    static runtime::Json payCard(ServerEmulatorData& data, const runtime::Json& card, double timestamp);
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
