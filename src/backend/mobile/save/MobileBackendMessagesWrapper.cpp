/*
 * Carries one unit of sending from the queue to the connection. Commands gather in `messages_`
 * until `message` is first called; that call fixes the item and folds several commands into one
 * batch, which later calls return unchanged. Items built by `fromObject` start out fixed.
 */
#include "backend/mobile/save/MobileBackendMessagesWrapper.h"

#include <stdexcept>

#include "backend/connection/BackendHttpTransport.h"
#include "backend/message/BackendProtocol.h"
#include "runtime/Clock.h"

namespace game {

// A callback given with an offline command is dropped here. The time comes from the monotonic
// clock, so setting the device's clock does not distort the wait.
MobileBackendMessagesWrapper::MobileBackendMessagesWrapper(BackendMessage message, bool isConnectionRequired,
                                                           Callback callback,
                                                           std::shared_ptr<const IDataCryptographer> cipher)
    : isConnectionRequired_(isConnectionRequired),
      callback_(isConnectionRequired ? std::move(callback) : nullptr),
      cipher_(std::move(cipher)),
      queuedAtMs_(runtime::Clock::instance().monotonicMs()) {
    messages_.push_back(std::move(message));
}

std::unique_ptr<MobileBackendMessagesWrapper> MobileBackendMessagesWrapper::fromObject(
    const runtime::Json& record, std::shared_ptr<const IDataCryptographer> cipher) {
    if (!record.is_object()) throw std::invalid_argument("saved queue item: not an object");
    auto messages = record.find("messages");
    // An empty list is refused because `message` returns the first element without checking.
    if (messages == record.end() || !messages->is_array() || messages->empty())
        throw std::invalid_argument("saved queue item: no messages");
    auto flag = record.find("isConnectionRequired");
    const bool required = flag != record.end() && flag->is_boolean() && flag->get<bool>();
    auto item = std::make_unique<MobileBackendMessagesWrapper>(BackendMessage::fromObject(messages->front()), required,
                                                               nullptr, std::move(cipher));
    // Appends directly, since `addMessage` would refuse a record marked connection-required.
    for (auto it = messages->begin() + 1; it != messages->end(); ++it)
        item->messages_.push_back(BackendMessage::fromObject(*it));
    item->isFixed_ = true;
    return item;
}

// Once the batch is built, this gives the batch and not the single commands.
runtime::Json MobileBackendMessagesWrapper::toObject() const {
    runtime::Json messages = runtime::Json::array();
    for (const auto& m : messages_) messages.push_back(m.toObject());
    return {{"isConnectionRequired", isConnectionRequired_}, {"messages", std::move(messages)}};
}

void MobileBackendMessagesWrapper::addMessage(BackendMessage message) {
    if (isFrozen()) throw std::logic_error("a command cannot join a frozen queue item");
    messages_.push_back(std::move(message));
}

BackendMessage& MobileBackendMessagesWrapper::message() {
    isFixed_ = true;
    // A lone command is returned as it is, without ciphering here.
    if (messages_.size() > 1) {
        runtime::Json entries = runtime::Json::array();
        for (const auto& m : messages_)
            entries.push_back({{"path", m.path()}, {"request", cipher_->encrypt(BackendHttpTransport::messageToJSON(m))}});
        BackendMessage batch(BackendProtocol::MOBILE, BackendProtocol::MOBILE_SYNC, std::move(entries));
        // Leaves exactly one message, so a retry skips this block and nothing is ciphered twice.
        messages_.clear();
        messages_.push_back(std::move(batch));
    }
    return messages_.front();
}

}  // namespace game
