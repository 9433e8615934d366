#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_management/levels/LevelData.h"
#include "core/notifications/AppNotifications.h"
#include "model/LevelId.h"
#include "mvc/Context.h"
#include "runtime/Http.h"
#include "runtime/Json.h"

namespace game {

struct GameModuleServices;
class GameExternalWorldService;
class GameBackendService;
class IGameLayer;
class ContextRoundBus;
struct GameBackgroundDataProvider;

// The payload of "MainLayerNotifications_LEVEL_END".
struct LevelEndData {
    bool retry = false;
    bool next = false;
    bool share = false;
    bool won = false;
    // The round's final score and the stars it earned (none when lost or left).
    uint32_t score = 0;
    uint32_t stars = 0;
};

// One round of the card game, from the level request to the level-end
// notification: asks the server for the level, downloads and reads the file,
// builds the round's context, shows the game layer and walks the start of the
// round. The application hub creates one per round and destroys it after the
// level-end notification. A failed request, download or level file takes the
// loading overlay down, shows an alert and ends the round back to the map.
class GameFacade : public NotificationObserver, public IDestroyable {
public:
    explicit GameFacade(GameModuleServices& services);
    ~GameFacade() override;
    GameFacade(const GameFacade&) = delete;
    GameFacade& operator=(const GameFacade&) = delete;

    void start(const LevelId& levelId, uint32_t price, std::optional<std::vector<std::string>> boosterIdsToAutoUse);
    void startGame();
    void destroy() override;

    const LevelId& levelId() const { return levelId_; }
    bool isCurrentLevel() const { return isCurrentLevel_; }

    // For tools and tests: the round's context, bus and layer while they exist.
    const std::shared_ptr<mvc::Context>& context() const { return context_; }
    const std::shared_ptr<ContextRoundBus>& bus() const { return bus_; }
    const std::shared_ptr<IGameLayer>& gameLayer() const { return gameLayer_; }
    const std::shared_ptr<const LevelData>& levelData() const { return levelData_; }

    NotificationHandler notificationHandler(std::string_view method) override;

protected:
    // Hooks for subclasses (the tutorial's facade).
    virtual void startLevel(std::shared_ptr<const LevelData> data);
    // Installs the context's configuration (the base: the round's own).
    virtual void configureContext(mvc::Context& context);
    virtual void contextInited();

    const std::shared_ptr<GameExternalWorldService>& externalWorldService() const { return externalWorldService_; }
    // The server's extra deck cards are not added to the level (a level swapped in keeps its own deck size).
    void dropAdditionalDeckCards() { additionalDeckCards_ = 0; }

private:
    void onLevelRequested(std::optional<std::string> url, int32_t additionalDeckCards, bool freeAdditionalCards,
                          const runtime::Json& error);
    void downloadLevel(const std::string& address);
    void onLevelDownloaded(const runtime::HttpResponse& response);
    void onLevelFailed(const std::string& detail);
    void buildContext(std::shared_ptr<GameBackgroundDataProvider> backgroundDataProvider);
    void onLevelPrepared(const std::vector<std::string>& availableBoosters);
    void onBackgroundReady();
    void onStartAnimationFinished();
    void sendStart();
    void onGameEnd(const GameFinishInfo& info, bool retry, bool next, bool share);
    void onGameInvalid();
    void removeLoadingProcess();

    GameModuleServices& services_;
    std::shared_ptr<Destroyer> destroyer_ = std::make_shared<Destroyer>();
    std::shared_ptr<IGameLayer> gameLayer_;
    std::shared_ptr<mvc::Context> context_;
    std::shared_ptr<ContextRoundBus> bus_;
    LevelId levelId_;
    bool isCurrentLevel_ = false;
    uint32_t price_ = 0;
    int32_t additionalDeckCards_ = 0;
    bool freeAdditionalCards_ = false;
    std::vector<std::string> boostersToAutoUse_;
    std::shared_ptr<const LevelData> levelData_;  // as parsed; the round adds its extra deck cards itself
    std::shared_ptr<GameBackgroundDataProvider> backgroundDataProvider_;
    std::shared_ptr<GameExternalWorldService> externalWorldService_;
    std::shared_ptr<GameBackendService> backendService_;
    runtime::HttpRequestId download_ = 0;
    bool loadingShown_ = false;
    bool observingPregame_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
