#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/connection/IBackendConnection.h"
#include "backend/message/BackendProxyEvent.h"
#include "backend/proxies/BackendAuthProxy.h"
#include "backend/proxies/BaseBackendProxy.h"
#include "model/ProgressRecoveryPoint.h"

namespace game {

class Player;

// The one way the game talks to its server: owns the connection and the area
// proxies, runs the start-up handshake (version check, then login), holds
// every command but the "auth" ones until login has succeeded, hands the
// profile of every answer to the player, and turns the known server errors
// into the reload dialog.
//
// Display-free: the dialogs, the loading progress and the activity mark are
// reached through the hooks the application gives.
class BackendServer {
public:
    static constexpr int INACTIVITY_TIME_MM = 25;

    struct Hooks {
        // The reload dialog with a text, and the forced update dialog.
        std::function<void(const std::string& text)> showReloadDialog;
        std::function<void()> showForcedUpdateDialog;
        // Login succeeded (the loading component's progress is then full), or failed.
        std::function<void()> loggedIn;
        std::function<void()> loginFailed;
        // Player activity, marked for every command sent.
        std::function<void()> onActionPerformed;
        // The client's version for the version check.
        std::string version;
    };

    BackendServer(std::unique_ptr<IBackendConnection> connection, Hooks hooks);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    void registerProxy(std::unique_ptr<BaseBackendProxy> proxy);
    // The first registered proxy of that class, or null.
    template <typename Proxy>
    Proxy* getProxyByClass() const {
        for (const auto& p : proxies_)
            if (auto* found = dynamic_cast<Proxy*>(p.get())) return found;
        return nullptr;
    }
    // The registered proxies, in registration order.
    const std::vector<std::unique_ptr<BaseBackendProxy>>& proxies() const { return proxies_; }
    void setOnProfileUpdate(std::function<void(const runtime::Json& profile)> handler) {
        onProfileUpdate_ = std::move(handler);
    }

    // Starts the handshake. `socialData`: the player's social record, null
    // without a social id. A host without a scheme gets "https://" (see
    // `withScheme`); a host the connection cannot use fails the login.
    void connect(runtime::Json socialData, const std::string& serverHost,
                 std::function<void(const runtime::Json& data)> connectCallback);

    // The social connect, through the viral proxy: the callback gets the
    // answer's data and the recovery point it offered, if any.
    void socialConnect(const Player& player, const runtime::Json& loginParams,
                       std::function<void(const runtime::Json& data, const std::optional<ProgressRecoveryPoint>& point)> callback);

    bool loggedIn() const noexcept { return loggedIn_; }
    IBackendConnection& connection() { return *connection_; }
    // The server address with its scheme: an address that starts with a scheme
    // and "://" keeps it (in lower case), any other gets "https://" in front.
    static std::string withScheme(const std::string& serverHost);
    // The three server error texts that end the run in the reload dialog.
    static bool isKnownErrorText(const std::string& serverText);
    // The reload text for a known server error text, or empty.
    static std::string knownErrorText(const std::string& serverText);

private:
    void onSendMessage(const BackendProxyEvent& event);
    void send(const BackendProxyEvent& event);
    void onAnswer(const BackendProxyEvent& event, const std::optional<BackendResponse>& response,
                  const std::optional<BackendError>& error);
    void failLogin();

    std::unique_ptr<IBackendConnection> connection_;
    Hooks hooks_;
    std::vector<std::unique_ptr<BaseBackendProxy>> proxies_;
    std::function<void(const runtime::Json&)> connectCallback_;
    std::function<void(const runtime::Json&)> onProfileUpdate_;
    bool loggedIn_ = false;
    std::vector<BackendProxyEvent> queueToSendOnLogin_;
    runtime::Json socialData_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
