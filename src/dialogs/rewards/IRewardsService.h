#pragma once

#include <cstddef>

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
};

}  // namespace game
