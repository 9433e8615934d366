#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/save/IClientValuesProxy.h"
#include "runtime/Json.h"

namespace game {

// The player's client values for the whole run: seeded from the login answer,
// every change handed at once to the proxy. Time is the process-wide
// runtime::Clock's epoch time.
class ClientValuesStorage {
public:
    // `cookies`: the login answer's values, either a list of {key, value,
    // expire} records or an object {key: {value, expire}}; null keeps what is
    // stored. Records without a key or without a value are skipped.
    static void init(const runtime::Json& cookies, std::shared_ptr<IClientValuesProxy> proxy);
    // Throws std::logic_error before `init`.
    static void setValue(const std::string& key, runtime::Json value, unsigned expireHours = 0);
    // The value; nullopt when absent or expired (an expired entry is dropped
    // and its key reaches the proxy with the next change).
    static std::optional<runtime::Json> getValue(const std::string& key);

    static bool isInitialized();
    // Forgets everything, as at the start of a run.
    static void reset();
};

}  // namespace game
