// The parts of the HTTP client every platform shares.
#include "runtime/FrameLoop.h"
#include "runtime/Http.h"

namespace runtime {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpRequestId HttpClient::get(const std::string& url, CompleteFn onComplete, ProgressFn onProgress) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(onComplete), std::move(onProgress));
}

HttpRequestId HttpClient::postForm(const std::string& url, HttpFields fields, CompleteFn onComplete) {
    HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.form = std::move(fields);
    return send(std::move(r), std::move(onComplete));
}

// Detaching first keeps one listener per client, so attaching twice does not poll twice a frame.
void HttpClient::attach(FrameLoop& loop) {
    detach();
    loop_ = &loop;
    // A weak pointer lets the listener notice that the client is gone without touching `this`.
    std::weak_ptr<bool> alive = alive_;
    // The listener outlives a destroyed client harmlessly.
    frameListener_ = loop.frameEvents().addEventListener(FrameLoop::ENTER_FRAME, [this, alive](Event&) {
        if (auto a = alive.lock(); a && *a) poll();
    });
}

// Does nothing when not attached; otherwise the loop must still exist, since only a plain pointer
// to it is kept.
void HttpClient::detach() {
    if (loop_) loop_->frameEvents().removeEventListener(frameListener_);
    loop_ = nullptr;
    frameListener_ = 0;
}

std::string HttpClient::urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Bytes are taken as unsigned so that those above 127 give valid indexes into `hex`: 0xC3
    // splits into 12 and 3 and becomes "%C3". A space becomes "%20", not "+".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keeps field order and duplicates: {a, "1 2"}, {b, "&"} gives "a=1%202&b=%26". No fields give an
// empty string.
std::string HttpClient::encodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += urlEncode(k) + "=" + urlEncode(v);
    }
    return out;
}

}  // namespace runtime
