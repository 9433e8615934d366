#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

// The "friends" area: the friends list and their progress, a level's best
// friends' scores and the invitations sent. Every command needs the server.
//
// The list update and the level top wait for their answer: while one waits a
// further call sends nothing and its callback never runs (the level top is
// one operation for all levels). The callback runs before the operation opens
// again, so a call from inside it is refused too. A call without a callback
// keeps nothing open.
class BackendFriendsProxy : public BaseBackendProxy {
public:
    // The friends' progress list: the data's `friendsProgress`, an empty array without one.
    using ProgressCallback = std::function<void(const runtime::Json& friendsProgress)>;
    // The answer's data when it is an array of entries (`socialId`, `score`), else null.
    using TopCallback = std::function<void(const runtime::Json& top)>;

    BackendFriendsProxy() : BaseBackendProxy("BackendFriendsProxy") {}

    // `friendsData`: social user records; their `uid`s are sent in order.
    void updateFriendsList(const std::vector<runtime::Json>& friendsData, uint32_t totalCount, ProgressCallback callback);
    void requestLevelTop(const LevelId& level, TopCallback callback);
    void sendInvitedFriends(const std::vector<std::string>& friendIds);

    bool isFriendsListWaiting() const { return static_cast<bool>(updateFriendsCallback_); }
    bool isLevelTopWaiting() const { return static_cast<bool>(requestLevelTopCallback_); }

private:
    ProgressCallback updateFriendsCallback_;
    TopCallback requestLevelTopCallback_;
};

}  // namespace game
