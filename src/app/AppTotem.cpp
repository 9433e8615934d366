// The hub's side of a totem round: what the round reaches outside itself (the
// backend's totem proxy, the screen, the common HUD, sounds, texts and the
// background resources), the round the level road starts, and the offer dialog.
#include "app/App.h"
#include "app/RoundLayers.h"

#include <algorithm>

#include "backend/proxies/BackendTotemGameProxy.h"
#include "configuration/IslandsStorage.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "dialogs/info/ImageInfoDialog.h"
#include "dialogs/market/InfiniteLivesDialog.h"
#include "player/Player.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameFacade.h"
#include "game_management/module/totem/TotemModuleServices.h"
#include "game_view/ViewEnv.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/totem/TotemGameLayer.h"
#include "graphics/hud/CommonHUDController.h"
#include "learning/LearningController.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "Totem";

// The common HUD as the round switches it.
class TotemHUD final : public totem::ITotemCommonHUD {
public:
    explicit TotemHUD(App& app) : app_(app) {}
    void moveViewOn(const IGameHUDView* view) override {
        if (auto* hud = app_.commonHUDController()) hud->moveViewOn(view);
    }
    void exitAvailability(bool available) override {
        if (auto* hud = app_.commonHUDController()) hud->exitAvailability(available);
    }
    void menuAvailability(bool available) override {
        if (auto* hud = app_.commonHUDController()) hud->menuAvailability(available);
    }
    void openMarketAvailability(bool available) override {
        if (auto* hud = app_.commonHUDController()) hud->openMarketAvailability(available);
    }
    void setMoreLiveButtonVisible(bool visible) override {
        if (auto* hud = app_.commonHUDController()) hud->setMoreLiveButtonVisible(visible);
    }

private:
    App& app_;
};

// One totem round as the level road drives it.
class TotemRound final : public ITotemRound {
public:
    explicit TotemRound(totem::TotemModuleServices& services) : facade_(services) {}
    void start() override { facade_.start(); }
    void destroy() override { facade_.destroy(); }

private:
    totem::TotemGameFacade facade_;
};

// The totem tutorial's flag, kept with the player's client values by the
// tutorial's bookkeeping; a game without the tutorial (--no-tutorial) counts it
// as passed.
class TotemLearningFlag final : public totem::ITotemLearning {
public:
    explicit TotemLearningFlag(const App& app) : app_(app) {}
    bool isTotemLearningPassed() const override {
        const LearningController* learning = app_.learningController();
        return !learning || learning->isTotemLearningPassed();
    }
    void totemLearningPassed() override {
        if (LearningController* learning = app_.learningController()) learning->totemLearningPassed();
    }

private:
    const App& app_;
};

}  // namespace

struct App::TotemHub {
    explicit TotemHub(App& app)
        : layers(*app.layerManager_, *app.roundLayers_, LOG_TITLE),
          hud(app),
          sceneries(*app.resourceManager_, *app.resourceProcessor_, GameBackgroundDataStorage::roundArtResources()),
          learning(app) {
        services.proxy = app.backend_ ? app.backend_->getProxyByClass<BackendTotemGameProxy>() : nullptr;
        services.layerManager = &layers;
        services.timers = &app.host_.frameLoop().timers();
        services.loc = [](const std::string& key) { return game::loc(key); };
        AudioEngine* audio = app.audioEngine_.get();
        services.playSound = [audio](const std::string& name) {
            if (audio) audio->playSFXFromPool(name);
        };
        TotemController* controller = app.totemController_.get();
        services.totemLevel = [controller] { return controller ? controller->levelId() : std::nullopt; };
        services.levelBoosters = [](const LevelId& level) {
            const auto preview = IslandsStorage::getLevelPreview(level);
            return preview ? preview->availableBoosters() : std::vector<std::string>{};
        };
        services.loadResource = [this](const std::string& name, std::function<void()> done) { sceneries.load(name, std::move(done)); };
        services.releaseBackground = [this](const totem::TotemGameBackgroundDataProvider& provider) {
            sceneries.dispose(provider.res());
        };
        services.commonHUD = &hud;
        services.learning = &learning;
        services.views = &views;
    }

    RoundLayers layers;
    TotemHUD hud;
    ResourceManagerSceneryResources sceneries;
    TotemLearningFlag learning;
    totem::TotemGameViews views;
    totem::TotemModuleServices services;
};

std::shared_ptr<ITotemRound> App::makeTotemRound() {
    if (!backend_ || !layerManager_ || !roundLayers_ || !resourceManager_ || !resourceProcessor_) {
        Log::w(LOG_TITLE, "no totem round is made before the game has loaded");
        return nullptr;
    }
    if (!totemHub_) totemHub_ = std::make_shared<TotemHub>(*this);
    if (!totemHub_->services.proxy) {
        Log::w(LOG_TITLE, "no totem round is made: the backend has no totem proxy");
        return nullptr;
    }
    ViewEnv::setGameSize(layerManager_->GAME_WIDTH(), layerManager_->GAME_HEIGHT());
    return std::make_shared<TotemRound>(totemHub_->services);
}

void App::loadTotemBackground(const LevelId& totemLevel) {
    if (!resourceManager_ || !resourceProcessor_) return;
    if (!totemHub_) totemHub_ = std::make_shared<TotemHub>(*this);
    totemHub_->sceneries.load(totem::TotemGameBackgroundDataStorage::levelResName(totemLevel), {});
}

void App::showTotemDialog() {
    if (layerManager_) layerManager_->showDialog(std::make_shared<TotemDialog>());
}

void App::onTotemGameFinished(const std::optional<totem::RewardData>& won) {
    if (!levelRoad_) return;
    std::optional<RewardData> reward;
    if (won) reward = RewardData{won->type, uint32_t(std::max(0, won->count))};
    levelRoad_->onTotemGameFinished(reward);
}

}  // namespace game

namespace game {

// A totem round's "infinite_lives" prize: the news of its hours, with the time
// left as the player's lives hold it.
void App::LevelRoadWorld::showInfiniteLivesDialog(uint32_t hours) {
    if (!app_.layerManager_ || !app_.player_) return;
    const auto [shownHours, secondsLeft] = app_.player_->lives().createInfiniteLivesDialog(hours);
    app_.layerManager_->showDialog(
        std::make_shared<InfiniteLivesDialog>(shownHours, uint32_t(std::max(0.0, secondsLeft))), false, true);
}

}  // namespace game
