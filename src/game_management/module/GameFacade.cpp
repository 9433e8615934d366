#include "game_management/module/GameFacade.h"

#include "backend/BackendGameProxy.h"
#include "backend/crypto/IDataCryptographer.h"
#include "core/destroyer/ContextDestroyer.h"
#include "core/destroyer/InjectionDestroyer.h"
#include "core/loading/LoadingOverlayController.h"
#include "core/logger/Log.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "core/services/MVCSBundleEx.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameBackendService.h"
#include "game_management/module/GameContextConfig.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/GameDialog.h"
#include "game_management/module/outside/ILayerManager.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "player/Player.h"
#include "runtime/Files.h"

namespace game {

GameFacade::GameFacade(GameModuleServices& services) : services_(services) {
    // The round's layer and its views are made once the art they draw has
    // come (buildContext): on a page that fetches the round's art when the
    // round starts, a view made before would find none.
    context_ = std::make_shared<mvc::Context>();
    MVCSBundleEx().extend(*context_);
    bus_ = std::make_shared<ContextRoundBus>(context_->injector().getInstance<runtime::EventDispatcher>());
    destroyer_->addChild(std::make_shared<ContextDestroyer>(context_));
    context_->afterInitializing([this] { contextInited(); });
}

GameFacade::~GameFacade() { destroy(); }

NotificationHandler GameFacade::notificationHandler(std::string_view method) {
    static const NotificationHandlers<GameFacade> handlers{{"startGame", &GameFacade::startGame}};
    return handlers.bind(*this, method);
}

void GameFacade::start(const LevelId& levelId, uint32_t price, std::optional<std::vector<std::string>> boosterIdsToAutoUse) {
    if (destroyed_) return;
    if (services_.layerManager) {
        services_.layerManager->loadingOverlay().addLoadingProcess(this);
        loadingShown_ = true;
    }
    levelId_ = levelId;
    price_ = price;
    boostersToAutoUse_ = boosterIdsToAutoUse ? std::move(*boosterIdsToAutoUse) : std::vector<std::string>{};
    isCurrentLevel_ = services_.player && services_.player->getPlayerProgress(levelId.expert()).currentLevel() == levelId;
    if (services_.gameProxy) {
        std::weak_ptr<bool> alive = alive_;
        services_.gameProxy->requestLevel(levelId, price,
                                          [this, alive](std::optional<std::string> url, int32_t cards, bool free,
                                                        const runtime::Json& error) {
                                              if (alive.lock()) onLevelRequested(std::move(url), cards, free, error);
                                          });
    }
    if (services_.paymentLog) services_.paymentLog->startLevel(levelId);
}

void GameFacade::onLevelRequested(std::optional<std::string> url, int32_t additionalDeckCards, bool freeAdditionalCards,
                                  const runtime::Json& error) {
    additionalDeckCards_ = additionalDeckCards;
    freeAdditionalCards_ = freeAdditionalCards;
    if (!error.is_null() || !url) {
        const runtime::Json shown = error.is_null() ? runtime::Json("no level address") : error;
        Log::w("GameFacade", "level request error " + shown.dump());
        onLevelFailed(shown.is_string() ? shown.get<std::string>() : shown.dump());
        return;
    }
    std::string address = *url;
    // A copy on this device (downloaded or packed with the game) is read from
    // its file, on the next timer turn as a download would arrive.
    if (address.rfind("file://", 0) == 0) {
        const std::string path = address.substr(7);
        std::weak_ptr<bool> alive = alive_;
        auto readLocal = [this, alive, path] {
            if (!alive.lock()) return;
            runtime::HttpResponse response;
            if (auto bytes = runtime::Files::readFile(path)) {
                response.status = 200;
                response.body = std::move(*bytes);
            } else {
                response.error = "cannot read " + path;
            }
            onLevelDownloaded(response);
        };
        if (services_.timers)
            services_.timers->setTimeout(readLocal, 0);
        else
            readLocal();
        return;
    }
    downloadLevel(address);
}

void GameFacade::downloadLevel(const std::string& url) {
    std::string address = url;
    // A cache breaker for level files served as they are; it joins a query the address already has.
    if (address.find(".json") != std::string::npos) {
        const int64_t now = services_.clock ? services_.clock->epochMs() : runtime::Clock::instance().epochMs();
        address += (address.find('?') == std::string::npos ? "?time=" : "&time=") + std::to_string(now);
    }
    if (!services_.http) {
        onLevelFailed("no connection");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    download_ = services_.http->get(address, [this, alive, url](const runtime::HttpResponse& response) {
        if (!alive.lock()) return;
        download_ = 0;
        // Offline, the loading overlay goes and the lost connection's dialog
        // shows; once back online the file is asked for again under the overlay.
        if (!response.ok() && services_.network && !services_.network->isAvailable()) {
            Log::w("GameFacade", "the level file " + url + " cannot be had offline; waiting for the network");
            removeLoadingProcess();
            services_.network->alertNoInternet(
                [this, alive, url] {
                    if (!alive.lock() || destroyed_) return;
                    if (services_.layerManager && !loadingShown_) {
                        services_.layerManager->loadingOverlay().addLoadingProcess(this);
                        loadingShown_ = true;
                    }
                    downloadLevel(url);
                },
                true);
            return;
        }
        onLevelDownloaded(response);
    });
}

void GameFacade::onLevelDownloaded(const runtime::HttpResponse& response) {
    if (!response.ok()) {
        const std::string text = !response.error.empty() ? response.error : "HTTP status " + std::to_string(response.status);
        Log::w("GameFacade", "loading level error " + text);
        onLevelFailed(text);
        return;
    }
    const std::string text = response.text();
    runtime::JsonError jsonError;
    std::optional<runtime::Json> object = runtime::parseJson(text, &jsonError);
    try {
        if (!object) {
            // Ciphered text never opens like a JSON document: one that does is
            // a plain level file that is broken, too deep or too large.
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            const bool plainForm = first != std::string::npos && (text[first] == '{' || text[first] == '[');
            if (plainForm || !services_.cryptographer)
                throw std::runtime_error("the level file is not JSON (byte " + std::to_string(jsonError.offset) +
                                         "): " + jsonError.message);
            object = services_.cryptographer->decrypt(text);
        }
        levelData_ = std::make_shared<LevelData>(*object);
    } catch (const std::exception& e) {
        // The parser's words are for the log: the player hears that the file came damaged.
        Log::w("GameFacade", std::string("level file error ") + e.what());
        onLevelFailed(services_.text("level_file_damaged"));
        return;
    }
    if (!observingPregame_) {
        observingPregame_ = true;
        NotificationCenter::addObserver(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE, *this, "startGame");
    }
    NotificationCenter::post(GameFacadeNotifications::LEVEL_LOADED);
}

// The player is not left under the loading overlay: it goes, an alert says
// why, and closing the alert ends the round back to the map.
void GameFacade::onLevelFailed(const std::string& detail) {
    removeLoadingProcess();
    if (!services_.layerManager) {
        NotificationCenter::post(MainLayerNotifications::LEVEL_END, LevelEndData{});
        return;
    }
    auto alert = std::make_shared<GameDialog>(GameDialog::ALERT, services_.text("error_title"),
                                              services_.text("level_request_error") + "\n" + detail);
    alert->destroyOnHide = true;
    ILayerManager* layers = services_.layerManager;
    // That alert, never whichever dialog is on top by then.
    std::weak_ptr<GameDialog> weakAlert = alert;
    alert->buttons["confirm"] = [layers, weakAlert](const std::any&) {
        if (auto shown = weakAlert.lock()) layers->hideDialog(shown);
    };
    std::weak_ptr<bool> alive = alive_;
    alert->hiddenHandlers.push_back([alive](GameDialog&) {
        if (!alive.lock()) return;
        LevelEndData end;
        NotificationCenter::post(MainLayerNotifications::LEVEL_END, end);
    });
    layers->showDialog(alert, false, true);
}

void GameFacade::startGame() {
    if (observingPregame_) {
        observingPregame_ = false;
        NotificationCenter::removeObserver(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE, *this, "startGame");
    }
    if (!levelData_) return;
    startLevel(levelData_);
}

void GameFacade::startLevel(std::shared_ptr<const LevelData> data) {
    levelData_ = std::move(data);
    std::weak_ptr<bool> alive = alive_;
    auto pools = [this, alive](std::shared_ptr<GameBackgroundDataProvider> provider) {
        if (!alive.lock()) return;
        auto build = [this, alive, provider] {
            if (alive.lock()) buildContext(provider);
        };
        if (services_.viewPreparation)
            services_.viewPreparation->initPools(build);
        else
            build();
    };
    if (services_.viewPreparation)
        services_.viewPreparation->prepareBgDataProvider(levelId_, true, pools);
    else
        pools(std::make_shared<GameBackgroundDataProvider>(GameBackgroundDataProvider{levelId_, nullptr, {}}));
}

void GameFacade::configureContext(mvc::Context& context) { context.configure<GameContextConfig>(); }

void GameFacade::buildContext(std::shared_ptr<GameBackgroundDataProvider> provider) {
    if (destroyed_) return;
    backgroundDataProvider_ = provider;
    mvc::Injector& injector = context_->injector();
    auto mapped = [this](std::type_index type) {
        destroyer_->addChild(std::make_shared<InjectionDestroyer>(context_, type));
    };
    injector.mapValue<GameBackgroundDataProvider>(provider);
    mapped(typeid(GameBackgroundDataProvider));
    std::weak_ptr<bool> alive = alive_;
    externalWorldService_ = std::make_shared<GameExternalWorldService>(
        levelId_,
        [this, alive](const GameFinishInfo& info, bool retry, bool next, bool share) {
            if (alive.lock()) onGameEnd(info, retry, next, share);
        },
        [this, alive] {
            if (alive.lock()) onGameInvalid();
        },
        services_);
    injector.mapValue<GameExternalWorldService>(externalWorldService_);
    mapped(typeid(GameExternalWorldService));
    if (services_.gameProxy) {
        backendService_ = std::make_shared<GameBackendService>(*services_.gameProxy, services_.player, services_.coinsGame);
        injector.mapValue<GameBackendService>(backendService_);
        mapped(typeid(GameBackendService));
    }
    // The round's bus and its view of the outside world.
    injector.mapValue<IRoundBus>(bus_);
    mapped(typeid(IRoundBus));
    injector.mapValue<GameModuleServices>(std::shared_ptr<GameModuleServices>(std::shared_ptr<GameModuleServices>(), &services_));
    mapped(typeid(GameModuleServices));

    if (!gameLayer_ && services_.gameViews) gameLayer_ = services_.gameViews->createGameLayer();
    if (!gameLayer_) gameLayer_ = StandInGameLayer::withStandInViews();
    configureContext(*context_);
    context_->setContextView(gameLayer_);
    NotificationCenter::post(GameFacadeNotifications::GAME_LAYER_READY);
    if (services_.layerManager) services_.layerManager->showLayer(gameLayer_);
    context_->initialize();
}

void GameFacade::contextInited() {
    if (!externalWorldService_) return;
    std::weak_ptr<bool> alive = alive_;
    externalWorldService_->prepareLevel(RoundSetup::of(levelData_, levelId_, additionalDeckCards_),
                                        [this, alive](const std::vector<std::string>& boosters) {
                                            if (alive.lock()) onLevelPrepared(boosters);
                                        },
                                        services_.player);
    std::weak_ptr<GameExternalWorldService> weakService = externalWorldService_;
    context_->beforeDestroying([weakService] {
        if (auto service = weakService.lock()) service->destroyModel();
    });
    const bool secondLevelPassed = services_.learning && services_.learning->isSecondLevelPassed();
    if (!secondLevelPassed && !(levelId_.island() == 1 && levelId_.level() == 2)) externalWorldService_->hideStreakMeter();
}

void GameFacade::onLevelPrepared(const std::vector<std::string>&) {
    if (!externalWorldService_) return;
    std::weak_ptr<bool> alive = alive_;
    externalWorldService_->initBackground(
        [this, alive] {
            if (alive.lock()) onBackgroundReady();
        },
        [this, alive] {
            if (alive.lock()) onStartAnimationFinished();
        });
}

void GameFacade::onBackgroundReady() { removeLoadingProcess(); }

void GameFacade::onStartAnimationFinished() {
    std::vector<std::string> boosters = levelData_ ? levelData_->availableBoosters() : std::vector<std::string>{};
    IRoundLearning* learning = services_.learning;
    std::optional<std::string> lesson = learning ? learning->specialCardLearningInLevel(levelId_, boosters) : std::nullopt;
    if (!lesson || !externalWorldService_) {
        sendStart();
        return;
    }
    const bool couldSkip = learning->isSkipAvailable(*lesson);
    std::weak_ptr<bool> alive = alive_;
    externalWorldService_->showSpecialCardLearning(*lesson, couldSkip, [this, alive] {
        if (alive.lock()) sendStart();
    });
    learning->specialCardLearningShown(*lesson);
}

void GameFacade::sendStart() {
    if (!externalWorldService_) return;
    std::vector<std::string> owned;
    for (const auto& id : boostersToAutoUse_)
        if (services_.player && services_.player->hasBooster(id)) owned.push_back(id);
    externalWorldService_->startLevel(owned, freeAdditionalCards_);
}

void GameFacade::onGameEnd(const GameFinishInfo& info, bool retry, bool next, bool share) {
    LevelEndData end;
    end.retry = retry;
    end.next = next;
    end.share = share;
    end.won = info.won;
    end.score = info.totalScore;
    end.stars = info.won ? info.levelStars.amount() : 0;
    NotificationCenter::post(MainLayerNotifications::LEVEL_END, end);
}

void GameFacade::onGameInvalid() {
    Log::e("GameFacade", "Game validation error");
    if (!services_.layerManager) return;
    services_.layerManager->stopAllAndShowDialog(
        std::make_shared<GameDialog>(GameDialog::RELOAD, std::string(), services_.text("validation_error_desc")));
}

void GameFacade::removeLoadingProcess() {
    if (!loadingShown_) return;
    loadingShown_ = false;
    if (services_.layerManager) services_.layerManager->loadingOverlay().removeLoadingProcess(this);
}

void GameFacade::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    if (download_ && services_.http) services_.http->cancel(download_);
    download_ = 0;
    if (observingPregame_) {
        observingPregame_ = false;
        NotificationCenter::removeObserver(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE, *this, "startGame");
    }
    removeLoadingProcess();
    if (externalWorldService_) externalWorldService_->destroy();
    destroyer_->destroy();
    // The layer manager may have destroyed the layer already; a second destroy does nothing.
    if (gameLayer_) gameLayer_->destroy();
    gameLayer_.reset();
    externalWorldService_.reset();
    backendService_.reset();
    levelData_.reset();
}

}  // namespace game
