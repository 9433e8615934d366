#pragma once

#include <memory>

#include "game_management/module/commands/BaseCommand.h"

namespace game {

class BaseLearningService;

// The tutorial's rows of the round's event-to-command table: each hands one
// event of the round to the level script, or applies one script request to the model.
class LearningCommand : public BaseCommand {
public:
    explicit LearningCommand(mvc::Injector& injector) : BaseCommand(injector) {}

protected:
    std::shared_ptr<BaseLearningService> service() const { return injector_.tryGetInstance<BaseLearningService>(); }
};

#define VELKARO_LEARNING_COMMAND(Name)                                         \
    class Name : public LearningCommand {                                      \
    public:                                                                    \
        explicit Name(mvc::Injector& injector) : LearningCommand(injector) {} \
        void execute() override;                                               \
    };

// The round has started in the model: the script starts.
VELKARO_LEARNING_COMMAND(LearningStartGameCommand)
// A tap on the locked deck.
VELKARO_LEARNING_COMMAND(LearningForceHintsCommand)
// The banner went away.
VELKARO_LEARNING_COMMAND(LearningTextHiddenCommand)
// A batch of the model's action records: plays, undos, deck openings, bonuses, the end.
VELKARO_LEARNING_COMMAND(LearningGameActionPerformedCommand)
VELKARO_LEARNING_COMMAND(LearningPauseTimerCommand)
VELKARO_LEARNING_COMMAND(LearningLockDeckCommand)
VELKARO_LEARNING_COMMAND(LearningLockFieldCommand)

#undef VELKARO_LEARNING_COMMAND

}  // namespace game
