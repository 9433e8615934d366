#pragma once

#include <functional>
#include <memory>

#include "runtime/Json.h"

namespace game {

class AppFreeCoins;
class BackendServer;
class LayerManager;
class Player;
class ProgressRecoveryController;

// The hub's part for the progress recovery: the login's recovery point, the
// question when Play is pressed, and the state the server sends back applied
// like a login.
class AppProgressRecovery {
public:
    struct Env {
        LayerManager* layers = nullptr;
        Player* player = nullptr;
        // The server facade of the moment.
        std::function<BackendServer*()> backend;
        // The free coins, which take a recovered state's bonus coins as a login's.
        AppFreeCoins* freeCoins = nullptr;
        // Applies a login answer's payload to the storages and the player.
        std::function<void(const runtime::Json& data)> updateUserProgress;
        // The map, once built, shows the player's progress as it is now.
        std::function<void()> updateMap;
        // Starts the game; and whether it has started.
        std::function<void()> start;
        std::function<bool()> started;
    };
    explicit AppProgressRecovery(Env env);
    ~AppProgressRecovery();

    ProgressRecoveryController& controller() const { return *controller_; }
    // A login answer: its bonuses kept for a recovered state, its recovery
    // point handed over (a second login finds the first's still waiting: that one stays).
    void onLogin(const runtime::Json& data);
    // Play was pressed: the recovery question first when the login found a saved state, else the game.
    void startOrAsk();

private:
    void applyRecoveredState(const runtime::Json& state);

    Env env_;
    std::unique_ptr<ProgressRecoveryController> controller_;
    // The first login's bonuses and daily bonus coins, which a recovered state comes without.
    runtime::Json loginBonuses_ = runtime::Json::object();
};

}  // namespace game
