#pragma once

#include "game_management/module/commands/BaseCommand.h"

// The round commands' base reaches the card game's services by type; they are named here.
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/commands/RoundCommands.h"

// The totem round's commands: each runs once for one event of the bus against
// the round's model and services, and is dropped.
namespace game::totem {

#define VELKARO_TOTEM_COMMAND(Name)                 \
    class Name : public game::BaseCommand {         \
    public:                                         \
        using game::BaseCommand::BaseCommand;       \
        void execute() override;                    \
    };

// The model takes the deal.
VELKARO_TOTEM_COMMAND(PrepareTotemGameCommand)
// The field is laid out: the facade is told.
VELKARO_TOTEM_COMMAND(GameReadyCommand)
// The background's start animation runs in its skipped form.
VELKARO_TOTEM_COMMAND(StartAnimationCommand)
// The background has started: the facade is told.
VELKARO_TOTEM_COMMAND(StartAnimationFinishedCommand)
// The deal has been laid out: the round starts.
VELKARO_TOTEM_COMMAND(StartGameCommand)
// A face-down card was touched: the model opens the next card there.
VELKARO_TOTEM_COMMAND(SelectTotemCardCommand)
// An opened card is reported to the server; its answer goes to the model.
VELKARO_TOTEM_COMMAND(UseTotemCardCommand)
// The loss animation is over: the round ends.
VELKARO_TOTEM_COMMAND(TotemGameEndAnimationFinishedCommand)
// The round has ended: the won reward goes out.
VELKARO_TOTEM_COMMAND(FinishTotemGameCommand)

#undef VELKARO_TOTEM_COMMAND

}  // namespace game::totem
