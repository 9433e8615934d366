#pragma once

#include <memory>
#include <optional>

#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "game_management/module/totem/TotemGameData.h"
#include "mvc/Context.h"
#include "runtime/EventKey.h"
#include "runtime/Json.h"

namespace game {
class ContextRoundBus;
class IGameLayer;
}  // namespace game

namespace game::totem {

class TotemGameBackendService;
class TotemGameExternalWorldService;
struct TotemGameBackgroundDataProvider;
struct TotemModuleServices;

struct TotemGameFacadeNotifications {
    static constexpr const char* PREFIX = "TotemGameFacadeNotifications_";
    // The won reward, or none.
    static constexpr runtime::EventKey<std::optional<RewardData>> TOTEM_GAME_FINISHED{
        "TotemGameFacadeNotifications_TOTEM_GAME_FINISHED"};
};

// The entry of the totem mode: asks the server for the deal, prepares the
// background, builds the round's context on its own layer and drives the
// round's start; posts "TotemGameFacadeNotifications_TOTEM_GAME_FINISHED" at
// the end. The hub creates one per round and destroys it after that post.
class TotemGameFacade : public IDestroyable {
public:
    explicit TotemGameFacade(TotemModuleServices& services);
    ~TotemGameFacade() override;
    TotemGameFacade(const TotemGameFacade&) = delete;
    TotemGameFacade& operator=(const TotemGameFacade&) = delete;

    void start();
    void startGame();
    void destroy() override;

    // For tools and tests.
    const std::shared_ptr<mvc::Context>& context() const { return context_; }
    const std::shared_ptr<ContextRoundBus>& bus() const { return bus_; }
    const std::shared_ptr<IGameLayer>& gameLayer() const { return gameLayer_; }
    const std::shared_ptr<TotemGameData>& totemGameData() const { return totemGameData_; }
    bool finished() const { return finished_; }

private:
    void onStartAnswer(const runtime::Json& data, const runtime::Json& error);
    void onBGPrepared(std::shared_ptr<TotemGameBackgroundDataProvider> provider);
    void contextInited();
    void onTotemGameFinished(const std::optional<RewardData>& reward);
    void removeLoadingProcess();

    TotemModuleServices& services_;
    std::shared_ptr<Destroyer> destroyer_ = std::make_shared<Destroyer>();
    std::shared_ptr<IGameLayer> gameLayer_;
    std::shared_ptr<mvc::Context> context_;
    std::shared_ptr<ContextRoundBus> bus_;
    std::shared_ptr<TotemGameData> totemGameData_;
    std::shared_ptr<TotemGameExternalWorldService> externalService_;
    std::shared_ptr<TotemGameBackendService> backendService_;
    bool started_ = false;
    bool loadingShown_ = false;
    bool finished_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::totem
