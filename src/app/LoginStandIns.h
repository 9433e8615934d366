#pragma once

// What the hub keeps of a login answer for the run, beside the services that
// hold their own part of it: the friends' mail.

#include "dialogs/rewards/RewardsService.h"
#include "runtime/Json.h"

namespace game {

struct LoginStandIns {
    // The friends' mail; the hub gives it its proxy, network and questions once they are made.
    RewardsService rewards;
};

}  // namespace game
