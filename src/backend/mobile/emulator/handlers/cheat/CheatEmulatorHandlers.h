#pragma once

#include <optional>

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"
#include "model/LevelId.h"

namespace game {

// The debug cheats. Outside debug builds they change nothing and answer an error.
class CheatEmulatorHandler : public AbstractEmulatorHandler {
public:
    static constexpr const char* NOT_IN_THIS_BUILD = "cheats are not available in this build";
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) final;

protected:
    virtual void cheat(const BackendMessage& message, const Callback& callback) = 0;
};

// "mobile_cheat"/"coins": adds coins.
class CheatCoinsEmulatorHandler final : public CheatEmulatorHandler {
public:
    using CheatEmulatorHandler::CheatEmulatorHandler;

protected:
    void cheat(const BackendMessage& message, const Callback& callback) override;
};

// "mobile_cheat"/"add_progress": records up to `count` levels from where the
// last command stopped, with score 1000 and three stars.
class CheatAddProgressEmulatorHandler final : public CheatEmulatorHandler {
public:
    using CheatEmulatorHandler::CheatEmulatorHandler;

protected:
    void cheat(const BackendMessage& message, const Callback& callback) override;

private:
    std::optional<LevelId> _currentLevel;
};

// "mobile_cheat"/"clear_progress": clears the progress unless the player is at
// the first level, and resets the coins.
class CheatClearProgressEmulatorHandler final : public CheatEmulatorHandler {
public:
    using CheatEmulatorHandler::CheatEmulatorHandler;

protected:
    void cheat(const BackendMessage& message, const Callback& callback) override;

private:
    std::optional<LevelId> _currentLevel;
};

}  // namespace game
