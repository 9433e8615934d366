/*
 * Reports the coins of a taken free pack without listening for the answer.
 */
#include "backend/proxies/BackendFreePackProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendFreePackProxy::onRewardTook(uint32_t coinsReward) {
    send(BackendProtocol::FREE_PACK_TAKE, {{"coins", coinsReward}});
}

}  // namespace game
