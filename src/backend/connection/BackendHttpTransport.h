#pragma once

#include <map>
#include <memory>
#include <string>

#include "backend/connection/BackendSettings.h"
#include "backend/connection/IBackendTransport.h"
#include "backend/crypto/IDataCryptographer.h"
#include "runtime/Http.h"

namespace game {

// The game server's transport: a POST to host + "/" + title + "/" + event
// with one form field, `request`, holding the ciphered envelope; the answer
// body is deciphered into a BackendResponse.
//
// A failure of the exchange (no connection, a reset, a time-out, a refused
// certificate) and a body that does not decipher are reported as failures,
// so the caller's retry rule applies; so is an HTTP error status whose body
// does not decipher, with the status as the error's id. An answer that
// deciphers counts as completed whatever it holds (an `error` too); with an
// error status it is an error answer ("HTTP status N" when it has no `error`).
//
// TLS peers are always verified. A plain "http://" host is refused unless the
// settings allow it, and then used with a warning in the log.
//
// Requests still pending when the transport is destroyed are cancelled and
// call nothing back.
class BackendHttpTransport : public IBackendTransport {
public:
    BackendHttpTransport(std::shared_ptr<const IDataCryptographer> cipher, runtime::HttpClient& http,
                         BackendSettings settings);
    ~BackendHttpTransport() override;
    BackendHttpTransport(const BackendHttpTransport&) = delete;
    BackendHttpTransport& operator=(const BackendHttpTransport&) = delete;

    // The envelope of a message: `data`, `version`, `server` and `social_id`
    // always (null when unset), `user_id` when not empty, `timestamp` when not 0.
    // The message's id is never part of it.
    static runtime::Json messageToJSON(const BackendMessage& message);

    void sendMessage(const BackendMessage& message, const std::string& host, Callback callback) override;
    void setSessionKey(std::string key) override { sessionKey_ = std::move(key); }
    // An address needs "https://" (or "http://" when the settings allow it)
    // and a host name after it.
    std::optional<std::string> refusal(const std::string& host) const override;

    std::size_t pendingCount() const noexcept { return pending_.size(); }

private:
    void complete(runtime::HttpRequestId id, const runtime::HttpResponse& response);

    std::shared_ptr<const IDataCryptographer> cipher_;
    runtime::HttpClient& http_;
    BackendSettings settings_;
    std::string sessionKey_;
    std::map<runtime::HttpRequestId, Callback> pending_;
    bool warnedPlain_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
