/*
 * Sends a command as a ciphered form POST and turns the outcome into one callback call. A send
 * checks the address, ciphers the envelope, hands it to the HTTP client and files the callback
 * under the request id. The completion takes the callback back out by that id, deciphers the body
 * and reports an answer or an error. A shared flag tells late completions that the transport is
 * gone.
 */
#include "backend/connection/BackendHttpTransport.h"

#include "core/logger/Log.h"

namespace game {

namespace {
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
runtime::Json textOrNull(const std::optional<std::string>& text) { return text ? runtime::Json(*text) : runtime::Json(); }
}  // namespace

BackendHttpTransport::BackendHttpTransport(std::shared_ptr<const IDataCryptographer> cipher,
                                           runtime::HttpClient& http, BackendSettings settings)
    : cipher_(std::move(cipher)), http_(http), settings_(std::move(settings)) {}

// The flag falls before the cancelling starts, so a completion that still arrives for one of these
// requests returns without touching the members.
BackendHttpTransport::~BackendHttpTransport() {
    *alive_ = false;
    for (const auto& [id, callback] : pending_) http_.cancel(id);
}

runtime::Json BackendHttpTransport::messageToJSON(const BackendMessage& message) {
    runtime::Json envelope = runtime::Json::object();
    envelope["data"] = message.data();
    envelope["version"] = textOrNull(message.version());
    envelope["server"] = textOrNull(message.server());
    envelope["social_id"] = textOrNull(message.socialId());
    if (message.userId() && !message.userId()->empty()) envelope["user_id"] = *message.userId();
    if (message.timestamp() != 0) envelope["timestamp"] = message.timestamp();
    return envelope;
}

std::optional<std::string> BackendHttpTransport::refusal(const std::string& host) const {
    std::size_t rest = 0;
    if (startsWith(host, "https://")) {
        rest = 8;
    } else if (startsWith(host, "http://")) {
        if (!settings_.allowPlainHttp)
            return "plain http address refused (the settings do not allow http): " + host;
        rest = 7;
    } else {
        return "the server address has no http or https scheme: " + host;
    }
    if (rest >= host.size() || host[rest] == '/' || host[rest] == ':')
        return "the server address names no host: " + host;
    return std::nullopt;
}

void BackendHttpTransport::sendMessage(const BackendMessage& message, const std::string& host, Callback callback) {
    if (!callback) callback = [](const std::optional<BackendResponse>&, const std::optional<BackendError>&) {};
    if (auto refused = refusal(host)) {
        callback(std::nullopt, BackendError{*refused, 0});
        return;
    }
    if (startsWith(host, "http://") && !warnedPlain_) {
        warnedPlain_ = true;
        Log::w("BackendHttpTransport", "requests to " + host + " are not encrypted in transit (plain http)");
    }

    runtime::Json envelope = messageToJSON(message);
    // The envelope builder is static and cannot see the session key, so the key joins here, before
    // the envelope is ciphered.
    if (!sessionKey_.empty()) envelope["session_key"] = sessionKey_;
    std::string request = cipher_->encrypt(envelope);

    runtime::HttpRequest http;
    http.url = host + "/" + message.title() + "/" + message.event();
    http.method = "POST";
    http.form = {{"request", request}};
    http.timeoutMs = settings_.timeoutMs;
    http.connectTimeoutMs = settings_.connectTimeoutMs;
    http.caFile = settings_.caFile;
    Log::transport(message.title(), "POST " + message.path() + ", request of " + std::to_string(request.size()) +
                                        " characters");

    // The completion holds the flag weakly: after destruction the lock fails or the flag reads
    // false, and `this` is left alone. The id travels in a shared cell because it is known only
    // once the send has returned.
    std::weak_ptr<bool> alive = alive_;
    // The client answers no earlier than its next poll, so the id is in place
    // before the completion needs it.
    auto requestId = std::make_shared<runtime::HttpRequestId>(0);
    *requestId = http_.send(std::move(http), [this, alive, requestId](const runtime::HttpResponse& r) {
        auto token = alive.lock();
        if (token && *token) complete(*requestId, r);
    });
    pending_.emplace(*requestId, std::move(callback));
}

void BackendHttpTransport::complete(runtime::HttpRequestId id, const runtime::HttpResponse& response) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // The callback leaves the map before it runs, so it may send another message and change the
    // map without upsetting this lookup.
    Callback callback = std::move(it->second);
    pending_.erase(it);

    if (!response.error.empty()) {
        callback(std::nullopt, BackendError{response.error, 0});
        return;
    }
    const bool success = response.status >= 200 && response.status < 300;
    const std::string status = "HTTP status " + std::to_string(response.status);
    runtime::Json document;
    try {
        // Deciphering comes before the status is judged, because an error status can carry a real
        // answer. A 500 with an unreadable body gives an error with id 500, a 200 with an
        // unreadable body gives id 0, and a 500 that deciphers goes on as a response.
        document = cipher_->decrypt(response.text());
    } catch (const std::exception& e) {
        if (!success) callback(std::nullopt, BackendError{status, response.status});
        else callback(std::nullopt, BackendError{std::string("the answer does not decipher: ") + e.what(), 0});
        return;
    }
    if (!success) {
        // The server answered: an error status with an answer of its own is
        // an error answer, and says so when the answer itself does not.
        if (!document.is_object()) document = runtime::Json::object();
        if (!document.contains("error") || document["error"].is_null()) document["error"] = {{"message", status}};
        Log::w("BackendHttpTransport", status + " with an answer that deciphers: an error answer");
    }
    callback(BackendResponse(document), std::nullopt);
}

}  // namespace game
