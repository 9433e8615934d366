#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// The friends' mail as the login answer brings it: the requests to and from
// the player and the rewards waiting in the inbox.
class IRewardsService {
public:
    virtual ~IRewardsService() = default;
    // Each list as the answer has it; an absent one is empty.
    virtual void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                        const runtime::Json& rewards) = 0;
    virtual const runtime::Json& rewards() const = 0;
    // What the player has sent or asked ({`to_user`, `type`} records).
    virtual const runtime::Json& requestsFromUser() const = 0;
    // Asks the friends for coins or a life; `callback` gets the ids actually asked.
    virtual void askFriends(const std::vector<std::string>& socialIds,
                            std::function<void(const std::vector<std::string>&)> callback) = 0;
    // Sends each friend the small coins gift; posts
    // "SocialNotificationSOCIAL_SMALL_BONUS_SENT" with the ids sent.
    virtual void sendToFriends(const std::vector<std::string>& socialIds) = 0;
};

}  // namespace game
