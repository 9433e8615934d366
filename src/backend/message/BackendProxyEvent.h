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

    BackendProxyEvent(std::string type, BackendMessage message, Callback callback = nullptr)
        : type_(std::move(type)), message_(std::move(message)), callback_(std::move(callback)) {}

    const std::string& type() const noexcept { return type_; }
    const BackendMessage& message() const noexcept { return message_; }
    const Callback& callback() const noexcept { return callback_; }
    BackendProxyEvent clone() const { return *this; }

private:
    std::string type_;
    BackendMessage message_;
    Callback callback_;
};

}  // namespace game
