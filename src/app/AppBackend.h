#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace runtime {
class Clock;
class Timers;
}  // namespace runtime

namespace game {

class AppFreeCoins;
class BackendServer;
class DelayedCall;
class IClientValuesProxy;
class ILoadableComponent;
class INetworkManager;
class IPlayerBackend;
class LayerManager;
class LearningController;
class MobileBackendConnection;
class Player;
class ResourceManager;
class SharedObjectSaveManager;
struct ClientValue;

// The hub's part for the game server: the facade over the offline-first
// connection (or, when that cannot be made, one that answers every command
// with the reason), the start-up loading's unit that waits for the login, the
// player's way to the server, and the storages a login answer fills.
class AppBackend {
public:
    struct Env {
        runtime::Timers* timers = nullptr;
        // The frame clock the play sessions are kept on.
        const runtime::Clock* clock = nullptr;
        DelayedCall* delayedCall = nullptr;
        INetworkManager* network = nullptr;
        // Where the forced update's dialog shows.
        LayerManager* layers = nullptr;
        // Asked each time: none before the hub has made them.
        std::function<Player*()> player;
        std::function<ResourceManager*()> resources;
        std::function<LearningController*()> learning;
        std::function<AppFreeCoins*()> freeCoins;
        // The terminal error the server's answers may call for.
        std::function<void(const std::string& description)> showReloadDialog;
        // The login has succeeded, with its answer.
        std::function<void(const runtime::Json& data)> connected;
    };
    explicit AppBackend(Env env);
    ~AppBackend();
    AppBackend(const AppBackend&) = delete;
    AppBackend& operator=(const AppBackend&) = delete;

    // Makes the facade (again, after a failed handshake) and seeds the client
    // values with what the mirror and an older build's local copy hold.
    void create();
    // The facade; none before `create`.
    BackendServer* server() const { return server_.get(); }
    // The offline-first connection under the facade; none when it could not be made.
    MobileBackendConnection* mobileConnection() const { return mobileConnection_; }
    // The player's purchases and free life, through the facade's proxies.
    IPlayerBackend* playerBackend();
    // The start-up loading's unit: it starts the handshake and is loaded once
    // the login has succeeded; a failed login is its loading error.
    std::shared_ptr<ILoadableComponent> makeLoadingComponent();
    // A login answer's constants, client values (an older build's local ones
    // sent to the server once), prices, bonuses and islands, in that order.
    void applyStorages(const runtime::Json& data);
    // The member `key` of a login answer; null when there is none.
    static const runtime::Json& member(const runtime::Json& data, const char* key);

private:
    class LoadingComponent;
    class PlayerBackend;
    void connect(LoadingComponent& unit);
    std::shared_ptr<IClientValuesProxy> clientValuesSink();
    // `values` with what an older build kept on the device only, for the keys
    // `values` lacks; those are listed in `migrated` when one is given.
    static runtime::Json withLocallySavedClientValues(const runtime::Json& values, std::vector<ClientValue>* migrated);
    Player* player() const { return env_.player ? env_.player() : nullptr; }

    Env env_;
    // Where the analytics hub keeps the play session (it outlives the facade, whose messages count as actions).
    std::unique_ptr<SharedObjectSaveManager> sessionSave_;
    std::unique_ptr<BackendServer> server_;
    MobileBackendConnection* mobileConnection_ = nullptr;
    IClientValuesProxy* clientValuesProxy_ = nullptr;
    std::weak_ptr<LoadingComponent> loading_;
    bool connectStarted_ = false;
    std::unique_ptr<IPlayerBackend> playerBackend_;
};

}  // namespace game
