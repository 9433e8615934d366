/*
 * Joins the proxies to the connection and decides when a command may leave and who hears its
 * answer. A proxy raises a send event, onSendMessage() holds it or passes it to send(), and
 * onAnswer() brings the result back to the callback stored in that event. connect() runs the
 * version check and then the login, and its success opens the gate and releases the held commands.
 * Callbacks given to the connection and the proxies' listeners check the shared alive_ flag before
 * they touch the server.
 */
#include "backend/BackendServer.h"

#include <cctype>

#include "backend/BackendGameProxy.h"
#include "backend/proxies/BackendBonusCoinsProxy.h"
#include "backend/proxies/BackendCheatProxy.h"
#include "backend/proxies/BackendClientValuesProxy.h"
#include "backend/proxies/BackendExpertLevelsProxy.h"
#include "backend/proxies/BackendFreePackProxy.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "backend/proxies/BackendInGamePurchaseProxy.h"
#include "backend/proxies/BackendLogProxy.h"
#include "backend/proxies/BackendMailProxy.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "backend/proxies/BackendProfileProxy.h"
#include "backend/proxies/BackendTotemGameProxy.h"
#include "backend/proxies/BackendViralProxy.h"

#include "backend/message/BackendProtocol.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"

namespace game {

// connect() and socialConnect() use the proxies they look up without a null check, so
// BackendAuthProxy and BackendViralProxy must stay registered here.
BackendServer::BackendServer(std::unique_ptr<IBackendConnection> connection, Hooks hooks)
    : connection_(std::move(connection)), hooks_(std::move(hooks)) {
    // In the facade's fixed order.
    registerProxy(std::make_unique<BackendAuthProxy>());
    registerProxy(std::make_unique<BackendGameProxy>());
    registerProxy(std::make_unique<BackendTotemGameProxy>());
    registerProxy(std::make_unique<BackendInGamePurchaseProxy>());
    registerProxy(std::make_unique<BackendBonusCoinsProxy>());
    registerProxy(std::make_unique<BackendFriendsProxy>());
    registerProxy(std::make_unique<BackendMarketProxy>());
    registerProxy(std::make_unique<BackendMailProxy>());
    registerProxy(std::make_unique<BackendExpertLevelsProxy>());
    registerProxy(std::make_unique<BackendLogProxy>());
    registerProxy(std::make_unique<BackendClientValuesProxy>());
    registerProxy(std::make_unique<BackendProfileProxy>());
    registerProxy(std::make_unique<BackendCheatProxy>());
    registerProxy(std::make_unique<BackendViralProxy>());
    registerProxy(std::make_unique<BackendFreePackProxy>());
}

// Turned off before any member is destroyed, so a callback that runs while the proxies or the
// connection are being torn down finds the flag false or already gone and returns.
BackendServer::~BackendServer() { *alive_ = false; }

// Takes ownership and listens for the proxy's commands. Without this listener the commands a proxy
// raises would never reach the connection.
void BackendServer::registerProxy(std::unique_ptr<BaseBackendProxy> proxy) {
    std::weak_ptr<bool> alive = alive_;
    proxy->addEventListener(BackendProxyEvent::SEND_MESSAGE, [this, alive](runtime::Event& e) {
        auto token = alive.lock();
        if (!token || !*token) return;
        if (auto* send = dynamic_cast<BackendProxySendEvent*>(&e)) onSendMessage(send->command);
    });
    proxies_.push_back(std::move(proxy));
}

// The match is exact and case-sensitive. The texts must stay the same as those in
// knownErrorText(), or a recognised error would open the dialog with an empty text.
bool BackendServer::isKnownErrorText(const std::string& serverText) {
    return serverText == "Invalid session key" || serverText == "Invalid login data" ||
           serverText == "No such online user";
}

std::string BackendServer::knownErrorText(const std::string& serverText) {
    if (serverText == "Invalid session key") return loc("session_error_desc");
    if (serverText == "Invalid login data") return loc("auth_error_desc");
    if (serverText == "No such online user") {
        std::string text = loc("client_inactive_desc");
        // Fills in the first placeholder only: "idle for {0} min" becomes "idle for 25 min". A
        // translation without it is shown as it stands.
        const auto at = text.find("{0}");
        if (at != std::string::npos) text.replace(at, 3, std::to_string(INACTIVITY_TIME_MM));
        return text;
    }
    return {};
}

std::string BackendServer::withScheme(const std::string& serverHost) {
    // A scheme is letters, digits, "+", "-" and "." after a first letter, and
    // then "://"; "httpd.example.com" or "host:8443" have none.
    std::size_t end = 0;
    while (end < serverHost.size() &&
           (std::isalpha(static_cast<unsigned char>(serverHost[end])) ||
            (end > 0 && (std::isdigit(static_cast<unsigned char>(serverHost[end])) || serverHost[end] == '+' ||
                         serverHost[end] == '-' || serverHost[end] == '.'))))
        ++end;
    if (end == 0 || serverHost.compare(end, 3, "://") != 0) return "https://" + serverHost;
    std::string host = serverHost;
    for (std::size_t i = 0; i < end; ++i) host[i] = char(std::tolower(static_cast<unsigned char>(host[i])));
    return host;
}

void BackendServer::connect(runtime::Json socialData, const std::string& serverHost,
                            std::function<void(const runtime::Json&)> connectCallback) {
    // Kept as a member because the login that needs it starts only after the version answer has
    // come back.
    socialData_ = std::move(socialData);
    connection_->setServerHost(withScheme(serverHost));
    connectCallback_ = std::move(connectCallback);
    // The plain pointer may be captured below because proxies_ owns the proxy for as long as the
    // server lives.
    auto* auth = getProxyByClass<BackendAuthProxy>();
    auth->validateVersion(hooks_.version, [this, auth](const runtime::Json& data, const runtime::Json& error) {
        // A required update stops the handshake here: neither the login nor failLogin() runs, and
        // commands other than the auth ones stay held.
        if (data.is_object() && data.value("isUpdateRequired", false) == true) {
            if (hooks_.showForcedUpdateDialog) hooks_.showForcedUpdateDialog();
            return;
        }
        // A version answer without data ends the handshake as a failed login.
        if (data.is_null() || !error.is_null()) {
            failLogin();
            return;
        }
        auth->login(socialData_, [this](const runtime::Json& data, const runtime::Json& error) {
            Log::transport(data.dump(2, ' ', false, runtime::Json::error_handler_t::replace));
            if (!error.is_null()) {
                failLogin();
                return;
            }
            // The key must reach the connection before the held commands are sent below. A login
            // answer without a text key still counts as logged in and leaves the connection's key
            // as it was.
            if (data.is_object() && data.contains("session_key") && data["session_key"].is_string())
                connection_->setSessionKey(data["session_key"].get<std::string>());
            // Set before the queue is emptied, so a command raised while the held ones go out is
            // sent at once and not queued again.
            loggedIn_ = true;
            std::vector<BackendProxyEvent> held;
            // Swapping empties the member first, so each held command is sent once and the loop
            // runs over a list that nothing else changes. They go out in the order they were
            // raised, before the connect callback and the loggedIn hook run.
            held.swap(queueToSendOnLogin_);
            for (const auto& event : held) send(event);
            if (connectCallback_) connectCallback_(data);
            if (hooks_.loggedIn) hooks_.loggedIn();
        });
    });
}

void BackendServer::socialConnect(const Player& player, const runtime::Json& loginParams,
                                  std::function<void(const runtime::Json&, const std::optional<ProgressRecoveryPoint>&)> callback) {
    getProxyByClass<BackendViralProxy>()->socialConnect(player, loginParams, std::move(callback));
}

// Shared by a failed version check and a failed login. loggedIn_ is not touched, so held commands
// stay in the queue for a later successful connect().
void BackendServer::failLogin() {
    if (hooks_.showReloadDialog) hooks_.showReloadDialog(loc("connection_error_desc"));
    if (hooks_.loginFailed) hooks_.loginFailed();
}

void BackendServer::onSendMessage(const BackendProxyEvent& event) {
    // Auth commands must pass, since the login that opens the gate is one of them and would
    // otherwise wait for itself. The others are cloned, because the queue has to outlive the event
    // passed in.
    if (!loggedIn_ && event.message().title() != BackendProtocol::AUTH) {
        queueToSendOnLogin_.push_back(event.clone());
        return;
    }
    send(event);
}

void BackendServer::send(const BackendProxyEvent& event) {
    if (hooks_.onActionPerformed) hooks_.onActionPerformed();
    std::weak_ptr<bool> alive = alive_;
    // The event is captured by value, so its callback and its onSwallowed are still there when the
    // answer comes on a later frame.
    connection_->sendMessage(event.message(), [this, alive, event](const std::optional<BackendResponse>& response,
                                                                   const std::optional<BackendError>& error) {
        auto token = alive.lock();
        if (token && *token) onAnswer(event, response, error);
    });
}

void BackendServer::onAnswer(const BackendProxyEvent& event, const std::optional<BackendResponse>& response,
                             const std::optional<BackendError>& error) {
    // Does not return: the error only logs and opens the dialog, and whether a response came
    // decides below what the proxy hears.
    if (error) {
        Log::e("BackendServer", error->text);
        if (hooks_.showReloadDialog) hooks_.showReloadDialog(loc("connection_error_desc"));
    }
    // An answer kept from the proxy still reopens the proxy's guard.
    const auto swallow = [&event] {
        if (event.onSwallowed()) event.onSwallowed()();
    };
    if (!response) {
        swallow();
        return;
    }
    // Only the known errors end here. Any other server error is logged and still goes to the
    // proxy's callback, which has to check hasError() itself.
    if (response->error().is_object() && response->error().contains("message")) {
        const std::string text = response->errorMessage();
        Log::e("BackendServer", text);
        // Known by the server's text, whatever the string table gives for it.
        if (isKnownErrorText(text)) {
            if (hooks_.showReloadDialog) hooks_.showReloadDialog(knownErrorText(text));
            swallow();
            return;
        }
    }
    // The profile is handed on before the callback runs, so the callback already sees the player
    // updated. An answer swallowed above changes no profile.
    if (response->hasProfile() && onProfileUpdate_) onProfileUpdate_(response->profile());
    if (event.callback()) event.callback()(*response);
}

}  // namespace game
