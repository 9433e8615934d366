#pragma once

#include <functional>

#include "backend/BackendMessage.h"

namespace game {

// Carries server commands and brings their answers back, on the main thread,
// on a later frame or at once. Transport, ciphering, queueing and offline
// answers live behind it.
class IBackendConnection {
public:
    using AnswerFn = std::function<void(const BackendResponse&)>;
    virtual ~IBackendConnection() = default;
    // `onAnswer` may be empty for commands whose answer nobody reads.
    virtual void send(const BackendMessage& message, AnswerFn onAnswer) = 0;
};

}  // namespace game
