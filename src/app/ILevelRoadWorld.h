#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "configuration/IslandsStorage.h"
#include "model/LevelId.h"
#include "model/LevelStars.h"

namespace game {

class ILayer;

// One round of the card game as the level road drives it: started once,
// asked which level it plays, destroyed after its level-end notification.
class ILevelRound : public IDestroyable {
public:
    virtual void start(const LevelId& levelId, uint32_t price,
                       std::optional<std::vector<std::string>> boosterIdsToAutoUse) = 0;
    virtual const LevelId& levelId() const = 0;
    // Whether the round plays the level the player stood on when it started.
    virtual bool isCurrentLevel() const = 0;
};

// One round of the totem mini-game.
class ITotemRound : public IDestroyable {
public:
    virtual void start() = 0;
};

// Everything the level road asks of the map, the common HUD, the dialogs, the
// tutorial and the reward services. Each member is named after the call the
// road makes; the application hub implements it over those services.
//
// A member taking `done` is one step of the map's queue of animations (or a
// dialog the road waits for): it calls `done` exactly once when it has
// finished, also when it has nothing to show (an empty `done` is allowed).
class ILevelRoadWorld {
public:
    using Done = std::function<void()>;

    virtual ~ILevelRoadWorld() = default;

    // The map's main layer ------------------------------------------------------
    // Whether the layer manager holds the main layer.
    virtual bool hasMainLayer() const = 0;
    // Shows the main layer (the game layer then goes over it).
    virtual void showMainLayer() = 0;
    // Switches the main layer's mouse and children input on or off.
    virtual void mainLayerInputEnabled(bool enabled) = 0;
    // The island the map shows; none without a map.
    virtual std::optional<uint32_t> mainLayerShownIsland() const = 0;
    virtual void mainLayerShowIsland(uint32_t island, Done done) = 0;
    virtual void mainLayerShowPassedLevelStars(const LevelId& levelId, const LevelStars& stars, Done done) = 0;
    virtual void mainLayerShowLastLevelPassed(Done done) = 0;
    virtual void mainLayerUnlockLevel(const LevelId& levelId, Done done) = 0;
    // The start-of-mini-game animation at the given level; `done` at its end.
    virtual void mainLayerStartTotemAnimation(const LevelId& levelId, Done done) = 0;
    virtual void mainLayerHideTotem() = 0;

    // Frame-rate log ---------------------------------------------------------------
    virtual void frameRateMainLayerShown() = 0;
    virtual void frameRateReset() = 0;

    // The common HUD -------------------------------------------------------------
    virtual void commonHUDVisible(bool visible) = 0;
    virtual void commonHUDUnattachView() = 0;
    // The coins plate follows the player's coins again.
    virtual void commonHUDShowPlayerCoins() = 0;
    virtual void commonHUDMoveViewOn(const ILayer* layer) = 0;

    // The round's leftovers ------------------------------------------------------
    // Drops the background data provider of the level just played.
    virtual void destroyLevelBackgroundData() = 0;

    // Tutorial and story ---------------------------------------------------------
    virtual bool isTutorialPassed() const = 0;
    virtual bool isFirstLevelPassed() const = 0;
    // The tutorial's round for that level (null when it has none).
    virtual std::shared_ptr<ILevelRound> createTutorialGameFacade(const LevelId& levelId) = 0;
    virtual void storyLevelPassed(const LevelId& levelId, Done done) = 0;

    // Dialogs --------------------------------------------------------------------
    // Hands the level to the start-level dialog controller and shows its dialog.
    virtual void showStartLevelDialog(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId,
                                      bool expert) = 0;
    virtual bool isStartLevelDialogCurrent() const = 0;
    virtual void showMoreLivesDialog(bool overStartLevelDialog) = 0;
    // The more-coins controller's dialog; nothing when there is no such controller.
    virtual void showMoreCoinsControllerDialog() = 0;
    // The coin shop of the market controller, opened with no source.
    virtual void openCoinShop() = 0;
    virtual void showBgLoadingDialog() = 0;
    // The background-loading dialog's first-time showing; `done` when it is over.
    virtual void showBgLoadingDialogFirstTime(Done done) = 0;
    virtual void showTotemDialog() = 0;
    virtual void showInfiniteLivesDialog(uint32_t count) = 0;

    // Expert levels --------------------------------------------------------------
    virtual void showExpertLevelsDialog(bool openPacks, Done callback) = 0;
    virtual void showExpertProgressText() = 0;
    virtual bool isExpertLevelNewlyUnlocked(const LevelId& levelId) const = 0;
    // The dialog telling of newly unlocked expert levels, pointed at the map's expert button.
    virtual void showExpertLevelsUnlockedDialog() = 0;
    virtual void showExpertLevelsOffer(const LevelId& levelId) = 0;

    // Rewards, sales and rating --------------------------------------------------
    virtual void luckyCardCheckActivation(Done done) = 0;
    virtual bool isSaleRunning() const = 0;
    virtual void saleLevelPassed(const LevelId& levelId, Done done) = 0;
    virtual void rateUsTrigger(Done done) = 0;
    // Asks the rewards service for the inbox and updates the inbox controller with it.
    virtual void updateInbox() = 0;

    // The totem game -------------------------------------------------------------
    virtual void loadTotemBackground(const LevelId& totemLevel) = 0;
    // A new totem round (null when there is none to play).
    virtual std::shared_ptr<ITotemRound> createTotemGameFacade() = 0;
};

}  // namespace game
