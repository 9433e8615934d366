#pragma once

#include <functional>
#include <optional>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/ProgressRecoveryPoint.h"
#include "player/Player.h"

namespace game {

// The "viral" area: the player's social record, and the social connect,
// disconnect and progress recovery on the server. Every command needs the
// server, so its answer comes once the server has answered. Keeps no state.
class BackendViralProxy : public BaseBackendProxy {
public:
    // (the answer's data without its `recoveryPoint`, the point read from it when there was a good one)
    using ConnectCallback =
        std::function<void(const runtime::Json& data, const std::optional<ProgressRecoveryPoint>& recoveryPoint)>;
    using DataCallback = std::function<void(const runtime::Json& data)>;
    // (the answer has data and no error, the answer's data)
    using RecoverCallback = std::function<void(bool ok, const runtime::Json& data)>;

    BackendViralProxy() : BaseBackendProxy("BackendViralProxy") {}

    // The record the login and the social connect send; null for a player
    // without a social id.
    static runtime::Json getPlayerSocialData(const Player& player);

    // Sends the social record with every member of `loginParams` set on it
    // (a member of the same name replaces the record's).
    void socialConnect(const Player& player, const runtime::Json& loginParams, ConnectCallback callback);
    void logout(DataCallback callback);
    void recoverProgress(const ProgressRecoveryPoint& recoveryPoint, RecoverCallback callback);
    void declineRecovery();
};

}  // namespace game
