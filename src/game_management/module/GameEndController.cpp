/*
 * Runs the end of a round on screen: the no-turns dialog with its offer to play on, then the
 * result, with a character that reacts beside them. The owner passes in callbacks, and the
 * dialogs' buttons and close handlers lead back to them; the final result goes out through
 * confirm(), at most once for each showGameEnd(). characterWanted_ says whether the character
 * should be on stage, and dialogsAbove_ counts other dialogs that cover it, so notifications can
 * hide and restore it. After destroy() no dialog can be opened from here.
 */
#include "game_management/module/GameEndController.h"

#include <stdexcept>

#include "core/notifications/NotificationCenter.h"
#include "configuration/IslandsStorage.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/outside/OutsideServices.h"
#include "player/Player.h"

namespace game {

GameEndController::GameEndController(const LevelId& levelId, const GameModuleServices& services)
    : levelId_(levelId), services_(services) {
    ensureCharacter();
    // Observers are registered by method name, so these strings must match the entries in
    // notificationHandler() and the removals in destroy().
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDING, *this, "onDialogsHiding");
}

GameEndController::~GameEndController() { destroy(); }

NotificationHandler GameEndController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<GameEndController> handlers{
        {"onDialogShown", LayerManagerNotifications::DIALOG_SHOWN, &GameEndController::onDialogShown},
        {"onDialogsHiding", &GameEndController::onDialogsHiding},
    };
    return handlers.bind(*this, method);
}

void GameEndController::ensureCharacter() {
    // Safe to repeat: it creates a character only when there is none, for example after playOn()
    // has destroyed the last one. Without a factory character_ stays null, and callers check for
    // that.
    if (!character_ && services_.makeGameEndCharacter) character_ = services_.makeGameEndCharacter();
}

// Runs onHidden exactly once on the path without a character, at once, so a flow that continues in
// the callback does not stall.
void GameEndController::hideCharacter(std::function<void()> onHidden) {
    if (character_)
        character_->hide(std::move(onHidden), false);
    else if (onHidden)
        onHidden();
}

// A null dialog counts as not being an end dialog.
bool GameEndController::isEndDialog(const GameDialogPtr& dialog) const {
    return dialog && (dialog->isKind(GameDialog::START_LEVEL) || dialog->isKind(GameDialog::NO_TURNS));
}

void GameEndController::showNoTurns(int32_t cardsLeft, std::optional<Price> moreCardPrice,
                                    std::optional<std::vector<GameBonusPtr>> moreCardBonuses, BuyHandler buyHandler,
                                    ExitHandler exitHandler) {
    if (destroyed_) return;
    // Replaced even when the dialog is already open. The buttons read these members when pressed,
    // so a reused dialog calls the newest handlers.
    buyHandler_ = std::move(buyHandler);
    exitHandler_ = std::move(exitHandler);
    // An open dialog is reused; its content is set before a new one is shown,
    // so the dialog on the screen is made with it.
    const bool fresh = !noTurnsDialog_;
    if (fresh) {
        noTurnsDialog_ = std::make_shared<GameDialog>(GameDialog::NO_TURNS);
        noTurnsDialog_->buttons["playOn"] = [this](const std::any& data) { onNoTurnsPlayOn(data); };
        noTurnsDialog_->buttons["end"] = [this](const std::any&) { onNoTurnsEnd(); };
        noTurnsDialog_->destroyOnHide = true;
    }
    // An absent price or bonus list shows as 0; the list itself travels in data, where absent and
    // empty stay distinct.
    noTurnsDialog_->content = {{"cardsLeft", cardsLeft}, {"price", moreCardPrice ? moreCardPrice->amount : 0},
                               {"bonuses", moreCardBonuses ? moreCardBonuses->size() : 0}};
    noTurnsDialog_->data = moreCardBonuses;
    if (services_.layerManager) {
        if (fresh) services_.layerManager->showDialog(noTurnsDialog_);
        else services_.layerManager->contentChanged(noTurnsDialog_);
    }
    ensureCharacter();
    characterWanted_ = true;
    if (character_) character_->show();
}

void GameEndController::onNoTurnsPlayOn(const std::any& data) {
    // The dialog answers with the bonus cards bought; a press without an answer buys cards only.
    PlayOnBonusesPtr bonuses;
    if (data.has_value()) {
        // The pointer form of any_cast returns null on a wrong type instead of throwing, which
        // lets the error name the type received.
        const auto* answer = std::any_cast<PlayOnBonusesPtr>(&data);
        if (!answer)
            throw runtime::EventPayloadError(std::string("the no-turns dialog answers play on with ") + data.type().name() +
                                             ", not the bonus cards bought");
        bonuses = *answer;
    }
    if (buyHandler_) {
        // Called through a copy, because the handler may lead back into showNoTurns() or
        // destroy(), which replace buyHandler_ while it would still be running.
        auto handler = buyHandler_;
        handler(bonuses);
    }
}

void GameEndController::playOn() {
    if (!noTurnsDialog_) return;
    characterWanted_ = false;
    if (character_) {
        auto character = character_;
        character->hide([this, character] {
            // The hide may finish later. If showNoTurns() has asked for the character again by
            // then, characterWanted_ is true and it is kept; if another character has taken its
            // place, that one is left alone.
            if (character_ == character && !characterWanted_) {
                character->destroy();
                character_.reset();
            }
        }, false);
    }
    // The member is emptied before hideDialog(), so code that runs during the hiding sees no open
    // dialog, and a new showNoTurns() builds a fresh one.
    GameDialogPtr dialog = std::move(noTurnsDialog_);
    noTurnsDialog_.reset();
    if (services_.layerManager) services_.layerManager->hideDialog(dialog);
}

void GameEndController::onNoTurnsEnd() {
    if (exitHandler_) {
        auto handler = exitHandler_;
        handler();
    }
    ensureCharacter();
    characterWanted_ = true;
    if (character_) character_->getSad();
    // The exit handler has already run and may have closed the dialog itself, hence the check.
    if (noTurnsDialog_) {
        GameDialogPtr dialog = std::move(noTurnsDialog_);
        noTurnsDialog_.reset();
        if (services_.layerManager) services_.layerManager->hideDialog(dialog);
    }
}

void GameEndController::showGameEnd(const GameFinishInfo& info, EndHandler endHandler) {
    if (resultDialog_) throw std::logic_error("Game end dialog is shown twice");
    if (destroyed_) return;
    finishInfo_ = info;
    endHandler_ = std::move(endHandler);
    const bool won = info.won;
    const uint32_t total = info.totalScore;

    Player* player = services_.player;
    LevelStars starsBefore;
    // Copied as a clone so that later progress changes cannot alter it; the lost path hands it to
    // the start-level dialog.
    if (player) starsBefore = player->getPlayerProgress(levelId_.expert()).levelStars(levelId_).clone();
    LevelPreviewPtr preview = IslandsStorage::getLevelPreview(levelId_);

    if (won && player) {
        PlayerProgress& progress = player->getPlayerProgress(levelId_.expert());
        // Compared before updateLevelScore() touches the progress. Replaying a level other than
        // the current one still updates the score but is not reported to analytics.
        if (progress.currentLevel() == levelId_ && services_.analytics)
            services_.analytics->onLevelPassed(levelId_, total);
        if (preview) preview->setUserScore(total);
        progress.updateLevelScore(levelId_, total, info.levelStars);
        if (services_.learning) services_.learning->onLevelPassed(levelId_);
    }

    const LevelId nextLevel = IslandsStorage::nextLevelTo(levelId_);
    // True only for a win whose following level is a totem level; a loss never leads on.
    const bool next = won && services_.totem && services_.totem->isTotemLevel(nextLevel);

    if (won) {
        // A win opens no dialog here: the result goes straight to the end handler.
        confirm(false, next, false);
        return;
    }

    ensureCharacter();
    characterWanted_ = true;
    if (character_) character_->getSad();
    IStartLevelDialogController* start = services_.hubInitialised ? services_.startLevelDialog : nullptr;
    if (!start) {
        // Without the start-level dialog there is nothing to retry with: the round just ends.
        characterWanted_ = false;
        hideCharacter([this] { confirm(false, false, false); });
        return;
    }
    start->setLevel(preview, starsBefore, levelId_);
    resultDialog_ = start->getDialog(true);
    if (ICommonHUDController* hud = services_.hud()) hud->resumeCoinsChanging();
    start->setCloseHandler([this] {
        if (resultDialog_) {
            GameDialogPtr dialog = std::move(resultDialog_);
            resultDialog_.reset();
            if (services_.layerManager) services_.layerManager->hideDialog(dialog, false);
        }
        characterWanted_ = false;
        hideCharacter([this] { confirm(false, false, false); });
    });
    // With enough resources the dialog closes and play waits until the character has hidden.
    // Otherwise play runs at once and the dialog stays open. Neither branch calls confirm().
    start->setBeforePlay([this](const IStartLevelDialogController::StartData& data, std::function<void()> play) {
        if (services_.player && services_.player->enoughResources(data.price)) {
            if (resultDialog_) {
                GameDialogPtr dialog = std::move(resultDialog_);
                resultDialog_.reset();
                if (services_.layerManager) services_.layerManager->hideDialog(dialog, false);
            }
            characterWanted_ = false;
            hideCharacter(std::move(play));
        } else if (play) {
            play();
        }
    });
    // No dialog was supplied, so the round ends as if the player had closed it.
    if (!resultDialog_) {
        characterWanted_ = false;
        hideCharacter([this] { confirm(false, false, false); });
        return;
    }
    resultDialog_->destroyOnHide = true;
    if (services_.layerManager) services_.layerManager->showDialog(resultDialog_, false, true);
}

void GameEndController::confirm(bool retry, bool next, bool share) {
    if (!endHandler_ || !finishInfo_) return;
    // Taken out before the call, so a second confirm() finds no handler and returns. The explicit
    // null is needed because a moved-from std::function is left in an unspecified state.
    auto handler = std::move(endHandler_);
    endHandler_ = nullptr;
    handler(*finishInfo_, retry, next, share);
}

void GameEndController::onDialogShown(const DialogShownData& shown) {
    const GameDialogPtr dialog = services_.layerManager ? services_.layerManager->dialogOf(shown) : nullptr;
    // With the no-turns dialog open, a shop dialog shown over it raises the count from 0 to 1 and
    // the character hides; when that dialog hides, the count returns to 0 and the character comes
    // back if still wanted.
    if (!isEndDialog(dialog)) ++dialogsAbove_;
    if (character_ && character_->shown() && dialogsAbove_ > 0 && characterWanted_) character_->hide(nullptr, false);
}

void GameEndController::onDialogsHiding() {
    GameDialogPtr current = services_.layerManager ? services_.layerManager->currentDialog() : nullptr;
    if (!isEndDialog(current)) --dialogsAbove_;
    if (character_ && !character_->shown() && dialogsAbove_ == 0 && characterWanted_) character_->show();
}

void GameEndController::destroy() {
    if (destroyed_) return;
    // Set before anything is torn down, so a repeated call, such as the destructor's after an
    // explicit destroy(), returns at once.
    destroyed_ = true;
    // The before-play handler captures this, so it is taken back from the start-level controller,
    // which this object does not own.
    if (services_.hubInitialised && services_.startLevelDialog) services_.startLevelDialog->setBeforePlay(nullptr);
    if (noTurnsDialog_) {
        GameDialogPtr dialog = std::move(noTurnsDialog_);
        noTurnsDialog_.reset();
        if (services_.layerManager) services_.layerManager->hideDialog(dialog);
    }
    if (resultDialog_) {
        GameDialogPtr dialog = std::move(resultDialog_);
        resultDialog_.reset();
        if (services_.layerManager) services_.layerManager->hideDialog(dialog);
    }
    if (character_) {
        character_->destroy();
        character_.reset();
    }
    NotificationCenter::removeObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
    NotificationCenter::removeObserver(LayerManagerNotifications::DIALOGS_HIDING, *this, "onDialogsHiding");
    buyHandler_ = nullptr;
    exitHandler_ = nullptr;
    endHandler_ = nullptr;
}

}  // namespace game
