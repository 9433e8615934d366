#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Crypto.h"
#include "runtime/EventDispatcher.h"

namespace runtime {

class FrameLoop;

using HttpRequestId = uint64_t;
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    // For POST: the body, sent as an URL-encoded form when `form` is set,
    // else as `body` with `contentType`.
    HttpFields form;
    Bytes body;
    std::string contentType;
    std::vector<std::string> headers;  // "Name: value"
    // Whole transfer and connection phase; 0 means no limit.
    int64_t timeoutMs = 60'000;
    int64_t connectTimeoutMs = 15'000;
    // A PEM file of certificate authorities to trust instead of the system's
    // (a test server's own authority); empty keeps the system's.
    std::string caFile;
    // The largest answer body taken; a longer one fails the request. 0 means
    // the client's limit (`HttpClient::setMaxBodyBytes`).
    uint64_t maxBodyBytes = 0;
};

struct HttpResponse {
    // Whether the failure was the network's (see setReachabilityObserver).
    bool unreachable = false;
    int status = 0;  // HTTP status; 0 when no answer came
    Bytes body;
    // Empty on a completed exchange; otherwise why it failed (time-out,
    // refused connection, bad certificate...). An HTTP error status is an
    // answer, not a failure: check `ok()`.
    std::string error;
    bool ok() const noexcept { return error.empty() && status >= 200 && status < 300; }
    std::string text() const { return toString(body); }
};

// HTTP and HTTPS over libcurl's multi interface, without threads: transfers
// advance and finish only inside `poll()`, which the frame loop calls once a
// frame, so every callback runs on the main thread between frames.
//
// Only http and https addresses are fetched, a redirect from https leads to
// https only, and TLS peers are always verified. An answer body beyond the
// request's limit fails the request and is not kept. A cancelled request, or
// one still running when the client is destroyed, calls nothing back.
class HttpClient {
public:
    using CompleteFn = std::function<void(const HttpResponse&)>;
    // Bytes received so far and the total (0 while unknown).
    using ProgressFn = std::function<void(uint64_t loaded, uint64_t total)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client, made on first use; `attach` it to the frame loop.
    static HttpClient& shared();

    HttpRequestId send(HttpRequest request, CompleteFn onComplete, ProgressFn onProgress = {});
    HttpRequestId get(const std::string& url, CompleteFn onComplete, ProgressFn onProgress = {});
    HttpRequestId postForm(const std::string& url, HttpFields fields, CompleteFn onComplete);
    // False when the request is unknown or already finished.
    bool cancel(HttpRequestId id);

    // Advances every transfer and delivers what finished.
    void poll();
    // Waits up to `maxMs` for network activity (for tools and tests that run
    // without a frame loop), then polls.
    void waitAndPoll(int maxMs);
    // Polls on every frame of `loop` until `detach`; a client destroyed while
    // attached leaves a listener that does nothing.
    void attach(FrameLoop& loop);
    void detach();

    std::size_t activeCount() const noexcept { return transfers_.size(); }

    // The body limit of requests that set none: a few times the largest
    // resource the game downloads.
    static constexpr uint64_t DEFAULT_MAX_BODY_BYTES = 64ull << 20;
    void setMaxBodyBytes(uint64_t bytes) { maxBodyBytes_ = bytes ? bytes : DEFAULT_MAX_BODY_BYTES; }
    uint64_t maxBodyBytes() const noexcept { return maxBodyBytes_; }


    // Told, after each finished request, whether the network carried it: true
    // for any HTTP answer, false when the host could not be resolved or
    // reached or the exchange timed out; other failures (a refused
    // certificate, a bad address) say nothing and are not reported.
    using ReachabilityFn = std::function<void(bool reachable)>;
    void setReachabilityObserver(ReachabilityFn fn) { reachability_ = std::move(fn); }

    // `text` as an application/x-www-form-urlencoded value.
    static std::string urlEncode(const std::string& text);
    static std::string encodeForm(const HttpFields& fields);

    struct Progress {
        uint64_t loaded = 0, total = 0;
    };
    // One request in flight (kept in the source).
    struct Transfer;

private:
    // The callbacks of one poll: the progress of the requests still running,
    // then each finished request's reachability, last progress and answer
    // (runtime/HttpDelivery.inl, shared by every platform's poll).
    void deliver(std::vector<std::unique_ptr<Transfer>>& finished);

    void* multi_;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    HttpRequestId nextId_ = 0;
    FrameLoop* loop_ = nullptr;
    ListenerId frameListener_ = 0;
    std::shared_ptr<bool> alive_;
    ReachabilityFn reachability_;
    uint64_t maxBodyBytes_ = DEFAULT_MAX_BODY_BYTES;
};

}  // namespace runtime
