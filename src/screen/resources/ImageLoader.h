#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "runtime/Http.h"

namespace game {

// Loads pictures from arbitrary web addresses (player and friend photos) and
// keeps each for the rest of the run. Requests for one address share one
// transfer; a failed address may fall back to a default address; when all
// fails, callers get the shared 1 by 1 transparent bitmap. Bitmaps are shared:
// callers must not change them.
class ImageLoader {
public:
    using Bitmap = std::shared_ptr<const display::Bitmap>;
    using Callback = std::function<void(const Bitmap& bitmap)>;
    using CallbackId = uint64_t;

    // `isForOK`: the build is for the network whose placeholder photo
    // ("stub_128x128.gif") stands for a user without a photo.
    explicit ImageLoader(runtime::HttpClient& http, bool isForOK = false) : http_(http), isForOK_(isForOK) {}
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The latest request for an address decides its default address. A cached
    // address answers before this returns.
    CallbackId loadImage(const std::string& url, Callback callback, std::optional<std::string> defaultURL = std::nullopt);
    // Withdraws a waiting callback; the transfer goes on and its bitmap is still cached.
    void removeLoadingCallback(const std::string& url, CallbackId id);

    static const Bitmap& emptyBitmapData();
    bool isCached(const std::string& url) const { return externalBitmapsCache_.count(url) != 0; }

private:
    struct Waiting {
        CallbackId id;
        Callback callback;
    };
    void complete(const std::string& url, const runtime::HttpResponse& response);
    void failed(const std::string& url);
    void answer(const std::string& url, const Bitmap& bitmap);

    runtime::HttpClient& http_;
    bool isForOK_;
    std::map<std::string, Bitmap> externalBitmapsCache_;
    std::map<std::string, std::vector<Waiting>> loadImageCallbacks_;
    std::map<std::string, std::optional<std::string>> defaultImageUrls_;
    std::map<std::string, runtime::HttpRequestId> transfers_;
    CallbackId nextId_ = 0;
    std::shared_ptr<ImageLoader*> self_ = std::make_shared<ImageLoader*>(this);
};

}  // namespace game
