// HTTP in the browser build, on emscripten's fetch (the page's XMLHttpRequest).
// The browser carries the requests between frames; its callbacks only note what
// happened, and `poll` hands it on, so every callback of the client still runs
// inside `poll` on the frame loop, as on the desktop. The browser verifies TLS
// with its own authorities; a request's own authority file does not apply here.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "runtime/Http.h"

namespace runtime {

struct HttpClient::Transfer {
    HttpRequestId id = 0;
    emscripten_fetch_t* fetch = nullptr;
    std::string method;
    std::string postData;
    std::vector<std::string> headerStore;  // name, value, name, value…
    std::vector<const char*> headerArray;  // the same, null-terminated, for fetch
    HttpResponse response;
    CompleteFn onComplete;
    ProgressFn onProgress;
    Progress progress;
    Progress reported;
    uint64_t maxBodyBytes = 0;
    bool done = false;

    ~Transfer() {
        // Closing a fetch still in flight aborts it; its callbacks then find no transfer.
        if (fetch) emscripten_fetch_close(fetch);
    }
};

namespace {
// The fetch callbacks name their transfer by number: a transfer that was
// cancelled or whose client is gone is simply not found.
std::map<HttpRequestId, HttpClient::Transfer*>& live() {
    static std::map<HttpRequestId, HttpClient::Transfer*> transfers;
    return transfers;
}
HttpRequestId nextGlobalId = 0;

HttpClient::Transfer* transferOf(emscripten_fetch_t* fetch) {
    const auto id = static_cast<HttpRequestId>(reinterpret_cast<uintptr_t>(fetch->userData));
    auto it = live().find(id);
    return it == live().end() || it->second->fetch != fetch ? nullptr : it->second;
}

void finish(HttpClient::Transfer& t, emscripten_fetch_t* fetch, bool success) {
    t.done = true;
    t.response.status = fetch->status;
    if (success && fetch->status != 0) {
        if (fetch->numBytes > t.maxBodyBytes) {
            t.response.error = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
        } else {
            const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
            t.response.body.assign(data, data + fetch->numBytes);
        }
        return;
    }
    // An HTTP error status is an answer; only a transfer with no status failed on the way.
    if (fetch->status != 0) {
        const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
        if (data && fetch->numBytes <= t.maxBodyBytes) t.response.body.assign(data, data + fetch->numBytes);
        return;
    }
    t.response.error = fetch->statusText[0] ? std::string(fetch->statusText) : "the request failed on the network";
    t.response.unreachable = true;
}

void fetchSucceeded(emscripten_fetch_t* fetch) {
    if (auto* t = transferOf(fetch)) finish(*t, fetch, true);
}

void fetchFailed(emscripten_fetch_t* fetch) {
    if (auto* t = transferOf(fetch)) finish(*t, fetch, false);
}

void fetchProgressed(emscripten_fetch_t* fetch) {
    auto* t = transferOf(fetch);
    if (!t || t->done) return;
    t->progress.loaded = fetch->dataOffset + fetch->numBytes;
    t->progress.total = fetch->totalBytes;
    // An answer beyond the limit is dropped as soon as it shows.
    if (t->progress.loaded > t->maxBodyBytes || t->progress.total > t->maxBodyBytes) {
        t->done = true;
        t->response.status = fetch->status;
        t->response.error = "answer larger than " + std::to_string(t->maxBodyBytes) + " bytes";
    }
}

bool fetchable(const std::string& url) {
    return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}
}  // namespace

HttpClient::HttpClient() : multi_(nullptr), alive_(std::make_shared<bool>(true)) {}

HttpClient::~HttpClient() {
    *alive_ = false;
    for (auto& [id, t] : transfers_) live().erase(id);
    transfers_.clear();
}

HttpRequestId HttpClient::send(HttpRequest request, CompleteFn onComplete, ProgressFn onProgress) {
    auto t = std::make_unique<Transfer>();
    // Ids are unique across clients here: the fetch callbacks find their transfer by it.
    t->id = ++nextGlobalId;
    nextId_ = t->id;
    t->onComplete = std::move(onComplete);
    t->onProgress = std::move(onProgress);
    t->maxBodyBytes = request.maxBodyBytes ? request.maxBodyBytes : maxBodyBytes_;
    t->method = request.method == "POST" ? "POST" : "GET";
    const HttpRequestId id = t->id;

    if (!fetchable(request.url)) {
        // Refused before it starts; told on the next poll like any other failure.
        t->done = true;
        t->response.error = "only http and https addresses are fetched: " + request.url;
        transfers_.emplace(id, std::move(t));
        return id;
    }

    if (t->method == "POST") {
        if (!request.form.empty()) {
            t->postData = encodeForm(request.form);
            request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
        } else {
            t->postData = toString(request.body);
            if (!request.contentType.empty()) request.headers.push_back("Content-Type: " + request.contentType);
        }
    }
    for (const auto& h : request.headers) {
        const auto colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::string value = h.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        t->headerStore.push_back(h.substr(0, colon));
        t->headerStore.push_back(value);
    }
    for (const auto& s : t->headerStore) t->headerArray.push_back(s.c_str());
    t->headerArray.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = fetchSucceeded;
    attr.onerror = fetchFailed;
    attr.onprogress = fetchProgressed;
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    attr.timeoutMSecs = request.timeoutMs > 0 ? static_cast<unsigned long>(request.timeoutMs) : 0;
    attr.requestHeaders = t->headerArray.data();
    if (t->method == "POST") {
        attr.requestData = t->postData.data();
        attr.requestDataSize = t->postData.size();
    }
    live()[id] = t.get();
    t->fetch = emscripten_fetch(&attr, request.url.c_str());
    transfers_.emplace(id, std::move(t));
    return id;
}

bool HttpClient::cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    live().erase(id);
    transfers_.erase(it);
    return true;
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (!it->second->done) {
            ++it;
            continue;
        }
        live().erase(it->first);
        finished.push_back(std::move(it->second));
        it = transfers_.erase(it);
    }

    deliver(finished);
}

// The browser cannot be waited on: the requests advance between frames only.
void HttpClient::waitAndPoll(int) { poll(); }

}  // namespace runtime

// The callbacks of a poll, shared with the other platforms.
#include "runtime/HttpDelivery.inl"
