#pragma once

#include <cstdint>

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "free_pack" area: the coins of a taken free pack.
class BackendFreePackProxy : public BaseBackendProxy {
public:
    BackendFreePackProxy() : BaseBackendProxy("BackendFreePackProxy") {}
    void onRewardTook(uint32_t coinsReward);
};

}  // namespace game
