#include "game_management/module/GameExternalWorldService.h"

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/module/GameEndController.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/outside/OutsideServices.h"
#include "player/Player.h"

namespace game {

namespace {
constexpr int64_t NO_TURNS_DELAY_MS = 500;
}  // namespace

GameExternalWorldService::GameExternalWorldService(const LevelId& levelId, EndHandler onEnd, InvalidHandler onInvalid,
                                                   const GameModuleServices& services)
    : levelId_(levelId), onEnd_(std::move(onEnd)), onInvalid_(std::move(onInvalid)), services_(services),
      endController_(std::make_unique<GameEndController>(levelId, services)) {}

GameExternalWorldService::~GameExternalWorldService() { destroy(); }

NotificationHandler GameExternalWorldService::notificationHandler(std::string_view method) {
    static const NotificationHandlers<GameExternalWorldService> handlers{
        {"onDialogShown", &GameExternalWorldService::onDialogShown},
        {"onDialogsHidden", &GameExternalWorldService::onDialogsHidden},
        {"onExitClicked", &GameExternalWorldService::onExitClicked},
    };
    return handlers.bind(*this, method);
}

void GameExternalWorldService::inject(mvc::Injector& injector) {
    injector_ = &injector;
    budget_ = injector.tryGetInstance<GamePlayerBudget>();
    bus_ = injector.tryGetInstance<IRoundBus>();
    setBus(bus_.get());
}

void GameExternalWorldService::send(const char* type) {
    ExternalEvent event(type);
    dispatch(event);
}

void GameExternalWorldService::prepareLevel(RoundSetup setup, LevelPreparedHandler callback, Player* player) {
    if (prepared_ || destroyed_) return;
    prepared_ = true;
    levelPrepared_ = std::move(callback);
    if (auto budget = budget_.lock()) budget->setPlayer(player);
    if (services_.application) {
        appListeners_.push_back(services_.application->addEventListener(
            ApplicationEvents::ACTIVATE, [this](runtime::Event&) { send(ExternalEvent::UNPAUSE_GAME); }));
        appListeners_.push_back(services_.application->addEventListener(
            ApplicationEvents::DEACTIVATE, [this](runtime::Event&) { send(ExternalEvent::PAUSE_GAME); }));
    }
    LevelReceivedEvent received(LevelReceivedEvent::LEVEL_RECEIVED, std::make_shared<const RoundSetup>(std::move(setup)));
    dispatch(received);
    if (injector_) {
        hudView_ = injector_->tryGetInstance<IGameHUDView>();
        model_ = injector_->tryGetInstance<GameModel>();
    }
    if (ICommonHUDController* hud = services_.hud()) {
        hud->changeCoinsCountProvider(ICommonHUDController::CoinsProvider::RoundBudget, budget_.lock().get());
        hud->moveViewOn(hudView_.lock().get());
        hud->exitAvailability(true);
    }
}

void GameExternalWorldService::modifyDeckCards(CardList& cards) {
    if (services_.hubInitialised && services_.luckyCards) services_.luckyCards->prepareLevel(cards);
}

void GameExternalWorldService::levelPrepared(const std::vector<std::string>& availableBoosters) {
    if (levelPrepared_) {
        auto callback = levelPrepared_;
        callback(availableBoosters);
    }
}

void GameExternalWorldService::initBackground(std::function<void()> onBackgroundInited,
                                              std::function<void()> onStartAnimationFinished) {
    backgroundReady_ = std::move(onBackgroundInited);
    startAnimationFinished_ = std::move(onStartAnimationFinished);
    send(ExternalEvent::INIT_BACKGROUND);
}

void GameExternalWorldService::onBackgroundInited() {
    if (backgroundReady_) {
        auto ready = backgroundReady_;
        ready();
    }
    send(ExternalEvent::START_ANIMATION);
}

void GameExternalWorldService::onStartAnimationFinished() {
    if (destroyed_) return;
    if (!watching_) {
        watching_ = true;
        NotificationCenter::addObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
        NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDDEN, *this, "onDialogsHidden");
        NotificationCenter::addObserver(CommonHUDNotifications::EXIT_GAME_CLICKED, *this, "onExitClicked");
    }
    if (services_.application && !keyListener_) {
        keyListener_ = services_.application->addEventListener(ApplicationEvents::KEY_DOWN, [this](runtime::Event& e) {
            if (auto code = std::any_cast<int>(&e.data())) onKeyDown(*code);
        });
    }
    if (startAnimationFinished_) {
        auto finished = startAnimationFinished_;
        finished();
    }
}

void GameExternalWorldService::showSpecialCardLearning(const std::string& cardType, bool couldSkip,
                                                       std::function<void()> callback) {
    lessonContinuation_ = std::move(callback);
    GameOverlayEvent event(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING,
                           runtime::Json{{"cardType", cardType}, {"couldSkip", couldSkip}});
    dispatch(event);
}

void GameExternalWorldService::onCardLearningHiddenCallback() {
    auto continuation = std::move(lessonContinuation_);
    lessonContinuation_ = nullptr;
    if (continuation) continuation();
}

void GameExternalWorldService::startLevel(std::vector<std::string> boostersToUse, bool freeAdditionalCardsAvailable) {
    boostersToUse_ = std::move(boostersToUse);
    freeAdditionalCards_ = freeAdditionalCardsAvailable;
    exitAvailable_ = true;
    send(ExternalEvent::START_GAME);
}

void GameExternalWorldService::hideBoosters() { send(ExternalEvent::HIDE_BOOSTERS); }
void GameExternalWorldService::hideStreakMeter() { send(ExternalEvent::HIDE_STREAK_METER); }
void GameExternalWorldService::makeFreeUndo() { send(ExternalEvent::FREE_UNDO); }
void GameExternalWorldService::makeFreeAddCards() { send(ExternalEvent::FREE_ADD_CARDS); }

bool GameExternalWorldService::isPlayerHasBooster(const std::string& boosterId) const {
    return services_.player && services_.player->hasBooster(boosterId);
}

uint32_t GameExternalWorldService::getPlayerBoosterAmount(const std::string& boosterId) const {
    return services_.player ? services_.player->getBoosterAmount(boosterId) : 0;
}

void GameExternalWorldService::usePlayerBooster(const std::string& boosterId) {
    if (services_.player) services_.player->useBooster(boosterId);
}

std::vector<BoosterPtr> GameExternalWorldService::playerBoosters() const {
    std::vector<BoosterPtr> out;
    if (!services_.hubInitialised || !services_.player) return out;
    for (const auto& booster : BoostersFactory::getAllBoosters())
        if (services_.player->hasBooster(booster->id())) out.push_back(booster);
    return out;
}

void GameExternalWorldService::openHelp() { NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, true); }

void GameExternalWorldService::showLuckyCardDialog() { NotificationCenter::post(CommonHUDNotifications::SHOW_LUCKY_CARD_DIALOG); }

void GameExternalWorldService::showNoTurnsDialog(int32_t cardsLeft, std::optional<Price> price,
                                                 std::optional<std::vector<GameBonusPtr>> bonuses) {
    auto show = [this, alive = std::weak_ptr<bool>(alive_), cardsLeft, price, bonuses] {
        if (!alive.lock() || !endController_) return;
        noTurnsTimer_ = 0;
        endController_->showNoTurns(
            cardsLeft, price, bonuses,
            [this](const PlayOnBonusesPtr& chosen) {
                GameHUDEvent event(GameHUDEvent::PLAY_ON_CLICKED, chosen);
                dispatch(event);
            },
            [this] {
                stopKeys();
                GameHUDEvent event(GameHUDEvent::EXIT_CLICKED);
                dispatch(event);
            });
    };
    if (services_.timers) {
        if (noTurnsTimer_) services_.timers->clear(noTurnsTimer_);
        noTurnsTimer_ = services_.timers->setTimeout(show, NO_TURNS_DELAY_MS);
    } else {
        show();
    }
}

void GameExternalWorldService::playOn() {
    if (endController_) endController_->playOn();
}

void GameExternalWorldService::setExitAvailable(bool available) {
    exitAvailable_ = available;
    if (!available && services_.layerManager) {
        GameDialogPtr current = services_.layerManager->currentDialog();
        if (current && current->isKind(GameDialog::EXIT_GAME)) services_.layerManager->hideDialog(current);
    }
}

// The dialogs over a round pause it once, however many come up one over or after
// another before the last has gone (the lucky card's offer opens the shop before
// it has itself faded out), and the last one's going resumes it: the model's pause
// counts, and a count raised per dialog would keep the round paused for good.
void GameExternalWorldService::onDialogShown() {
    if (pausedByDialogs_) return;
    pausedByDialogs_ = true;
    send(ExternalEvent::PAUSE_GAME);
}
void GameExternalWorldService::onDialogsHidden() {
    if (!pausedByDialogs_) return;
    pausedByDialogs_ = false;
    send(ExternalEvent::UNPAUSE_GAME);
}
void GameExternalWorldService::onExitClicked() { showExitDialog(); }

void GameExternalWorldService::onKeyDown(int keyCode) {
    if (keyCode != ApplicationEvents::BACK_KEY) return;
    ICommonHUDController* hud = services_.hud();
    if (!hud || !hud->isExitAvailable()) return;
    auto view = hudView_.lock();
    if (!view || !view->isVisible()) return;
    if (!exitAvailable_) return;
    if (auto model = model_.lock(); !model || model->isPaused()) return;
    if (services_.layerManager && services_.layerManager->currentDialog()) return;
    showExitDialog();
}

void GameExternalWorldService::showExitDialog() {
    ILayerManager* layers = services_.layerManager;
    if (!layers || layers->dialogInQueueByKind(GameDialog::EXIT_GAME)) return;
    auto dialog = std::make_shared<GameDialog>(GameDialog::EXIT_GAME);
    dialog->destroyOnHide = true;
    dialog->buttons["confirm"] = [this, alive = std::weak_ptr<bool>(alive_)](const std::any&) {
        if (!alive.lock()) return;
        stopKeys();
        GameHUDEvent event(GameHUDEvent::EXIT_CLICKED);
        dispatch(event);
    };
    layers->showDialog(dialog);
}

void GameExternalWorldService::stopEndOfRoundWatch(bool roundOver) {
    if (ICommonHUDController* hud = services_.hud(); hud && roundOver) hud->exitAvailability(false);
    if (watching_) {
        watching_ = false;
        NotificationCenter::removeObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
        NotificationCenter::removeObserver(LayerManagerNotifications::DIALOGS_HIDDEN, *this, "onDialogsHidden");
        NotificationCenter::removeObserver(CommonHUDNotifications::EXIT_GAME_CLICKED, *this, "onExitClicked");
    }
}

void GameExternalWorldService::stopKeys() {
    if (keyListener_ && services_.application) services_.application->removeEventListener(keyListener_);
    keyListener_ = 0;
}

void GameExternalWorldService::onGameFinish(const GameFinishInfo& info) {
    if (ICommonHUDController* hud = services_.hud(); hud && !info.won) {
        hud->resumeCoinsChanging();
        hud->changeCoinsCountProvider(ICommonHUDController::CoinsProvider::Player, nullptr);
    }
    stopEndOfRoundWatch(true);
    if (!levelEndReported_) {
        levelEndReported_ = true;
        if (services_.paymentLog) services_.paymentLog->endLevel(info.won);
    }
    if (endController_) endController_->showGameEnd(info, onEnd_);
}

void GameExternalWorldService::onGameInvalid() {
    stopEndOfRoundWatch(true);
    if (onInvalid_) {
        auto handler = onInvalid_;
        handler();
    }
}

void GameExternalWorldService::destroyModel() { send(ExternalEvent::DESTROY); }

void GameExternalWorldService::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    stopKeys();
    if (ICommonHUDController* hud = services_.hud()) {
        auto view = hudView_.lock();
        if (view && hud->isViewOn(view.get())) hud->unattachView();
    }
    stopEndOfRoundWatch(false);
    if (services_.application)
        for (auto id : appListeners_) services_.application->removeEventListener(id);
    appListeners_.clear();
    if (noTurnsTimer_ && services_.timers) services_.timers->clear(noTurnsTimer_);
    noTurnsTimer_ = 0;
    if (endController_) endController_->destroy();
    if (auto budget = budget_.lock()) budget->destroy();
    boostersToUse_.clear();
    levelPrepared_ = nullptr;
    backgroundReady_ = nullptr;
    startAnimationFinished_ = nullptr;
    lessonContinuation_ = nullptr;
    onEnd_ = nullptr;
    onInvalid_ = nullptr;
    hudView_.reset();
}

}  // namespace game
