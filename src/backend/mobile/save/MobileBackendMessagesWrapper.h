#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/connection/IBackendConnection.h"
#include "backend/crypto/IDataCryptographer.h"
#include "backend/message/BackendMessage.h"

namespace game {

// One item of the send queue: a connection-required command with its
// caller's callback, or one or more offline commands that go to the server
// together. Several offline commands go as one "mobile"/"sync" batch whose
// data lists, for each command in order, its `path` ("title/event") and its
// own ciphered `request` envelope.
//
// An item is fixed once its message has been taken for sending (and when it
// was restored from the store); a fixed or connection-required item is
// frozen, and no command joins a frozen item.
class MobileBackendMessagesWrapper {
public:
    using Callback = IBackendConnection::Callback;

    MobileBackendMessagesWrapper(BackendMessage message, bool isConnectionRequired, Callback callback,
                                 std::shared_ptr<const IDataCryptographer> cipher);

    // Rebuilds a saved item (fixed, without callback). Throws
    // std::invalid_argument when the record is not a saved item or holds no
    // message.
    static std::unique_ptr<MobileBackendMessagesWrapper> fromObject(const runtime::Json& record,
                                                                    std::shared_ptr<const IDataCryptographer> cipher);
    // The saved record: isConnectionRequired and the messages' saved forms.
    runtime::Json toObject() const;

    // Joins an offline command; refused (std::logic_error) on a frozen item.
    void addMessage(BackendMessage message);

    // The message to send. The first call fixes the item and, when it holds
    // several commands, builds the batch once, so every later call (a retry)
    // gives the same message with the same ciphered entries.
    BackendMessage& message();

    bool isConnectionRequired() const noexcept { return isConnectionRequired_; }
    bool isFixed() const noexcept { return isFixed_; }
    bool isFrozen() const noexcept { return isFixed_ || isConnectionRequired_; }
    const Callback& callback() const noexcept { return callback_; }
    // The commands the item holds (the batch message once it is built).
    const std::vector<BackendMessage>& messages() const noexcept { return messages_; }
    // Forgets the callback.
    void destroy() { callback_ = nullptr; }

    // When the item was made (the run's monotonic clock), and how many sends
    // failed while it waited: a connection-required item waits within bounds.
    int64_t queuedAtMs() const noexcept { return queuedAtMs_; }
    int noteFailedSend() noexcept { return ++failedSends_; }
    // The last send was answered with an HTTP error status the transport
    // could not read as an answer: the server is there but refuses the item.
    bool isRefusedByServer() const noexcept { return refusedByServer_; }
    void setRefusedByServer(bool refused) noexcept { refusedByServer_ = refused; }

private:
    std::vector<BackendMessage> messages_;
    bool isConnectionRequired_ = false;
    Callback callback_;
    bool isFixed_ = false;
    std::shared_ptr<const IDataCryptographer> cipher_;
    int64_t queuedAtMs_ = 0;
    int failedSends_ = 0;
    bool refusedByServer_ = false;
};

}  // namespace game
