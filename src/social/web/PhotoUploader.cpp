/*
 * Sends one picture as a multipart form and reports the outcome through one of two callbacks.
 * `upload` checks the address, builds the body and starts the request; the answer passes through
 * `finish`, which releases the uploader's state before calling out. The form builder and the
 * request header read the same boundary, without which the server could not split the body.
 * Callbacks have to be set before `upload`, since a refused address reports its error during that
 * call.
 */
#include "social/web/PhotoUploader.h"

#include <cctype>

#include "core/logger/Log.h"
#include "core/utils/Random.h"

namespace game {

namespace {

void append(runtime::Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

constexpr const char* CRLF = "\r\n";

}  // namespace

const std::string& PhotoUploaderCore::getBoundary() {
    static std::string boundary;
    // Filled on the first call and reused afterwards. A draw of 0.5 gives 97 + 12 = 109, the
    // letter "m".
    if (boundary.empty())
        for (int i = 0; i < 32; ++i) boundary += char(97 + int(Random::nextDouble() * 25));
    return boundary;
}

runtime::Bytes PhotoUploaderCore::getPostData(const std::string& fileName, const runtime::Bytes& bytes,
                                              std::map<std::string, std::string> parameters,
                                              const std::string& uploadDataFieldName) {
    const std::string& b = getBoundary();
    // This replaces a `Filename` the caller may have passed. The map orders names by byte, so
    // capitals come first: "Filename" is written before "album".
    parameters["Filename"] = fileName;
    runtime::Bytes out;
    out.reserve(bytes.size() + 512);
    for (const auto& [name, value] : parameters) {
        append(out, "--" + b + CRLF);
        append(out, "Content-Disposition: form-data; name=\"" + name + "\"" + CRLF + CRLF);
        append(out, value + CRLF);
    }
    append(out, "--" + b + CRLF);
    append(out, "Content-Disposition: form-data; name=\"" + uploadDataFieldName + "\"; filename=\"" + fileName + "\"" +
                    CRLF);
    append(out, std::string("Content-Type: application/octet-stream") + CRLF + CRLF);
    out.insert(out.end(), bytes.begin(), bytes.end());
    append(out, std::string(CRLF) + CRLF);
    append(out, "--" + b + CRLF);
    append(out, std::string("Content-Disposition: form-data; name=\"upload\"") + CRLF + CRLF);
    append(out, std::string("Submit Query") + CRLF);
    // The two dashes after the boundary mark the end of the whole form.
    append(out, "--" + b + "--");
    return out;
}

bool isHttpsAddress(const std::string& address) {
    static const std::string scheme = "https://";
    // Requiring more than the scheme's 8 characters also guarantees that the host's first
    // character, read below, exists.
    if (address.size() <= scheme.size() || address.size() > 2048) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    const char first = address[scheme.size()];
    if (first == '/' || first == ':' || first == '?' || first == '#' || first == '@') return false;
    // Spaces and control characters are refused anywhere in the address; bytes above 0x7F pass
    // because the comparison is unsigned.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    return true;
}

PhotoUploader::PhotoUploader(runtime::Bytes photo, std::string fileName, std::string fieldName, runtime::HttpClient* http)
    : photo_(std::move(photo)), fileName_(std::move(fileName)), fieldName_(std::move(fieldName)), http_(http) {}

PhotoUploader::~PhotoUploader() { destroy(); }

runtime::HttpRequest PhotoUploader::request(const std::string& url, const runtime::Bytes& body) {
    runtime::HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.body = body;
    // Must name the boundary used inside `body`, so a body built with another one would not be
    // readable.
    r.contentType = "multipart/form-data; boundary=" + PhotoUploaderCore::getBoundary();
    // An upload server answers a short text: a record or an address.
    r.maxBodyBytes = 1 << 20;
    return r;
}

void PhotoUploader::upload(const std::string& url) {
    url_ = url;
    if (!isHttpsAddress(url)) {
        Log::i("Error #securityError from url " + url);
        // Taken out first because `destroy` clears the member. The callback runs last, with no
        // member read after it, so it may delete the uploader.
        auto error = std::move(error_);
        destroy();
        if (error) error();
        return;
    }
    runtime::HttpClient& http = http_ ? *http_ : runtime::HttpClient::shared();
    // The token dies with the uploader. An answer arriving later sees it expired and returns
    // before touching `this`, which would then be dangling.
    std::weak_ptr<bool> alive = alive_;
    request_ = http.send(request(url, PhotoUploaderCore::getPostData(fileName_, photo_, {}, fieldName_)),
                         [this, alive](const runtime::HttpResponse& response) {
                             if (alive.expired()) return;
                             // Cleared before `finish`, so that `destroy` does not cancel a
                             // request that has already been answered.
                             request_ = 0;
                             finish(response);
                         });
    // The request body has its own copy of the picture. From here a second upload would send an
    // empty file.
    photo_.clear();
}

void PhotoUploader::finish(const runtime::HttpResponse& response) {
    // Both callbacks are moved to locals because `destroy` clears the members. By the time either
    // one runs, `running()` is false, and nothing of the uploader is read after it.
    auto success = std::move(success_);
    auto error = std::move(error_);
    destroy();
    if (response.ok()) {
        Log::i("Response from " + url_ + " is " + response.text());
        if (success) success(response.text());
        return;
    }
    // The log says "ioError" when the response failed without an error text, and "error" when it
    // has one.
    Log::i("Error #" + std::string(response.error.empty() ? "ioError" : "error") + " from url " + url_);
    if (error) error();
}

void PhotoUploader::destroy() {
    // An id of 0 means no request is pending, which makes repeated calls harmless, including the
    // destructor's after `finish`.
    if (request_) {
        (http_ ? *http_ : runtime::HttpClient::shared()).cancel(request_);
        request_ = 0;
    }
    photo_.clear();
    // Clearing alone keeps the capacity; this asks for the picture's memory back while the
    // uploader still exists.
    photo_.shrink_to_fit();
    success_ = nullptr;
    error_ = nullptr;
}

}  // namespace game
