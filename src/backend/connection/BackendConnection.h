#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backend/connection/BackendSettings.h"
#include "backend/connection/IBackendConnection.h"
#include "backend/connection/IBackendTransport.h"
#include "runtime/Http.h"
#include "runtime/Timers.h"

namespace game {

// The base connection: one transport, the server address, the session key's
// way to the transport and the run's message counter, with a send path that
// tries each message up to MAX_ATTEMPTS times, ATTEMPT_DELAY_MS apart.
//
// Every message gets the next id of the run, and its callback runs exactly
// once: with the answer, or after the last failed attempt with the error.
// Request and response records go to the transport log with secrets
// redacted; failed attempts are logged as warnings.
class BackendConnection : public IBackendConnection {
public:
    static constexpr int MAX_ATTEMPTS = 5;
    static constexpr int64_t ATTEMPT_DELAY_MS = 500;

    // The HTTP transport over the payload cipher (`withEncryption`, keyed from
    // the settings; throws std::invalid_argument when the keys are not set) or
    // over the plain form. Retries wait on `timers`.
    BackendConnection(bool withEncryption, const BackendSettings& settings, runtime::HttpClient& http,
                      runtime::Timers& timers);
    // Over a transport of the caller's.
    BackendConnection(std::unique_ptr<IBackendTransport> transport, runtime::Timers& timers);
    ~BackendConnection() override;

    void sendMessage(BackendMessage message, Callback callback) override;
    void setServerHost(std::string host) override { serverHost_ = std::move(host); }
    void setSessionKey(std::string key) override { transport_->setSessionKey(std::move(key)); }

    const std::string& serverHost() const noexcept { return serverHost_; }
    uint32_t messagesCounter() const noexcept { return messagesCounter_; }
    IBackendTransport& transport() { return *transport_; }

protected:
    // Gives the message the run's next id.
    uint32_t nextMessageId() { return ++messagesCounter_; }
    void replaceTransport(std::unique_ptr<IBackendTransport> transport) { transport_ = std::move(transport); }
    runtime::Timers& timers_;

private:
    void attempt(std::shared_ptr<BackendMessage> message, Callback callback);

    std::unique_ptr<IBackendTransport> transport_;
    uint32_t messagesCounter_ = 0;
    std::string serverHost_;
    std::map<uint32_t, int> failedAttempts_;
    std::set<runtime::TimerId> retries_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
