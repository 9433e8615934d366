#pragma once

#include <functional>
#include <optional>

#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/totem/TotemGameData.h"
#include "mvc/Injector.h"

namespace game::totem {

class ITotemCommonHUD;

// The totem round's bridge to the application: holds the facade's callbacks,
// takes the common HUD over for the round and gives it back at the end.
class TotemGameExternalWorldService : public BaseActor, public IDestroyable {
public:
    // The name under which the HUD mediator maps its view in the injector.
    static constexpr const char* HUD_VIEW = "TotemGameHUDMediator";
    using EndCallback = std::function<void(const std::optional<RewardData>&)>;

    TotemGameExternalWorldService(EndCallback onEnd, ITotemCommonHUD* commonHUD)
        : onEnd_(std::move(onEnd)), commonHUD_(commonHUD) {}
    void inject(mvc::Injector& injector);

    // Once a round: keeps the callback, hands the deal to the round, takes the HUD over.
    void prepareGame(std::shared_ptr<TotemGameData> data, std::function<void()> callback);
    void gamePrepared();
    void startAnimation(std::function<void()> callback);
    void onStartAnimationFinished();
    void startGame();
    // Opens the help dialog on its first page; nothing in a round calls it.
    void openHelp();
    void onTotemGameFinish(const std::optional<RewardData>& wonReward);
    void destroyModel();
    void destroy() override;

private:
    EndCallback onEnd_;
    ITotemCommonHUD* commonHUD_;
    mvc::Injector* injector_ = nullptr;
    std::function<void()> prepareCallback_;
    std::function<void()> startAnimationCallback_;
};

}  // namespace game::totem
