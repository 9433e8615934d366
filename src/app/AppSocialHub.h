#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace runtime {
class Clock;
class Timers;
}  // namespace runtime

namespace game {

class AppSelectors;
class AppSocial;
class BackendServer;
class INetworkManager;
class IRewardsService;
class LayerManager;
class Player;
class ProcessHooks;
class ProgressRecoveryController;

// The hub's part for the social network: the one social manager of the run
// (with the friends' tops of the levels and the analytics children that go
// through the network), what a login or a logout from the login button tells
// the server, and the friend selectors.
class AppSocialHub {
public:
    struct Env {
        Player* player = nullptr;
        LayerManager* layers = nullptr;
        runtime::Timers* timers = nullptr;
        const runtime::Clock* clock = nullptr;
        INetworkManager* network = nullptr;
        // The hub's process-wide hooks: the levels' friends' tops are set through them.
        ProcessHooks* hooks = nullptr;
        // The launch parameters of the stage, handed to the social manager.
        std::map<std::string, std::string> launchParameters;
        // The server facade of the moment.
        std::function<BackendServer*()> backend;
        // The progress recovery's question, once it is made.
        std::function<ProgressRecoveryController*()> progressRecovery;
        // The rewards service of the login's mail, once it is made.
        std::function<IRewardsService*()> rewards;
        // Whose mail it is changes with a login or a logout: the inbox asks again.
        std::function<void()> refreshInbox;
        // Whether the game has started (past the boot screen).
        std::function<bool()> started;
    };
    // Makes the social manager and adds the analytics that go through it.
    explicit AppSocialHub(Env env);
    ~AppSocialHub();
    AppSocialHub(const AppSocialHub&) = delete;
    AppSocialHub& operator=(const AppSocialHub&) = delete;

    AppSocial& social() const { return *social_; }
    // The friend selectors, made once the rewards service is there; null before.
    void createSelectors();
    AppSelectors* selectors() const { return selectors_.get(); }

private:
    // A login from the login button has connected the network: the server is
    // told, the recovery point of its answer settled, then `announce` runs
    // and the inbox is fetched again.
    void socialConnect(std::function<void()> announce);
    // A logout: the server's disconnect answers this device's player state,
    // which is applied like a recovered one; then the inbox is fetched again.
    void socialDisconnect();
    BackendServer* backend() const { return env_.backend ? env_.backend() : nullptr; }
    ProgressRecoveryController* progressRecovery() const {
        return env_.progressRecovery ? env_.progressRecovery() : nullptr;
    }
    void refreshInbox() const {
        if (env_.refreshInbox) env_.refreshInbox();
    }

    Env env_;
    // The selectors go before the manager they ask for the friends.
    std::unique_ptr<AppSocial> social_;
    std::unique_ptr<AppSelectors> selectors_;
    // An answer of the server that comes once the part is gone does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
