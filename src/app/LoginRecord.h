#pragma once

// The hub's login record: what it keeps of a login answer for the run, beside
// the services that hold their own part of it: the friends' mail.

#include "dialogs/rewards/RewardsService.h"
#include "runtime/Json.h"

namespace game {

struct LoginRecord {
    // The friends' mail; the hub gives it its proxy, network and questions once they are made.
    RewardsService rewards;
};

}  // namespace game
