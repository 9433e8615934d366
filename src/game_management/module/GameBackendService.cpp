/*
 * Passes a round's records to the backend proxy in two ways: chosen ones singly as they are
 * performed, and the whole log with the final figures when the round is validated. inject() has to
 * run first for the report to carry the balance and level id, and destroy() lets those links go.
 * The model and budget are held weakly, so this service never keeps a finished round alive.
 */
#include "game_management/module/GameBackendService.h"

#include <typeinfo>

#include "backend/BackendGameProxy.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "player/Player.h"

namespace game {

void GameBackendService::inject(mvc::Injector& injector) {
    model_ = injector.tryGetInstance<GameModel>();
    budget_ = injector.tryGetInstance<GamePlayerBudget>();
    bus_ = injector.tryGetInstance<IRoundBus>();
    setBus(bus_.get());
}

void GameBackendService::onAction(const ActionPtr& action) {
    if (!action || !proxy_) return;
    // By the record's own kind (a subclass is not its base): the server keeps
    // the start, the plays that cost or change what undo can reach, and the
    // bought cards.
    const auto send = [&] { proxy_->logAction(action->toObject()); };
    // std::visit needs a handler for every alternative, so the kinds that are not reported are
    // listed by name. A start record sends only its time, through logStart(), not the whole
    // object.
    std::visit(Overloaded{[&](const GameStartAction*) { proxy_->logStart(action->time()); },
                          [&](const UseBoosterAction*) { send(); },
                          [&](const UndoUseCardAction*) { send(); },
                          [&](const UndoOpenNextDeckCardAction*) { send(); },
                          [&](const UseWildCardAction*) { send(); },
                          [&](const ApplyGameBonusAction*) { send(); },
                          [&](const OpenWildCardAction*) {
                              if (!coinsGame_) send();
                          },
                          [&](const AddCardsAction* a) {
                              if (a->isFlowerCard()) send();
                          },
                          IgnoredRecords<UseCardAction, UseLuckyCardAction, WrongCardAction, OpenNextDeckCardAction,
                                         RemoveDeckCardAction, UseHurricaneCardAction, PlayOnAction, GamePauseAction,
                                         GameUnPauseAction, GameEndAction>{}},
               action->record());
}

void GameBackendService::validateGame(const std::vector<runtime::Json>& actions, const LevelStars& stars,
                                      uint32_t cardsLeft, std::function<void(bool)> onValidate) {
    // Without a proxy the verdict is false, given before this call returns; with one it comes
    // through the proxy's callback.
    if (!proxy_) {
        if (onValidate) onValidate(false);
        return;
    }
    BackendGameProxy::GameEndReport report;
    report.actionsLog = runtime::Json::array();
    for (const auto& entry : actions) report.actionsLog.push_back(entry);
    report.stars = stars.toObject();
    report.cardsLeft = cardsLeft;
    // A budget, player or model that is gone leaves its report fields at their defaults; the
    // report is still sent.
    if (auto budget = budget_.lock()) report.balance = budget->coinsCount();
    if (player_) report.wildCardsLeft = player_->wildCardsCount();
    if (auto model = model_.lock()) {
        report.levelId = model->levelId();
        report.isAddCardsFree = model->playOnManager().priceTier() == 0;
    }
    proxy_->validateGame(report, [onValidate = std::move(onValidate)](bool valid) {
        if (onValidate) onValidate(valid);
    });
}

void GameBackendService::sendGameAdsBonusFetched(int32_t coinsBonus, const LevelId& levelId) {
    if (proxy_) proxy_->adsBonus(coinsBonus, levelId);
}

void GameBackendService::destroy() {
    model_.reset();
    budget_.reset();
    // The base actor was given a plain pointer, so it is cleared before the shared bus is
    // released.
    setBus(nullptr);
    bus_.reset();
}

}  // namespace game
