#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/message/BackendMessage.h"
#include "backend/message/BackendResponse.h"

namespace game {

// Why a request brought no answer: the failure's text and a numeric id (the
// HTTP status when the server answered with an error status, else 0).
struct BackendError {
    std::string text;
    int id = 0;
};

// Carries server commands and brings their answers back on the main thread.
// The callback runs exactly once per command: with an answer and no error, or
// (after the connection's own retries) with no answer and the error.
class IBackendConnection {
public:
    using Callback = std::function<void(const std::optional<BackendResponse>& response,
                                        const std::optional<BackendError>& error)>;
    virtual ~IBackendConnection() = default;
    // `callback` may be empty for commands whose answer nobody reads.
    virtual void sendMessage(BackendMessage message, Callback callback) = 0;
    // The address requests go to, with its scheme.
    virtual void setServerHost(std::string host) = 0;
    // Sent with every later request once not empty.
    virtual void setSessionKey(std::string key) = 0;
};

}  // namespace game
