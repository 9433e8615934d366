/*
 * Passes round events to the script and script requests to the model. Each command looks up the
 * service or the model when it runs, and does nothing further if that is absent.
 */
#include "learning/game/c/LearningCommands.h"

#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "learning/game/BaseLearningService.h"

namespace game {

void LearningStartGameCommand::execute() {
    BaseCommand::execute();
    if (auto s = service()) s->onGameStarted();
}

void LearningForceHintsCommand::execute() {
    BaseCommand::execute();
    if (auto s = service()) s->forceHintsTimer();
}

void LearningTextHiddenCommand::execute() {
    BaseCommand::execute();
    if (auto s = service()) s->learningTextHidden();
}

void LearningGameActionPerformedCommand::execute() {
    BaseCommand::execute();
    auto performed = eventAs<GameModelActionEvent>();
    auto s = service();
    auto m = model();
    if (!performed || !s || !m) return;
    // Actions are handed over one by one in batch order, so two plays in one batch give two
    // onCardUsed calls and level 1-2 counts both. An action takes at most one branch, and kinds
    // without a branch are passed over.
    for (const ActionPtr& action : performed->actions) {
        // The playable cards are read after the whole batch was applied.
        if (std::dynamic_pointer_cast<UseCardAction>(action))
            s->onCardUsed(m->getHints().primaryIds());
        else if (std::dynamic_pointer_cast<UndoUseCardAction>(action))
            s->onUndoCardUsed();
        else if (std::dynamic_pointer_cast<OpenNextDeckCardAction>(action))
            s->onDeckListed();
        else if (std::dynamic_pointer_cast<ApplyGameBonusAction>(action))
            s->onGameBonusTook();
        else if (auto end = std::dynamic_pointer_cast<GameEndAction>(action))
            s->onGameEnd(end->win());
    }
}

void LearningPauseTimerCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    if (!m) return;
    // Any type but PAUSE_TIMER unpauses, which holds as long as just the two timer events are
    // mapped to this command.
    if (event().type() == LearningGameEvents::PAUSE_TIMER)
        m->pause();
    else
        m->unpause();
}

void LearningLockDeckCommand::execute() {
    BaseCommand::execute();
    // The comparison is the lock flag: LOCK_DECK gives true, and UNLOCK_DECK, the other type
    // mapped to this command, gives false.
    if (auto m = model()) m->lockDeck(event().type() == LearningGameEvents::LOCK_DECK);
}

void LearningLockFieldCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->lockField(event().type() == LearningGameEvents::LOCK_FIELD);
}

}  // namespace game
