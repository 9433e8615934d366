/*
 * Sends the version check and the login, each with one stored callback that also marks the request
 * as waiting. It is set before `send` and cleared by `answered` or by the second handler, after
 * which the next call can go out.
 */
#include "backend/proxies/BackendAuthProxy.h"

#include <ctime>

#include "backend/message/BackendProtocol.h"
#include "runtime/Clock.h"

namespace game {

double BackendAuthProxy::hoursOffset() {
    const std::time_t now = std::time_t(runtime::Clock::instance().epochMs() / 1000);
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // Both broken-down times read as if they were UTC: their difference is the zone's offset.
    return double(timegm(&utc) - timegm(&local)) / 3600.0;
}

void BackendAuthProxy::answered(Callback& stored, const BackendResponse& response) {
    checkResponseError(response);
    Callback callback = std::move(stored);
    // Cleared before the call, so the callback may start the same request again.
    stored = nullptr;
    if (callback) callback(response.data(), response.error());
}

void BackendAuthProxy::validateVersion(const std::string& currentClientVersion, Callback checkVersionCallback) {
    if (_checkVersionCallback) return;
    // An empty callback is replaced by one that does nothing, because an empty slot would mean
    // that no request is waiting.
    _checkVersionCallback = checkVersionCallback ? std::move(checkVersionCallback) : [](auto&, auto&) {};
    send(BackendProtocol::AUTH_VALIDATE_VERSION, {{"version", currentClientVersion}},
         [this](const BackendResponse& r) { answered(_checkVersionCallback, r); },
         [this] { _checkVersionCallback = nullptr; });
}

void BackendAuthProxy::login(const runtime::Json& socialData, Callback loginCallback) {
    if (_loginCallback) return;
    _loginCallback = loginCallback ? std::move(loginCallback) : [](auto&, auto&) {};
    send(BackendProtocol::AUTH_LOGIN, {{"socialProfile", socialData}, {"hoursOffset", hoursOffset()}},
         [this](const BackendResponse& r) { answered(_loginCallback, r); }, [this] { _loginCallback = nullptr; });
}

}  // namespace game
