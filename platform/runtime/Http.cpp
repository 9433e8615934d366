/*
 * Drives HTTP transfers through one libcurl multi handle without blocking the frame. `send`
 * configures an easy handle and registers it in `transfers_`, but bytes move only when `poll`
 * calls into libcurl, whose callbacks fill the Transfer. `poll` then takes completed transfers out
 * of the map and passes them to `deliver`. The request id links the parts: it is the map key, the
 * caller's handle and the easy handle's private value. libcurl keeps raw pointers into a Transfer,
 * so the object must stay at one heap address until its handle is removed.
 */
#include "runtime/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "runtime/FrameLoop.h"

namespace runtime {

struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postData;
    HttpResponse response;
    CompleteFn onComplete;
    ProgressFn onProgress;
    Progress progress;
    Progress reported;
    uint64_t maxBodyBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    // The easy handle goes first because it still refers to the header list, which libcurl does
    // not copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    Bytes& body = t->response.body;
    const size_t n = size * count;
    // The test comes before the append, so the body never exceeds the limit: with a limit of 10
    // and 8 bytes held, a chunk of 3 makes 11 and is refused whole.
    if (body.size() + n > t->maxBodyBytes) {
        // Returning less than was given makes libcurl end the transfer.
        t->tooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + n);
    return n;
}

int onProgressInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    // Only recorded here: user code must not run inside libcurl's callbacks.
    auto* p = static_cast<HttpClient::Progress*>(user);
    p->loaded = static_cast<uint64_t>(dlNow);
    p->total = static_cast<uint64_t>(dlTotal);
    return 0;
}
}  // namespace

HttpClient::HttpClient() : alive_(std::make_shared<bool>(true)) {
    globalInit();
    multi_ = curl_multi_init();
}

// Clearing the flag stops an attached frame listener from polling. Easy handles must leave the
// multi handle before they are cleaned up, and the multi handle goes last.
HttpClient::~HttpClient() {
    *alive_ = false;
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestId HttpClient::send(HttpRequest request, CompleteFn onComplete, ProgressFn onProgress) {
    auto t = std::make_unique<Transfer>();
    t->id = ++nextId_;
    t->onComplete = std::move(onComplete);
    t->onProgress = std::move(onProgress);
    CURL* e = t->easy = curl_easy_init();

    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never takes a request from TLS to plain text.
    const bool secure = request.url.compare(0, 8, "https://") == 0;
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    t->maxBodyBytes = request.maxBodyBytes ? request.maxBodyBytes : maxBodyBytes_;
    // An announced length beyond the limit is refused before any byte comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // libcurl calls the progress function only when NOPROGRESS is turned off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgressInfo);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t->progress);

    if (request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        if (!request.form.empty()) {
            t->postData = encodeForm(request.form);
            request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
        } else {
            t->postData = toString(request.body);
            if (!request.contentType.empty()) request.headers.push_back("Content-Type: " + request.contentType);
        }
        // The explicit size lets a body with zero bytes go out whole. libcurl does not copy
        // POSTFIELDS, which is why the data lives in the Transfer and not in the local `request`.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->postData.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postData.data());
    }
    // No "Expect: 100-continue" round trip before a body.
    request.headers.push_back("Expect:");
    for (const auto& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(t->id)));

    // Copied out because `t` is moved into the map before the return.
    const HttpRequestId id = t->id;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.emplace(id, std::move(t));
    return id;
}

bool HttpClient::cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    return true;
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    CURLM* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);

    // Finished transfers are collected first and delivered after the message loop, so a callback
    // that sends or cancels cannot disturb this iteration. They have left the map by then, so
    // cancelling one returns false.
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto id = static_cast<HttpRequestId>(reinterpret_cast<uintptr_t>(priv));
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = static_cast<int>(status);
        if (msg->data.result != CURLE_OK) {
            t.response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(msg->data.result);
            // A refused chunk surfaces as a generic write error, so the flag is what identifies
            // it; an announced length over the limit has its own code. The swap also releases the
            // partial body's memory.
            if (t.tooLarge || msg->data.result == CURLE_FILESIZE_EXCEEDED) {
                t.response.error = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
                Bytes().swap(t.response.body);
            }
            const CURLcode c = msg->data.result;
            // Requires that no status arrived: a time-out after a 200 status line is still an
            // error, but does not count as unreachable.
            t.response.unreachable = status == 0 && (c == CURLE_COULDNT_RESOLVE_HOST || c == CURLE_COULDNT_CONNECT ||
                                                     c == CURLE_OPERATION_TIMEDOUT);
        }
        // Removing the handle invalidates `msg`, so its result has to be read before this point.
        curl_multi_remove_handle(m, t.easy);
        finished.push_back(std::move(it->second));
        transfers_.erase(it);
    }

    deliver(finished);
}

// Returns early on network activity, and does not wait at all when nothing is in flight.
void HttpClient::waitAndPoll(int maxMs) {
    if (!transfers_.empty()) {
        int fds = 0;
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, &fds);
    }
    poll();
}

}  // namespace runtime

// The callbacks of a poll, shared with the other platforms.
#include "runtime/HttpDelivery.inl"
