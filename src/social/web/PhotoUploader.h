#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/Crypto.h"
#include "runtime/Http.h"

namespace game {

// The body of a picture sent as a web form (multipart/form-data): a field
// `Filename`, the file part and a final field `upload` = "Submit Query",
// under one boundary of 32 letters "a" to "y" drawn once per run.
class PhotoUploaderCore {
public:
    static const std::string& getBoundary();
    // `parameters` gets `Filename` = fileName; every parameter is written in key order.
    static runtime::Bytes getPostData(const std::string& fileName, const runtime::Bytes& bytes,
                                      std::map<std::string, std::string> parameters = {},
                                      const std::string& uploadDataFieldName = "Filedata");
};

// One picture sent in one POST over the shared HTTP client; the answer goes
// to the success callback as text, any failure to the error callback. Only an
// https address is sent to (anything else fails at once, without a request).
// The uploader is used once; destroying it before the answer calls nothing.
class PhotoUploader {
public:
    using SuccessCallback = std::function<void(const std::string& answer)>;
    using ErrorCallback = std::function<void()>;

    explicit PhotoUploader(runtime::Bytes photo, std::string fileName = "photo.jpg",
                           std::string fieldName = "Filedata", runtime::HttpClient* http = nullptr);
    ~PhotoUploader();
    PhotoUploader(const PhotoUploader&) = delete;
    PhotoUploader& operator=(const PhotoUploader&) = delete;

    void successCallback(SuccessCallback fn) { success_ = std::move(fn); }
    void errorCallback(ErrorCallback fn) { error_ = std::move(fn); }
    void upload(const std::string& url);
    void destroy();
    bool running() const { return request_ != 0; }

    // The request `upload` sends.
    static runtime::HttpRequest request(const std::string& url, const runtime::Bytes& body);

private:
    void finish(const runtime::HttpResponse& response);

    runtime::Bytes photo_;
    std::string fileName_, fieldName_, url_;
    runtime::HttpClient* http_;
    runtime::HttpRequestId request_ = 0;
    SuccessCallback success_;
    ErrorCallback error_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether `address` is an https address with a host (an upload server's
// answer or address is taken only so).
bool isHttpsAddress(const std::string& address);

}  // namespace game
