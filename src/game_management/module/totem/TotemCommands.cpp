/*
 * Carries bus events of a totem round to its model, its backend service and the facade outside the
 * round. The commands keep no state: they look up what they need in the injector when they run and
 * skip the work if it is not mapped. An opened card makes the longest path, from its event through
 * the backend and back into the model.
 */
#include "game_management/module/totem/TotemCommands.h"


#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameBackendService.h"
#include "game_management/module/totem/TotemGameExternalWorldService.h"
#include "game_management/module/totem/TotemGameModel.h"

namespace game::totem {

namespace {
std::shared_ptr<TotemGameModel> modelOf(mvc::Injector& injector) { return injector.tryGetInstance<TotemGameModel>(); }
std::shared_ptr<TotemGameExternalWorldService> worldOf(mvc::Injector& injector) {
    return injector.tryGetInstance<TotemGameExternalWorldService>();
}
}  // namespace

void PrepareTotemGameCommand::execute() {
    BaseCommand::execute();
    auto event = eventAs<TotemGameReceivedEvent>();
    if (auto model = modelOf(injector_); model && event) model->prepareGame(event->totemGameData);
}

void GameReadyCommand::execute() {
    BaseCommand::execute();
    if (auto world = worldOf(injector_)) world->gamePrepared();
}

void StartAnimationCommand::execute() {
    BaseCommand::execute();
    TotemGameBackgroundViewEvent skip(TotemGameBackgroundViewEvent::SKIP_START_ANIMATION);
    send(skip);
}

void StartAnimationFinishedCommand::execute() {
    BaseCommand::execute();
    if (auto world = worldOf(injector_)) world->onStartAnimationFinished();
}

void StartGameCommand::execute() {
    BaseCommand::execute();
    if (auto model = modelOf(injector_)) model->start();
}

void SelectTotemCardCommand::execute() {
    BaseCommand::execute();
    auto event = eventAs<TotemGameCardEvent>();
    // For a click, cardId holds the touched slot, not the identity of a card.
    if (auto model = modelOf(injector_); model && event) model->openCard(event->cardId);
}

void UseTotemCardCommand::execute() {
    BaseCommand::execute();
    auto event = eventAs<TotemGameModelActionEvent>();
    auto backend = injector_.tryGetInstance<TotemGameBackendService>();
    if (!event || !backend) return;
    // The answer can arrive after this command and even the round are gone, so the callback holds
    // the model weakly and does not capture the command.
    std::weak_ptr<TotemGameModel> model = modelOf(injector_);
    backend->sendCardOpened(event->cardData, [model](const BackendResponse* response) {
        // A null response is passed on too, so the model also learns that no answer came.
        if (auto m = model.lock()) m->onResultUseCard(response);
    });
}

void TotemGameEndAnimationFinishedCommand::execute() {
    BaseCommand::execute();
    if (auto model = modelOf(injector_)) model->gameEnded();
}

void FinishTotemGameCommand::execute() {
    BaseCommand::execute();
    auto model = modelOf(injector_);
    auto world = worldOf(injector_);
    if (!world) return;
    // Without a model the facade is still told that the round finished, just with no reward.
    world->onTotemGameFinish(model ? model->wonReward() : std::nullopt);
}

}  // namespace game::totem
