#pragma once

#include <functional>
#include <string>

#include "backend/message/BackendMessage.h"
#include "backend/message/BackendResponse.h"

namespace game {

// How an area proxy hands a command to the server facade: the command and the
// function that receives its answer (empty when nobody reads the answer).
class BackendProxyEvent {
public:
    static constexpr const char* SEND_MESSAGE = "BackendProxyEvent_SEND_MESSAGE";
    using Callback = std::function<void(const BackendResponse&)>;

    BackendProxyEvent(std::string type, BackendMessage message, Callback callback = nullptr,
                      std::function<void()> onSwallowed = nullptr)
        : type_(std::move(type)),
          message_(std::move(message)),
          callback_(std::move(callback)),
          onSwallowed_(std::move(onSwallowed)) {}

    const std::string& type() const noexcept { return type_; }
    const BackendMessage& message() const noexcept { return message_; }
    const Callback& callback() const noexcept { return callback_; }
    // Called instead of the callback when the facade keeps the answer from
    // the proxy (a known server error, or no answer), so a proxy that waits
    // for it can take calls again.
    const std::function<void()>& onSwallowed() const noexcept { return onSwallowed_; }
    BackendProxyEvent clone() const { return *this; }

private:
    std::string type_;
    BackendMessage message_;
    Callback callback_;
    std::function<void()> onSwallowed_;
};

}  // namespace game
