/*
 * Sends the two profile commands without data; their answers are only checked for an error to log,
 * so callers get no result.
 */
#include "backend/proxies/BackendProfileProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendProfileProxy::requestProfileFetch() {
    send(BackendProtocol::PROFILE_FETCH, nullptr, [this](const BackendResponse& r) { checkResponseError(r); });
}

void BackendProfileProxy::claimFreeLive() {
    send(BackendProtocol::PROFILE_CLAIM_FREE_LIVE, nullptr, [this](const BackendResponse& r) { checkResponseError(r); });
}

}  // namespace game
