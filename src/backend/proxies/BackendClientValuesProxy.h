#pragma once

#include <string>
#include <vector>

#include "backend/proxies/BaseBackendProxy.h"
#include "core/save/IClientValuesProxy.h"

namespace game {

// The "client_values" area: every change of the client-values storage goes
// to the server as one "update" command (the lists are copied at once, since
// the storage empties them when the call returns).
class BackendClientValuesProxy : public BaseBackendProxy, public IClientValuesProxy {
public:
    BackendClientValuesProxy() : BaseBackendProxy("BackendClientValuesProxy") {}
    void valueUpdated(const std::vector<ClientValue>& newValues, const std::vector<std::string>& expiredKeys) override;
};

}  // namespace game
