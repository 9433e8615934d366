/*
 * Takes one round from the server request to the finish notice. start() asks for the deal,
 * onStartAnswer checks it, startGame() has the background prepared, and onBGPrepared fills the
 * injector and initializes the context, whose hook then sets the round going through the external
 * service. A refused start skips to the finish notice. Flags limit the start, the notice and the
 * teardown to one run each, and the callbacks given to the backend, the background storage and the
 * external service test alive_ before they touch this object.
 */
#include "game_management/module/totem/TotemGameFacade.h"

#include "core/destroyer/ContextDestroyer.h"
#include "core/destroyer/InjectionDestroyer.h"
#include "core/loading/LoadingOverlayController.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/services/MVCSBundleEx.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/outside/GameDialog.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/totem/StandInTotemViews.h"
#include "game_management/module/totem/TotemGameBackendService.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameContextConfig.h"
#include "game_management/module/totem/TotemGameExternalWorldService.h"
#include "game_management/module/totem/TotemModuleServices.h"

namespace game::totem {

// `services` is kept by reference and must outlive the facade. Without a proxy there is no
// backend, and start() then reports a failed request.
TotemGameFacade::TotemGameFacade(TotemModuleServices& services) : services_(services) {
    if (services_.proxy) backendService_ = std::make_shared<TotemGameBackendService>(*services_.proxy);
    if (services_.views) gameLayer_ = services_.views->createTotemGameLayer();
    // Covers both a missing views object and one that returns no layer.
    if (!gameLayer_) gameLayer_ = makeStandInTotemLayer();
    context_ = std::make_shared<mvc::Context>();
    MVCSBundleEx().extend(*context_);
    bus_ = std::make_shared<ContextRoundBus>(context_->injector().getInstance<runtime::EventDispatcher>());
    destroyer_->addChild(std::make_shared<ContextDestroyer>(context_));
    // Registered here but run by initialize() at the end of onBGPrepared, by which time
    // externalService_ exists.
    context_->afterInitializing([this] { contextInited(); });
}

TotemGameFacade::~TotemGameFacade() { destroy(); }

void TotemGameFacade::start() {
    if (destroyed_ || started_) return;
    started_ = true;
    if (services_.layerManager) {
        services_.layerManager->loadingOverlay().addLoadingProcess(this);
        // Remembers that this facade added a loading process, so that removeLoadingProcess() takes
        // it away once and only if it was added.
        loadingShown_ = true;
    }
    if (!backendService_) {
        // Uses the same path as a server error, so the player gets the alert and the round still
        // finishes.
        onStartAnswer(nullptr, "no connection to the game server");
        return;
    }
    // destroy() resets alive_, which makes this weak pointer expire; an answer that comes later is
    // dropped without using `this`.
    std::weak_ptr<bool> alive = alive_;
    backendService_->requestTotemGameStart([this, alive](const runtime::Json& data, const runtime::Json& error) {
        if (alive.lock()) onStartAnswer(data, error);
    });
}

void TotemGameFacade::onStartAnswer(const runtime::Json& data, const runtime::Json& error) {
    bool confirmed = false;
    // Only the JSON boolean true confirms the round: 1 or "true" counts as a refusal, as does any
    // answer that comes with an error.
    if (data.is_object())
        if (auto it = data.find("confirmed"); it != data.end() && it->is_boolean()) confirmed = it->get<bool>();
    if (error.is_null() && confirmed) {
        totemGameData_ = std::make_shared<TotemGameData>(data);
        startGame();
        return;
    }
    // An error, or an answer that does not confirm the round: the player is
    // told, and the round ends without a reward back to the map.
    const runtime::Json shown = !error.is_null() ? error : runtime::Json("the totem round was not confirmed");
    Log::w("TotemGameFacade", "level request error " + shown.dump());
    removeLoadingProcess();
    if (!services_.layerManager) {
        onTotemGameFinished(std::nullopt);
        return;
    }
    // An error that is a string is shown as it stands, any other value as its JSON text.
    auto alert = std::make_shared<GameDialog>(
        GameDialog::ALERT, services_.text("error_title"),
        services_.text("level_request_error") + "\n" + (shown.is_string() ? shown.get<std::string>() : shown.dump()));
    alert->destroyOnHide = true;
    // The button captures the layer manager and not the facade, because the alert can still be on
    // screen after the finish notice has led to the facade's destruction. The alert is captured
    // weakly, since a strong pointer in its own button would keep it alive for good.
    ILayerManager* layers = services_.layerManager;
    std::weak_ptr<GameDialog> weakAlert = alert;
    alert->buttons["confirm"] = [layers, weakAlert](const std::any&) {
        if (auto shownAlert = weakAlert.lock()) layers->hideDialog(shownAlert);
    };
    layers->showDialog(alert, false, true);
    // Posted without waiting for the player to close the alert. It comes last because a listener
    // may destroy the facade.
    onTotemGameFinished(std::nullopt);
}

void TotemGameFacade::startGame() {
    if (!totemGameData_) return;
    // With no level known, the deal keeps its default levelId and no boosters, and the background
    // is still requested.
    const std::optional<LevelId> level = services_.totemLevel ? services_.totemLevel() : std::nullopt;
    if (level) {
        totemGameData_->levelId = *level;
        if (services_.levelBoosters) totemGameData_->availableBoosters = services_.levelBoosters(*level);
    }
    std::weak_ptr<bool> alive = alive_;
    TotemGameBackgroundDataStorage::prepareBgDataProvider(
        totemGameData_->levelId, true,
        [this, alive](std::shared_ptr<TotemGameBackgroundDataProvider> provider) {
            if (alive.lock()) onBGPrepared(std::move(provider));
        },
        services_.loadResource, services_.releaseBackground);
}

void TotemGameFacade::onBGPrepared(std::shared_ptr<TotemGameBackgroundDataProvider> provider) {
    // A provider that arrives after destroy(), or once the context is initialized, is ignored;
    // going on would map everything a second time.
    if (destroyed_ || context_->isInitialized()) return;
    mvc::Injector& injector = context_->injector();
    // Queues the removal of a mapping. Call it after each mapValue below, or that mapping has no
    // undo step in destroyer_.
    auto mapped = [this](std::type_index type) {
        destroyer_->addChild(std::make_shared<InjectionDestroyer>(context_, type));
    };
    injector.mapValue<TotemGameBackgroundDataProvider>(provider);
    mapped(typeid(TotemGameBackgroundDataProvider));
    std::weak_ptr<bool> alive = alive_;
    externalService_ = std::make_shared<TotemGameExternalWorldService>(
        [this, alive](const std::optional<RewardData>& reward) {
            if (alive.lock()) onTotemGameFinished(reward);
        },
        services_.commonHUD);
    destroyer_->addChild(externalService_);
    injector.mapValue<TotemGameExternalWorldService>(externalService_);
    mapped(typeid(TotemGameExternalWorldService));
    if (backendService_) {
        injector.mapValue<TotemGameBackendService>(backendService_);
        mapped(typeid(TotemGameBackendService));
    }
    injector.mapValue<IRoundBus>(bus_);
    mapped(typeid(IRoundBus));
    // Built with an empty owner, this pointer refers to services_ without owning it, so releasing
    // the mapping cannot delete the caller's object. A weak_ptr made from it could never be
    // locked.
    injector.mapValue<TotemModuleServices>(std::shared_ptr<TotemModuleServices>(std::shared_ptr<TotemModuleServices>(), &services_));
    mapped(typeid(TotemModuleServices));
    // The values above have to be mapped by now, because the config's constructor looks them up
    // and treats missing ones as absent.
    context_->configure<TotemGameContextConfig>();
    context_->setContextView(gameLayer_);
    if (services_.layerManager) services_.layerManager->showLayer(gameLayer_);
    removeLoadingProcess();
    // Comes last: it triggers contextInited(), which hands out the deal, and by then the layer is
    // set and the loading overlay released.
    context_->initialize();
}

void TotemGameFacade::contextInited() {
    if (!externalService_) return;
    std::weak_ptr<TotemGameExternalWorldService> weakService = externalService_;
    context_->beforeDestroying([weakService] {
        if (auto service = weakService.lock()) service->destroyModel();
    });
    std::weak_ptr<bool> alive = alive_;
    // The steps are nested to keep their order: the service's gamePrepared() runs the outer
    // callback, which starts the animation, and onStartAnimationFinished() runs the inner one,
    // which starts play. Both test externalService_ as well, since destroy() resets it.
    externalService_->prepareGame(totemGameData_, [this, alive] {
        if (!alive.lock() || !externalService_) return;
        externalService_->startAnimation([this, alive] {
            if (alive.lock() && externalService_) externalService_->startGame();
        });
    });
}

void TotemGameFacade::onTotemGameFinished(const std::optional<RewardData>& reward) {
    if (finished_) return;
    // Set before the post, so a listener that causes another finish cannot send a second notice.
    // No member is used after the post, as the listener may destroy this object.
    finished_ = true;
    NotificationCenter::post(TotemGameFacadeNotifications::TOTEM_GAME_FINISHED, reward);
}

void TotemGameFacade::removeLoadingProcess() {
    if (!loadingShown_) return;
    loadingShown_ = false;
    if (services_.layerManager) services_.layerManager->loadingOverlay().removeLoadingProcess(this);
}

void TotemGameFacade::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Expires first, so callbacks set off by the teardown below no longer reach this object.
    alive_.reset();
    // The overlay knows this process by the facade's address, so the entry has to go while the
    // object still exists.
    removeLoadingProcess();
    destroyer_->destroy();
    // The backend service is not a child of destroyer_, so it is destroyed by hand, even when the
    // round never got as far as a context.
    if (backendService_) backendService_->destroy();
    if (gameLayer_) gameLayer_->destroy();
    gameLayer_.reset();
    externalService_.reset();
}

}  // namespace game::totem
