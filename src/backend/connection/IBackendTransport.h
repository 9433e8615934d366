#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/connection/IBackendConnection.h"

namespace game {

// Puts one command on the wire and brings back its answer. The callback runs
// exactly once per request: with the answer, or with no answer and the error.
class IBackendTransport {
public:
    using Callback = IBackendConnection::Callback;
    virtual ~IBackendTransport() = default;
    virtual void sendMessage(const BackendMessage& message, const std::string& host, Callback callback) = 0;
    virtual void setSessionKey(std::string key) = 0;
    // Why this transport cannot use a server address, or nothing when it can.
    virtual std::optional<std::string> refusal(const std::string& host) const {
        (void)host;
        return std::nullopt;
    }
};

}  // namespace game
