#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/model/actions/GameActions.h"
#include "model/LevelId.h"
#include "mvc/Injector.h"
#include "model/LevelStars.h"
#include "runtime/Json.h"

namespace game {

class BackendGameProxy;
class GameModel;
class GamePlayerBudget;
class Player;

// The round's one door to the game server: reports chosen records as they
// happen, sends the whole log at the end and hands back the verdict.
class GameBackendService : public BaseActor, public IDestroyable {
public:
    GameBackendService(BackendGameProxy& proxy, Player* player, bool coinsGame)
        : proxy_(&proxy), player_(player), coinsGame_(coinsGame) {}

    // Takes the round's model, budget and bus.
    void inject(mvc::Injector& injector);

    // Called for every record of every performed list, in order.
    void onAction(const ActionPtr& action);
    void validateGame(const std::vector<runtime::Json>& actions, const LevelStars& stars, uint32_t cardsLeft,
                      std::function<void(bool)> onValidate);
    void sendGameAdsBonusFetched(int32_t coinsBonus, const LevelId& levelId);

    void destroy() override;

private:
    BackendGameProxy* proxy_;
    Player* player_;
    bool coinsGame_;
    std::weak_ptr<GameModel> model_;
    std::weak_ptr<GamePlayerBudget> budget_;
    std::shared_ptr<IRoundBus> bus_;
};

}  // namespace game
