#pragma once

#include <string>
#include <vector>

#include "core/save/ClientValue.h"
#include "runtime/Json.h"

namespace game {

// Where client-value changes go: the backend sends them to the server. The
// lists are only valid during the call; the callee copies what it keeps.
class IClientValuesProxy {
public:
    virtual ~IClientValuesProxy() = default;
    virtual void valueUpdated(const std::vector<ClientValue>& newValues, const std::vector<std::string>& expiredKeys) = 0;

    // The data of the server command that carries one hand-over:
    // {"update": [records], "expired": [keys] or null when there are none}.
    static runtime::Json updateData(const std::vector<ClientValue>& newValues,
                                    const std::vector<std::string>& expiredKeys);
};

}  // namespace game
