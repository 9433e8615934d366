#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ILevelRoadWorld.h"
#include "app/RewardData.h"
#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "configuration/IslandsStorage.h"
#include "model/LevelId.h"
#include "game_management/module/GameFacade.h"
#include "model/IBuyable.h"
#include "model/LevelStars.h"
#include "model/StartLevelData.h"

namespace game {

class FunctionsQueue;
class IBGLoadingController;
class LayerManager;
class Player;
class TotemController;

struct GameModuleServices;

// A card-game round over a GameFacade.
class GameFacadeRound : public ILevelRound {
public:
    explicit GameFacadeRound(std::shared_ptr<GameFacade> facade);
    // A factory of plain rounds over the services (which must outlive the rounds).
    static std::function<std::shared_ptr<ILevelRound>(const LevelId&)> factory(GameModuleServices& services);
    void start(const LevelId& levelId, uint32_t price,
               std::optional<std::vector<std::string>> boosterIdsToAutoUse) override;
    const LevelId& levelId() const override;
    bool isCurrentLevel() const override;
    void destroy() override;
    const std::shared_ptr<GameFacade>& facade() const { return facade_; }

private:
    std::shared_ptr<GameFacade> facade_;
};

// The road of one level: from the click on a level mark through the
// start-level dialog and the entry price, the round itself, back to the map
// with its queue of animations, and on to the next level; and the same for
// the totem mini-game. Holds at most one round and one totem round.
//
// The road reaches the map, the HUD, the dialogs and the tutorial through its
// world; rounds come from the factory the hub gives it (the tutorial's round
// comes from the world while the tutorial is not passed).
class LevelRoad : public NotificationObserver, public IDestroyable {
public:
    using RoundFactory = std::function<std::shared_ptr<ILevelRound>(const LevelId& levelId)>;

    // Everything must outlive the road; the layer manager and the
    // background-loading controller may be missing (no layer to return to,
    // background loading counts as complete).
    LevelRoad(Player& player, TotemController& totem, ILevelRoadWorld& world, RoundFactory createGameFacade,
              LayerManager* layers = nullptr, IBGLoadingController* bgLoading = nullptr);
    ~LevelRoad() override;
    LevelRoad(const LevelRoad&) = delete;
    LevelRoad& operator=(const LevelRoad&) = delete;

    // Observes the level-mark click, the dialog's play and the round's level end.
    void listen();

    void onStartLevelClicked(const LevelId& levelId);
    void showStartLevel(const LevelPreviewPtr& preview, const LevelStars& stars, bool expert);
    void startLevel(const StartLevelData& data);
    void skipPregameAnimation();
    void onLevelEnd(const LevelEndData& data);
    void showMoreLivesDialog();
    void showMoreCoinsDialog();
    void showExpertLevelsDialog(bool openPacks = false, std::function<void()> callback = {});

    void showTotemDialogIfNeeded();
    void onTotemClicked();
    void prepareStartTotemGame();
    void startTotemGame();
    void onTotemGameFinished(const std::optional<RewardData>& reward = std::nullopt);

    const std::shared_ptr<ILevelRound>& currentGameFacade() const { return currentGameFacade_; }
    const std::shared_ptr<ITotemRound>& totemGameFacade() const { return totemGameFacade_; }

    // Stops observing, drops the map's queue and destroys both rounds.
    void destroy() override;

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void destroyCurrentGame();
    void destroyTotemGame();
    void returnHUDToMap();
    void buildMapQueue(const LevelId& level, bool won, bool retry, bool next, bool currentLevel);
    void afterMapQueue(const LevelId& level, const LevelId& nextLevel, const std::optional<LevelId>& levelToStart,
                       bool firstWin);
    void startNextLevel(const std::optional<LevelId>& levelToStart);
    const ILayer* currentLayer() const;
    // A callback that does nothing once the road is destroyed.
    std::function<void()> guarded(std::function<void()> fn) const;
    void onGameLayerReady();

    Player& player_;
    TotemController& totem_;
    ILevelRoadWorld& world_;
    RoundFactory createGameFacade_;
    LayerManager* layers_;
    IBGLoadingController* bgLoading_;
    std::shared_ptr<ILevelRound> currentGameFacade_;
    // Whether the round's level had been won before this round began.
    bool roundLevelWonBefore_ = false;
    std::shared_ptr<ITotemRound> totemGameFacade_;
    // A round ends from inside its own callbacks: it is destroyed at once but
    // released only when the next one of its kind goes, never under its own feet.
    std::shared_ptr<ILevelRound> retiredGameFacade_;
    std::shared_ptr<ITotemRound> retiredTotemGameFacade_;
    std::shared_ptr<FunctionsQueue> mapQueue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
