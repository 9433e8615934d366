/*
 * Turns a change of the client values into one update command carrying both lists, and has the
 * answer checked for an error.
 */
#include "backend/proxies/BackendClientValuesProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendClientValuesProxy::valueUpdated(const std::vector<ClientValue>& newValues,
                                            const std::vector<std::string>& expiredKeys) {
    send(BackendProtocol::CLIENT_VALUES_UPDATE, updateData(newValues, expiredKeys),
         [this](const BackendResponse& r) { checkResponseError(r); });
}

}  // namespace game
