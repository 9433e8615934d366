#pragma once

#include "game_management/module/commands/BaseCommand.h"

namespace game {

// The round's commands, one per row of the event-to-command table. Each is
// built for one event, runs once and is dropped; `ValidateGameCommand` stays
// until the server's verdict and the end animation are both in.

#define VELKARO_ROUND_COMMAND(Name)                                        \
    class Name : public BaseCommand {                                      \
    public:                                                                \
        explicit Name(mvc::Injector& injector) : BaseCommand(injector) {} \
        void execute() override;                                           \
    };

// Start of the round.
VELKARO_ROUND_COMMAND(PrepareLevelCommand)
VELKARO_ROUND_COMMAND(GameReadyCommand)
VELKARO_ROUND_COMMAND(InitGameBackgroundCommand)
VELKARO_ROUND_COMMAND(BackgroundInitedCommand)
VELKARO_ROUND_COMMAND(StartAnimationCommand)
VELKARO_ROUND_COMMAND(StartAnimationFinishedCommand)
VELKARO_ROUND_COMMAND(StartBackgroundShakeAnimationCommand)
VELKARO_ROUND_COMMAND(StartGameCommand)
VELKARO_ROUND_COMMAND(ApplyActiveBoostersCommand)
VELKARO_ROUND_COMMAND(SpecialCardLearningEndCommand)

// Play.
VELKARO_ROUND_COMMAND(UseCardCommand)
VELKARO_ROUND_COMMAND(OpenNextDeckCard)
VELKARO_ROUND_COMMAND(TryUseDeckOpenedCard)
VELKARO_ROUND_COMMAND(TakeStreakBonusCommand)
VELKARO_ROUND_COMMAND(UseBoosterCommand)
VELKARO_ROUND_COMMAND(UseWildCardCommand)
VELKARO_ROUND_COMMAND(UndoCommand)
VELKARO_ROUND_COMMAND(NoTurnsCommand)
VELKARO_ROUND_COMMAND(PlayOnCommand)
VELKARO_ROUND_COMMAND(FreeUndoCommand)
VELKARO_ROUND_COMMAND(FreeAddCardsCommand)
VELKARO_ROUND_COMMAND(PauseCommand)
VELKARO_ROUND_COMMAND(AddCoinsCommand)
VELKARO_ROUND_COMMAND(UpdateUseCardScoreCountCommand)
VELKARO_ROUND_COMMAND(UpdateSurplusesScoreCountCommand)
VELKARO_ROUND_COMMAND(UpdateGoodGameBonusCountCommand)
VELKARO_ROUND_COMMAND(GameActionPerformedCommand)
VELKARO_ROUND_COMMAND(OpenHelpCommand)
VELKARO_ROUND_COMMAND(ShowLuckyCardDialogCommand)
VELKARO_ROUND_COMMAND(ShowSettingsCommand)

// End of the round.
VELKARO_ROUND_COMMAND(EndGameCommand)
VELKARO_ROUND_COMMAND(GameEndCommand)
VELKARO_ROUND_COMMAND(FinishGameCommand)
VELKARO_ROUND_COMMAND(PrepareEndGameCoinsAnimationCommand)
VELKARO_ROUND_COMMAND(DestroyGameCommand)

#undef VELKARO_ROUND_COMMAND

// Sends the log for validation and waits for the verdict and, for a valid won
// round, for the end animation, which may finish before or after the verdict.
class ValidateGameCommand : public BaseCommand {
public:
    explicit ValidateGameCommand(mvc::Injector& injector) : BaseCommand(injector) {}
    void execute() override;

private:
    void onVerdict(bool valid);
    void tryFinish();
    void finish(bool valid);
    void stopListening();

    std::shared_ptr<GameModel> model_;
    std::shared_ptr<GamePlayerBudget> budget_;
    std::shared_ptr<GameBackendService> backend_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    runtime::ListenerId endAnimationListener_ = 0;
    bool endAnimationFinished_ = false;
    bool verdictIn_ = false;
    bool valid_ = false;
    bool done_ = false;
};

}  // namespace game
