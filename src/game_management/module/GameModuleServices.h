#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Random.h"
#include "runtime/Timers.h"

namespace runtime {
class HttpClient;
}

namespace game {

class BackendGameProxy;
class IDataCryptographer;
class Player;
class ILayerManager;
class ICommonHUDController;
class ILuckyCardService;
class ILevelPaymentLog;
class IAnalytics;
class IRoundLearning;
class ITotemController;
class IGameViewPreparation;
class IStartLevelDialogController;
class IGameEndCharacter;
class IPausableSounds;
class IWildCardStore;
class ICardsParallax;
class IGameViews;
class INetworkManager;

// The application's events a round listens to on `application`.
struct ApplicationEvents {
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    // A key press; the event's data is the key code (int).
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr int BACK_KEY = 16777238;
};

// Everything a round reaches outside itself. The application hub fills it;
// tests and tools fill it with stand-ins. The services of the hub (common HUD,
// lucky cards, the start-level dialog) are left alone while `hubInitialised` is false.
struct GameModuleServices {
    // The runtime.
    const runtime::Clock* clock = nullptr;
    runtime::Timers* timers = nullptr;
    runtime::IRandomSource* random = nullptr;
    runtime::HttpClient* http = nullptr;
    // Whether the device is online, and the lost connection's dialog (none: a
    // failed download is an error like any other).
    INetworkManager* network = nullptr;
    runtime::EventDispatcher* application = nullptr;
    // The game server.
    BackendGameProxy* gameProxy = nullptr;
    const IDataCryptographer* cryptographer = nullptr;
    // The application.
    Player* player = nullptr;
    ILayerManager* layerManager = nullptr;
    std::function<std::string(const std::string&)> loc;  // localised text by key
    std::function<void(const std::string&)> playSound;    // an effect by name
    bool coinsGame = true;
    bool purchaseOverlayAvailable = false;
    IPausableSounds* sounds = nullptr;
    IWildCardStore* wildCardStore = nullptr;
    ILevelPaymentLog* paymentLog = nullptr;
    IAnalytics* analytics = nullptr;
    IRoundLearning* learning = nullptr;
    ITotemController* totem = nullptr;
    IGameViewPreparation* viewPreparation = nullptr;
    // The round's layer and views with their mediators; none: the module's stand-ins.
    IGameViews* gameViews = nullptr;
    std::function<std::shared_ptr<ICardsParallax>()> makeCardsParallax;
    // The application hub's services.
    bool hubInitialised = false;
    ICommonHUDController* commonHUD = nullptr;
    ILuckyCardService* luckyCards = nullptr;
    IStartLevelDialogController* startLevelDialog = nullptr;
    std::function<std::shared_ptr<IGameEndCharacter>()> makeGameEndCharacter;

    std::string text(const std::string& key) const { return loc ? loc(key) : key; }
    ICommonHUDController* hud() const { return hubInitialised ? commonHUD : nullptr; }
};

}  // namespace game
