#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/LevelId.h"

namespace display {
class Stage;
}
namespace runtime {
class IRandomSource;
class Timers;
}

namespace game {

class AppFreeCoins;
class AppLearning;
class AppPaymentLog;
class AppShop;
class AudioEngine;
class BackendServer;
class CommonHUDController;
class CommonHUDHub;
class ILevelRound;
class INetworkManager;
class LayerManager;
class Player;
class RoundLayerManager;
class RoundStartLevelDialog;

// The hub's part for a round of cards: what a round reaches outside itself
// (the backend's game proxy, the player, the screen, sounds and texts) and the
// factory the level road makes rounds with.
class AppRound {
public:
    struct Env {
        LayerManager* layers = nullptr;
        RoundLayerManager* roundLayers = nullptr;
        RoundStartLevelDialog* startLevelDialog = nullptr;
        AudioEngine* audio = nullptr;
        runtime::Timers* timers = nullptr;
        runtime::IRandomSource* random = nullptr;
        INetworkManager* network = nullptr;
        Player* player = nullptr;
        AppPaymentLog* paymentLog = nullptr;
        AppLearning* learning = nullptr;
        AppShop* shop = nullptr;
        AppFreeCoins* freeCoins = nullptr;
        CommonHUDHub* commonHUDHub = nullptr;
        display::Stage* stage = nullptr;
        // The server facade of the moment.
        std::function<BackendServer*()> backend;
        // The one common HUD, null before the map has made it.
        std::function<CommonHUDController*()> commonHUD;
        // The run's "seed": every round is dealt from it.
        std::optional<std::string> seed;
    };
    explicit AppRound(Env env);
    ~AppRound();

    // A round of the level road; none before the game has loaded.
    std::shared_ptr<ILevelRound> makeRound(const LevelId& levelId);

private:
    struct Hub;
    Env env_;
    std::unique_ptr<Hub> hub_;
};

}  // namespace game
