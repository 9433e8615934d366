/*
 * Sends commands through a transport and repeats those that fail to get through. sendMessage()
 * gives the message its id and a failure count of zero, and attempt() then calls itself through a
 * timer until an answer comes or the attempts run out. The count, the pending timers and the
 * alive_ flag are shared by all messages in flight.
 */
#include "backend/connection/BackendConnection.h"

#include "backend/connection/BackendHttpTransport.h"
#include "backend/connection/BackendLogRedaction.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "core/logger/Log.h"

namespace game {

namespace {
std::shared_ptr<const IDataCryptographer> cipherFor(bool withEncryption, const BackendSettings& settings) {
    if (!withEncryption) return std::make_shared<NullableDataCryptographer>();
    // Thrown while the constructor is still building its transport, so with encryption on and no
    // keys no connection object comes into being.
    if (!settings.hasKeys()) throw std::invalid_argument("the server keys are not configured");
    return std::make_shared<BackendDataCryptographer>(settings.cipherPassword, settings.signingKey);
}
}  // namespace

BackendConnection::BackendConnection(bool withEncryption, const BackendSettings& settings, runtime::HttpClient& http,
                                     runtime::Timers& timers)
    : BackendConnection(std::make_unique<BackendHttpTransport>(cipherFor(withEncryption, settings), http, settings),
                        timers) {}

BackendConnection::BackendConnection(std::unique_ptr<IBackendTransport> transport, runtime::Timers& timers)
    : timers_(timers), transport_(std::move(transport)) {}

BackendConnection::~BackendConnection() {
    *alive_ = false;
    // Pending retries are cancelled, so their timers no longer hold the message and callback of a
    // connection that is gone.
    for (runtime::TimerId id : retries_) timers_.clear(id);
}

void BackendConnection::sendMessage(BackendMessage message, Callback callback) {
    message.setId(nextMessageId());
    Log::transport(message.title(), "request (" + std::to_string(message.id()) + ")", redactForLog(message.data()));
    failedAttempts_[message.id()] = 0;
    attempt(std::make_shared<BackendMessage>(std::move(message)), std::move(callback));
}

// The message is shared by all its attempts, so each retry goes out under the same id, the one its
// failure count is kept under.
void BackendConnection::attempt(std::shared_ptr<BackendMessage> message, Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    transport_->sendMessage(*message, serverHost_, [this, alive, message, callback](
                                                       const std::optional<BackendResponse>& response,
                                                       const std::optional<BackendError>& error) {
        auto token = alive.lock();
        if (!token || !*token) return;
        const uint32_t id = message->id();
        int& failed = failedAttempts_[id];
        // Only a BackendError is retried; an error the server puts inside its answer ends the
        // command. The count holds earlier failures, so if MAX_ATTEMPTS were 3, failures at counts
        // 0 and 1 would be retried and the one at 2 would be handed to the callback.
        if (!error || failed >= MAX_ATTEMPTS - 1) {
            failedAttempts_.erase(id);
            Log::transport(message->title(), "response (" + std::to_string(id) + ")",
                           response ? redactForLog(response->toObject()) : runtime::Json());
            std::optional<BackendResponse> answer = response;
            if (answer) answer->setRequest(*message);
            if (callback) callback(answer, error);
            return;
        }
        Log::w("BackendConnection", "Loading " + redactForLog(message->data()).dump(2) + "attempt " +
                                        std::to_string(failed) + " error " + error->text);
        ++failed;
        // The id is known only after setTimeout() returns, yet the timer's function needs it to
        // remove itself from retries_, so both share this holder, which is filled in afterwards.
        auto timer = std::make_shared<runtime::TimerId>(0);
        *timer = timers_.setTimeout(
            [this, alive, message, callback, timer] {
                auto token = alive.lock();
                if (!token || !*token) return;
                retries_.erase(*timer);
                attempt(message, callback);
            },
            ATTEMPT_DELAY_MS);
        retries_.insert(*timer);
    });
}

}  // namespace game
