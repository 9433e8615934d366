// The hub's side of a totem round: what the round reaches outside itself (the
// backend's totem proxy, the screen, the common HUD, sounds, texts and the
// background resources), the round the level road starts, and the offer dialog.
#include "app/AppTotem.h"

#include "app/AppLearning.h"
#include "app/ILevelRoadWorld.h"
#include "app/RoundLayers.h"
#include "app/TotemController.h"

#include <algorithm>

#include "backend/BackendServer.h"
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
#include "screen/audio/AudioEngine.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourceProcessor.h"
#include "dialogs/round/RoundLayerManager.h"
#include "learning/LearningController.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "Totem";

// The common HUD as the round switches it.
class TotemHUD final : public totem::ITotemCommonHUD {
public:
    // The HUD is asked for anew on every call, because it is null until the map has made it and a
    // pointer taken early would stay null. While there is none, each switch is dropped without a
    // word.
    explicit TotemHUD(std::function<CommonHUDController*()> hud) : hud_(std::move(hud)) {}
    void moveViewOn(const IGameHUDView* view) override {
        if (auto* hud = hud_ ? hud_() : nullptr) hud->moveViewOn(view);
    }
    void exitAvailability(bool available) override {
        if (auto* hud = hud_ ? hud_() : nullptr) hud->exitAvailability(available);
    }
    void menuAvailability(bool available) override {
        if (auto* hud = hud_ ? hud_() : nullptr) hud->menuAvailability(available);
    }
    void openMarketAvailability(bool available) override {
        if (auto* hud = hud_ ? hud_() : nullptr) hud->openMarketAvailability(available);
    }
    void setMoreLiveButtonVisible(bool visible) override {
        if (auto* hud = hud_ ? hud_() : nullptr) hud->setMoreLiveButtonVisible(visible);
    }

private:
    std::function<CommonHUDController*()> hud_;
};

// One totem round as the level road drives it.
class TotemRound final : public ITotemRound {
public:
    // The facade works on the services by reference, so the hub that owns them has to outlive the
    // round.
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
    explicit TotemLearningFlag(const AppLearning* learning) : learning_(learning) {}
    // The controller is looked up on each call. With no tutorial or no controller the answer is
    // true, so the round goes on as if the lesson had been taken.
    bool isTotemLearningPassed() const override {
        const LearningController* learning = learning_ ? learning_->controller() : nullptr;
        return !learning || learning->isTotemLearningPassed();
    }
    // Without a controller there is nowhere to record the flag, and the call does nothing.
    void totemLearningPassed() override {
        if (LearningController* learning = learning_ ? learning_->controller() : nullptr) learning->totemLearningPassed();
    }

private:
    const AppLearning* learning_;
};

}  // namespace

// Everything the rounds share, bundled behind one services table. The table holds raw pointers to
// the sibling members, and one of its callbacks captures this, so a hub must stay at one address;
// AppTotem keeps it on the heap for that.
struct AppTotem::Hub {
    // Layers, round layers, resources and processor are dereferenced here, so they have to be set
    // before the hub is made. Backend, audio, controller and tutorial may be null; each has its
    // own fallback below.
    explicit Hub(const AppTotem::Env& env)
        : layers(*env.layers, *env.roundLayers, LOG_TITLE),
          hud(env.commonHUD),
          sceneries(*env.resources, *env.processor, GameBackgroundDataStorage::roundArtResources()),
          learning(env.learning) {
        // The proxy is looked up once, while the hub is being made, and stays the same for every
        // round after. It is null when there is no backend or the backend has no such proxy, and
        // makeRound tests for that.
        BackendServer* backend = env.backend ? env.backend() : nullptr;
        services.proxy = backend ? backend->getProxyByClass<BackendTotemGameProxy>() : nullptr;
        services.layerManager = &layers;
        services.timers = env.timers;
        services.loc = [](const std::string& key) { return game::loc(key); };
        AudioEngine* audio = env.audio;
        services.playSound = [audio](const std::string& name) {
            if (audio) audio->playSFXFromPool(name);
        };
        TotemController* controller = env.controller;
        // The level is read from the controller whenever the round asks, so it follows the
        // controller's present state; without a controller there is no level.
        services.totemLevel = [controller] { return controller ? controller->levelId() : std::nullopt; };
        // A level without a preview gives an empty list of boosters.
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
    // Declared last, so it is destroyed first and its pointers to the members above never outlive
    // them.
    totem::TotemModuleServices services;
};

AppTotem::AppTotem(Env env) : env_(std::move(env)) {}

// Defined here, where Hub is a complete type, because the unique_ptr has to delete it.
AppTotem::~AppTotem() = default;

// Makes the hub on first use and keeps it, so later rounds and background loads share the same
// sceneries and views.
AppTotem::Hub& AppTotem::hub() {
    if (!hub_) hub_ = std::make_unique<Hub>(env_);
    return *hub_;
}

// Returns null, with a warning in the log, when a round can't be made yet, so the caller has to
// test the result. The environment is checked before hub() is called, since making the hub
// dereferences those pointers.
std::shared_ptr<ITotemRound> AppTotem::makeRound() {
    BackendServer* backend = env_.backend ? env_.backend() : nullptr;
    if (!backend || !env_.layers || !env_.roundLayers || !env_.resources || !env_.processor) {
        Log::w(LOG_TITLE, "no totem round is made before the game has loaded");
        return nullptr;
    }
    if (!hub().services.proxy) {
        Log::w(LOG_TITLE, "no totem round is made: the backend has no totem proxy");
        return nullptr;
    }
    // The size is handed over before the round is made, and again for each round, so the views
    // work with the layers' present size.
    ViewEnv::setGameSize(env_.layers->GAME_WIDTH(), env_.layers->GAME_HEIGHT());
    return std::make_shared<TotemRound>(hub_->services);
}

// Starts the load with an empty callback, so nothing is reported back when the background is
// ready. Without resources or a processor the request is dropped.
void AppTotem::loadBackground(const LevelId& totemLevel) {
    if (!env_.resources || !env_.processor) return;
    hub().sceneries.load(totem::TotemGameBackgroundDataStorage::levelResName(totemLevel), {});
}

void AppTotem::showTotemDialog() {
    if (env_.layers) env_.layers->showDialog(std::make_shared<TotemDialog>());
}

// Turns the round's own reward type into the one the level road takes. A round that ended without
// a prize still reports, with an empty reward, so the road learns of every end.
void AppTotem::onGameFinished(const std::optional<totem::RewardData>& won) {
    std::optional<RewardData> reward;
    // A negative count is raised to 0 before the cast; otherwise -1 would become 4294967295 as an
    // unsigned number.
    if (won) reward = RewardData{won->type, uint32_t(std::max(0, won->count))};
    if (env_.finished) env_.finished(reward);
}

// A totem round's "infinite_lives" prize: the news of its hours, with the time
// left as the player's lives hold it.
void AppTotem::showInfiniteLivesDialog(uint32_t hours) {
    if (!env_.layers || !env_.player) return;
    // The player's lives supply both numbers, so the hours shown are the ones they return and not
    // directly the argument.
    const auto [shownHours, secondsLeft] = env_.player->lives().createInfiniteLivesDialog(hours);
    env_.layers->showDialog(
        std::make_shared<InfiniteLivesDialog>(shownHours, uint32_t(std::max(0.0, secondsLeft))), false, true);
}

}  // namespace game
