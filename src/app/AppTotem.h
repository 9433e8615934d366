#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/RewardData.h"
#include "model/LevelId.h"

namespace runtime {
class Timers;
}

namespace game {

namespace totem {
struct RewardData;
}
class AppLearning;
class AudioEngine;
class BackendServer;
class CommonHUDController;
class ITotemRound;
class LayerManager;
class Player;
class ResourceManager;
class ResourceProcessor;
class RoundLayerManager;
class TotemController;

// The hub's part for a totem round: what the round reaches outside itself (the
// backend's totem proxy, the screen, the common HUD, sounds, texts and the
// background resources), the round the level road starts, and the offer dialog.
class AppTotem {
public:
    struct Env {
        LayerManager* layers = nullptr;
        RoundLayerManager* roundLayers = nullptr;
        ResourceManager* resources = nullptr;
        ResourceProcessor* processor = nullptr;
        runtime::Timers* timers = nullptr;
        AudioEngine* audio = nullptr;
        Player* player = nullptr;
        TotemController* controller = nullptr;
        // The tutorial's totem flag.
        AppLearning* learning = nullptr;
        // The server facade of the moment.
        std::function<BackendServer*()> backend;
        // The one common HUD, null before the map has made it.
        std::function<CommonHUDController*()> commonHUD;
        // The level road's end of a totem round, with its prize.
        std::function<void(const std::optional<RewardData>& reward)> finished;
    };
    explicit AppTotem(Env env);
    ~AppTotem();

    // A totem round for the level road; none before the game has loaded.
    std::shared_ptr<ITotemRound> makeRound();
    void loadBackground(const LevelId& totemLevel);
    void showTotemDialog();
    // A totem round has ended, won with a prize or not.
    void onGameFinished(const std::optional<totem::RewardData>& won);
    // A totem round's "infinite_lives" prize: the news of its hours.
    void showInfiniteLivesDialog(uint32_t hours);

private:
    struct Hub;
    Hub& hub();

    Env env_;
    std::unique_ptr<Hub> hub_;
};

}  // namespace game
