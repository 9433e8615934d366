#pragma once

#include "backend/mobile/save/BackendProperty.h"

namespace game {

// The player's client values as the server sent them: records of `key`,
// `value` and `expire`.
class ServerEmulatorClientValuesData {
public:
    explicit ServerEmulatorClientValuesData(ISaveManager& save) : values_("client_values", save, runtime::Json::array()) {}
    // Stores the server's values as received (a list, or an object keyed by key).
    void parse(const runtime::Json& clientValues) { values_.setValue(clientValues); }
    const runtime::Json& toObject() const { return values_.getValue(); }
    // Each update record replaces the value and expiry of every stored record
    // of its key, or is appended; then the expired keys' records are removed.
    // An object keyed by key is merged the same way, entry by entry.
    void update(const runtime::Json& update, const runtime::Json& expired);
    void clear() { values_.setValue(runtime::Json::array()); }

private:
    BackendProperty values_;
};

}  // namespace game
