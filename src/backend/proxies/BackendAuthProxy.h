#pragma once

#include <functional>

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "auth" area, used by the server facade only: the version check and the
// login. Each keeps its callback until its answer; a call while one waits
// sends nothing and its callback never runs.
class BackendAuthProxy : public BaseBackendProxy {
public:
    // (the answer's data, the answer's error)
    using Callback = std::function<void(const runtime::Json& data, const runtime::Json& error)>;

    BackendAuthProxy() : BaseBackendProxy("BackendAuthProxy") {}

    void validateVersion(const std::string& currentClientVersion, Callback checkVersionCallback);
    // `socialData`: the player's social record, null without one.
    void login(const runtime::Json& socialData, Callback loginCallback);

    // The hours to add to local time to get UTC at this instant (-3 three
    // hours ahead of UTC, 5.5 five and a half behind).
    static double hoursOffset();

private:
    void answered(Callback& stored, const BackendResponse& response);

    Callback _loginCallback;
    Callback _checkVersionCallback;
};

}  // namespace game
