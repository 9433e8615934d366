/*
 * Carries out the commands of a round: each one takes a single event and turns it into calls on
 * the round's model, the outside world, the player's budget or the backend, or into a further
 * event. What a command works on is looked up at the moment it runs, and a missing piece makes it
 * return without acting or skip that step. Purchases answer through callbacks that can run after
 * the command is gone, so these capture weak pointers and lock them on arrival. The exception is
 * the validation command, which detains itself because it has to wait for both the server's
 * verdict and the end animation.
 */
#include "game_management/module/commands/RoundCommands.h"

#include <any>

#include "core/destroyer/Destroyer.h"
#include "core/logger/Milestone.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/game/model/WildCardManager.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/GameDialog.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/outside/OutsideServices.h"
#include "player/Player.h"

namespace game {

namespace {

// Shared by the no-turns dialog and the play-on command, so the offer without a price and the free
// continuation are decided by the same test. With no services or no learning object the lesson
// counts as passed. Two wild cards and one card left give true; two wild cards and two cards left
// give false.
bool lastCardWithWildCardInHand(GameModel& model, const GameModuleServices* services) {
    const bool lessonPassed = !services || !services->learning || services->learning->isWildCardLearningPassed();
    return lessonPassed && model.wildCardsAmount() > 0 && model.cardsLeft() == 1;
}
}  // namespace

// ---- Start of the round ----

void PrepareLevelCommand::execute() {
    BaseCommand::execute();
    auto received = eventAs<LevelReceivedEvent>();
    auto m = model();
    if (!received || !m || !received->setup || !received->setup->level) return;
    // The setup is copied so that the deck modifier is attached to this command's copy and not to
    // the one the event carries.
    RoundSetup setup = *received->setup;
    std::weak_ptr<GameExternalWorldService> weakWorld = world();
    // The modifier may be kept with the setup, so it holds the world weakly; once the world is
    // gone the deck is left as it is.
    setup.deckModifier = [weakWorld](CardList& cards) {
        if (auto w = weakWorld.lock()) w->modifyDeckCards(cards);
    };
    m->prepareLevel(setup);
}

void GameReadyCommand::execute() {
    BaseCommand::execute();
    if (auto w = world(); w && model()) w->levelPrepared(model()->availableBoosters());
}

void InitGameBackgroundCommand::execute() {
    BaseCommand::execute();
    GameBackgroundViewEvent e(GameBackgroundViewEvent::COULD_INIT_BACKGROUND);
    send(e);
}

void BackgroundInitedCommand::execute() {
    BaseCommand::execute();
    if (auto w = world()) w->onBackgroundInited();
}

void StartAnimationCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    if (!m) return;
    const LevelId& id = m->levelId();
    // Only the first ten ordinary levels of island 1 play the animation: island 1 level 10 does,
    // while level 11, island 2 level 1 and any expert level send the skip event instead.
    const bool play = id.island() == 1 && id.level() <= 10 && !id.expert();
    GameBackgroundViewEvent e(play ? GameBackgroundViewEvent::COULD_START_ANIMATION
                                   : GameBackgroundViewEvent::SKIP_START_ANIMATION);
    send(e);
}

void StartAnimationFinishedCommand::execute() {
    BaseCommand::execute();
    if (auto w = world()) w->onStartAnimationFinished();
}

void StartBackgroundShakeAnimationCommand::execute() {
    BaseCommand::execute();
    GameBackgroundViewEvent e(GameBackgroundViewEvent::SHAKE_ANIMATION);
    send(e);
}

void StartGameCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    if (!m || !w) return;
    std::weak_ptr<IRoundBus> weakBus = bus();
    // The boosters are read before the start and captured by value, so the callback doesn't need
    // the world when it runs. Its event carries their ids to the command that applies them.
    std::vector<std::string> boosters = w->boostersToUse();
    m->start(
        [weakBus, boosters] {
            auto b = weakBus.lock();
            if (!b) return;
            GameHUDEvent e(GameHUDEvent::APPLY_BOOSTERS, runtime::Json{{"boosters", boosters}});
            if (b->hasListenerOrCommand(e.type())) b->dispatch(e);
        },
        w->freeAdditionalCardsAvailable());
}

// Uses up the boosters listed in the event and hands them to the model in one call. Ids that
// aren't strings, that the player doesn't hold or that the factory doesn't know are skipped
// without stopping the rest.
void ApplyActiveBoostersCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    if (!m || !w) return;
    const runtime::Json& data = event().payload(GameHUDEvent::APPLY_BOOSTERS);
    if (!data.is_object() || !data.contains("boosters") || !data["boosters"].is_array()) return;
    std::vector<std::pair<BoosterPtr, uint32_t>> noted;
    for (const auto& id : data["boosters"]) {
        if (!id.is_string()) continue;
        const std::string boosterId = id.get<std::string>();
        // Ownership is asked anew for each id, so an id listed twice is judged the second time
        // after its first use.
        if (!w->isPlayerHasBooster(boosterId)) continue;
        // The booster is created before the player's stock is touched, so an unknown id costs
        // nothing.
        BoosterPtr booster = BoostersFactory::createBooster(boosterId);
        if (!booster) continue;
        w->usePlayerBooster(boosterId);
        // The amount is read after the use, so the model receives what is left and not what there
        // was.
        noted.emplace_back(booster, w->getPlayerBoosterAmount(boosterId));
    }
    if (!noted.empty()) m->applyActiveBoosters(noted);
}

void SpecialCardLearningEndCommand::execute() {
    BaseCommand::execute();
    if (auto w = world()) w->onCardLearningHiddenCallback();
}

// ---- Play ----

void UseCardCommand::execute() {
    BaseCommand::execute();
    auto clicked = eventAs<CardClickedEvent>();
    // The id is signed in the event. Without the check, -1 would become 4294967295 in the cast.
    if (auto m = model(); m && clicked && clicked->cardId >= 0) m->useCard(uint32_t(clicked->cardId));
}

void OpenNextDeckCard::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->openNextDeckCard();
}

void TryUseDeckOpenedCard::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->tryUseOpenedCard();
}

void TakeStreakBonusCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->takeStreakBonus();
}

void UseBoosterCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    auto s = services();
    if (!m || !w) return;
    const runtime::Json& data = event().payload(GameHUDEvent::BOOSTER_CLICKED);
    const std::string id = data.is_object() ? data.value("booster", std::string()) : std::string();
    BoosterPtr booster = BoostersFactory::createBooster(id);
    if (!booster) {
        Log::w("UseBoosterCommand", "unknown booster \"" + id + "\"");
        return;
    }
    // An owned booster is taken from the stock and applied without a price but with the remaining
    // amount. A bought one, further down, is applied with its price and never passes through the
    // stock.
    if (w->isPlayerHasBooster(id)) {
        w->usePlayerBooster(id);
        m->applyBooster(booster, std::nullopt, w->getPlayerBoosterAmount(id));
        if (s && s->paymentLog) s->paymentLog->useBooster(*booster);
        return;
    }
    Log::i("Booster: " + id);
    if (!s || !s->layerManager) return;
    auto dialog = std::make_shared<GameDialog>(GameDialog::BUY_BOOSTER);
    dialog->content = {{"booster", id}, {"price", booster->price().amount}};
    dialog->destroyOnHide = true;
    std::weak_ptr<GameModel> weakModel = m;
    std::weak_ptr<GamePlayerBudget> weakBudget = budget();
    std::weak_ptr<GameModuleServices> weakServices = s;
    // The handler outlives this command, so it shares ownership of the booster alone and holds the
    // round's objects weakly. The model applies the booster only after the budget reports success;
    // a refusal leads to the coin offer.
    dialog->buttons["buy"] = [weakModel, weakBudget, weakServices, booster](const std::any&) {
        auto budget = weakBudget.lock();
        if (!budget) return;
        budget->buyItem(*booster, [weakModel, weakServices, booster](bool success) {
            if (success) {
                if (auto services = weakServices.lock(); services && services->playSound)
                    services->playSound("booster_bought");
                if (auto model = weakModel.lock()) model->applyBooster(booster, booster->price());
            } else {
                NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string("buy_booster"));
            }
        });
    };
    s->layerManager->showDialog(dialog);
}

void UseWildCardCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto s = services();
    if (!m) return;
    // A wild card already lying open on the deck counts as well. With none in hand and one open, n
    // is 1, so the card is opened at price 0 and no purchase starts.
    int32_t n = m->wildCardsAmount();
    if (m->openedDeckCard() && m->openedDeckCard()->kind() == CardKind::WildCard) n += 1;
    if (n > 0) {
        m->openWildCard(0);
        return;
    }
    // In a coins game, or without services, the model handles the purchase itself. Otherwise it
    // goes through the budget, and the card is credited to the player before the model opens it.
    if (!s || s->coinsGame) {
        m->purchaseWildCard();
        return;
    }
    auto b = budget();
    if (!b) return;
    std::weak_ptr<GameModel> weakModel = m;
    std::weak_ptr<GameModuleServices> weakServices = s;
    b->buyItem(WildCardPurchase(), [weakModel, weakServices](bool success) {
        if (!success) {
            NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string("buy_5_cards"));
            return;
        }
        auto services = weakServices.lock();
        if (services && services->player) services->player->updateWildCards(services->player->wildCardsCount() + 1);
        const auto price = PricesStorage::getWildCardPrice();
        // A missing or negative price is passed on as 0, since the model takes an unsigned amount.
        if (auto model = weakModel.lock()) model->openWildCard(price ? uint32_t(std::max<int64_t>(price->amount, 0)) : 0);
    });
}

void UndoCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto b = budget();
    // Nothing to undo: nothing is bought (and no "buy coins" offer appears).
    if (!m || !b || !m->isUndoAvailable()) return;
    std::weak_ptr<GameModel> weakModel = m;
    b->buyItem(UndoPurchase(m->undoPrice()), [weakModel](bool confirmed) {
        if (confirmed) {
            if (auto model = weakModel.lock()) model->onUndo();
        } else {
            NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string("buy_undo"));
        }
    });
}

void NoTurnsCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    if (!m || !w) return;
    PlayOnManager& playOn = m->playOnManager();
    const Price price = playOn.getCurrentPrice();
    // The field stays locked while the dialog is up. The play-on command unlocks it, either on its
    // free path or after a successful purchase.
    m->lockField(true);
    // The bonuses have to be calculated before they are read for the dialog below.
    playOn.calculateBonuses();
    const int32_t cardsLeft = int32_t(m->cardsLeft());
    if (lastCardWithWildCardInHand(*m, services().get()))
        w->showNoTurnsDialog(cardsLeft, std::nullopt, std::nullopt);
    else
        w->showNoTurnsDialog(cardsLeft, price, playOn.getCurrentBonuses());
}

void PlayOnCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    auto b = budget();
    if (!m || !w) return;
    // The free path comes before the budget check because it buys nothing: it tells the world,
    // unlocks the field and opens a wild card at price 0.
    if (lastCardWithWildCardInHand(*m, services().get())) {
        w->playOn();
        m->lockField(false);
        m->openWildCard(0);
        return;
    }
    if (!b) return;
    std::weak_ptr<GameModel> weakModel = m;
    std::weak_ptr<GameExternalWorldService> weakWorld = w;
    std::weak_ptr<IRoundBus> weakBus = bus();
    // The chosen bonuses are taken from the event now, because the callback can run after the
    // command and its event are gone.
    const PlayOnBonusesPtr chosen = event().payload(GameHUDEvent::PLAY_ON_CLICKED);
    b->buyItem(AdditionalCardsPurchase(m->playOnManager().getCurrentPrice()),
               [weakModel, weakWorld, weakBus, chosen](bool success) {
                   if (!success) {
                       NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string("buy_5_cards"));
                       return;
                   }
                   // After payment the world is told first, then the bonus overlay is requested,
                   // and the field is unlocked before the model plays on. A refused purchase
                   // returns above, leaving the field locked.
                   if (auto world = weakWorld.lock()) world->playOn();
                   if (auto bus = weakBus.lock()) {
                       GameOverlayEvent e(GameOverlayEvent::SHOW_PLAY_ON_BONUS, chosen);
                       if (bus->hasListenerOrCommand(e.type())) bus->dispatch(e);
                   }
                   if (auto model = weakModel.lock()) {
                       model->lockField(false);
                       model->playOn();
                   }
               });
}

void FreeUndoCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->freeUndo();
}

void FreeAddCardsCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->playOnManager().enableFreeAddCards(true);
}

void PauseCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    if (!m) return;
    if (event().type() == ExternalEvent::PAUSE_GAME)
        m->pause();
    else if (event().type() == ExternalEvent::UNPAUSE_GAME)
        m->unpause();
}

void AddCoinsCommand::execute() {
    BaseCommand::execute();
    auto coins = eventAs<GameCoinsUpdateEvent>();
    auto b = budget();
    if (!coins || !b) return;
    // The event's type gives the direction and the amount is passed as it is: 50 coins removed by
    // undo become removeCoins(50).
    if (coins->type() == GameCoinsUpdateEvent::COINS_RECEIVED) {
        Log::i("add coins: " + std::to_string(coins->amount));
        b->addCoins(coins->amount);
    } else if (coins->type() == GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO) {
        Log::i("add removed: " + std::to_string(coins->amount));
        b->removeCoins(coins->amount);
    }
}

void UpdateUseCardScoreCountCommand::execute() {
    BaseCommand::execute();
    const runtime::Json& data = event().payload(GameViewEvent::CARD_ACTION_SHOWN);
    // The id must be stored as an unsigned number; any other payload leaves the score count alone.
    if (auto m = model(); m && data.is_object() && data.contains("id") && data["id"].is_number_unsigned())
        m->updateUseCardScoreCount(data["id"].get<uint32_t>());
}

void UpdateSurplusesScoreCountCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->updateSurplusesScoreCount();
}

void UpdateGoodGameBonusCountCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->updateGoodGameBonusCount();
}

void GameActionPerformedCommand::execute() {
    BaseCommand::execute();
    auto performed = eventAs<GameModelActionEvent>();
    auto service = backend();
    if (!performed || !service) return;
    // Actions reach the backend one by one in the order the event lists them.
    for (const auto& action : performed->actions) service->onAction(action);
}

void OpenHelpCommand::execute() {
    BaseCommand::execute();
    if (auto w = world()) w->openHelp();
}

void ShowLuckyCardDialogCommand::execute() {
    BaseCommand::execute();
    if (auto w = world()) w->showLuckyCardDialog();
}

void ShowSettingsCommand::execute() {
    BaseCommand::execute();
    auto s = services();
    if (!s || !s->layerManager) return;
    auto dialog = std::make_shared<GameDialog>("SettingsDialog");
    dialog->destroyOnHide = true;
    s->layerManager->showDialog(dialog);
}

// ---- End of the round ----

void EndGameCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->endGame();
}

void GameEndCommand::execute() {
    BaseCommand::execute();
    if (auto m = model()) m->dispatchGameWinLoose();
}

void FinishGameCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto w = world();
    if (!m || !w) return;
    if (event().type() == GameModelEvent::FINISH_GAME)
        w->onGameFinish(m->gameFinishInfo());
    else if (event().type() == GameModelEvent::GAME_INVALID)
        w->onGameInvalid();
}

void PrepareEndGameCoinsAnimationCommand::execute() {
    BaseCommand::execute();
    auto m = model();
    auto s = services();
    if (!m) return;
    LevelStars before;
    // The stars held before this round are cloned, so the animation data can show them beside the
    // newly earned ones. Without a player the default stars are used.
    if (s && s->player) before = s->player->getPlayerProgress(m->levelId().expert()).levelStars(m->levelId()).clone();
    const GameFinishInfo info = m->gameFinishInfo();
    runtime::Json starCoins = runtime::Json::array();
    for (uint32_t c : info.starCoins) starCoins.push_back(c);
    runtime::Json animationData = {{"previousStars", before.mask()},     {"won", info.won},
                                   {"levelStars", info.levelStars.mask()}, {"totalScore", info.totalScore},
                                   {"starCoins", starCoins},               {"scoreBonusCoins", info.scoreBonusCoins},
                                   {"extraBonusCoins", info.extraBonusCoins}};
    GameHUDEvent e(GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION, runtime::Json{{"animationData", animationData}});
    send(e);
}

void DestroyGameCommand::execute() {
    BaseCommand::execute();
    if (auto destroyer = injector_.tryGetInstance<Destroyer>()) destroyer->destroy();
}

// Starts the validation and then waits for two answers that may come in either order, the verdict
// and the end of the animation. Each sets its own flag and calls tryFinish, which decides whether
// enough is known.
void ValidateGameCommand::execute() {
    BaseCommand::execute();
    // These are kept as members because the callbacks need them after execute has returned.
    model_ = model();
    budget_ = budget();
    backend_ = backend();
    dispatcher_ = injector_.tryGetInstance<runtime::EventDispatcher>();
    if (!model_ || !backend_) return;
    // At the round's end only a win is reported at once; the end animation's
    // completion reports the rest, and nothing is reported twice.
    if (event().type() == GameModelEvent::GAME_END && !model_->won()) return;
    // Claimed only after the early returns, so a loss that is skipped at GAME_END leaves the
    // validation free for the later event.
    if (!model_->beginValidation()) return;
    // Keeps the command alive until finish releases it. It comes before the request so that even
    // an immediate verdict finds the command detained.
    detain();
    // The end animation may end before the verdict comes back: note it from now on.
    if (dispatcher_) {
        std::weak_ptr<mvc::Command> weakSelf = shared_from_this();
        endAnimationListener_ = dispatcher_->addEventListener(GameViewEvent::END_ANIMATION_FINISHED, [this, weakSelf](runtime::Event&) {
            if (weakSelf.expired()) return;
            endAnimationFinished_ = true;
            stopListening();
            tryFinish();
        });
    }
    std::weak_ptr<mvc::Command> weakSelf = shared_from_this();
    backend_->validateGame(model_->actionsLog(), model_->starMeter().currentStars(), model_->cardsLeft(),
                           [this, weakSelf](bool valid) {
                               // The lock holds the command for the whole call, as finish gives up
                               // the detained reference along the way.
                               auto self = weakSelf.lock();
                               if (!self) return;
                               onVerdict(valid);
                           });
}

void ValidateGameCommand::onVerdict(bool valid) {
    // A second verdict, or one arriving after the end, is ignored.
    if (verdictIn_ || done_) return;
    verdictIn_ = true;
    valid_ = valid;
    // From here a program closed during the celebration keeps the win.
    if (valid && model_ && model_->won())
        milestone("win recorded: island " + std::to_string(model_->levelId().island()) + ", level " +
                  std::to_string(model_->levelId().level()));
    tryFinish();
}

// Only a valid win waits for the animation. A valid loss or a rejected round finishes as soon as
// the verdict is in, while a win whose animation ended first finishes when the verdict arrives.
void ValidateGameCommand::tryFinish() {
    if (done_ || !verdictIn_) return;
    if (valid_ && model_ && model_->won()) {
        if (!endAnimationFinished_) return;
        // The extra bonus is reported after the animation, and only when it isn't zero.
        if (model_->extraBonusCoins != 0 && backend_)
            backend_->sendGameAdsBonusFetched(model_->extraBonusCoins, model_->levelId());
    }
    finish(valid_);
}

void ValidateGameCommand::finish(bool valid) {
    // Set first, so that anything the calls below trigger can't finish the command again.
    done_ = true;
    stopListening();
    // Releasing may drop the last other reference, so this one keeps the object alive to the end
    // of the method. Model and budget move into locals, and the model hears the verdict last,
    // after the budget is closed and the command released.
    auto keepAlive = shared_from_this();
    auto model = std::move(model_);
    auto budget = std::move(budget_);
    backend_.reset();
    if (budget) budget->onGameFinished();
    release();
    if (model) model->onValidate(valid);
}

// Can be called repeatedly: the listener calls it on firing and finish calls it again, and the id
// reset to 0 makes the second call do nothing.
void ValidateGameCommand::stopListening() {
    if (endAnimationListener_ && dispatcher_) dispatcher_->removeEventListener(endAnimationListener_);
    endAnimationListener_ = 0;
}

}  // namespace game
