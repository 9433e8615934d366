#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <filesystem>
#include <list>

#include "display/Bitmap.h"
#include "runtime/Http.h"

namespace game {

// Loads pictures from arbitrary web addresses (player and friend photos) and
// keeps the last `CACHE_SIZE` of them. Requests for one address share one
// transfer; a failed address may fall back to a default address; when all
// fails, callers get the shared 1 by 1 transparent bitmap. Bitmaps are shared:
// callers must not change them.
//
// Photos come from outside: an answer longer than `MAX_PHOTO_BYTES` is
// refused by the transfer itself, and the picture's size is read from its
// header (PNG, GIF, JPEG) before it is decoded, so a picture with a side
// longer than `MAX_PHOTO_SIDE` is refused without being decoded at all.
// Addresses that begin with `LOCAL_SCHEME` name files under the local folder
// given at construction (the pictures packed with the program) and need no
// network.
class ImageLoader {
public:
    using Bitmap = std::shared_ptr<const display::Bitmap>;
    using Callback = std::function<void(const Bitmap& bitmap)>;
    using CallbackId = uint64_t;

    static constexpr std::size_t MAX_PHOTO_BYTES = 2u << 20;
    static constexpr int MAX_PHOTO_SIDE = 1024;
    static constexpr std::size_t CACHE_SIZE = 100;
    static constexpr const char* LOCAL_SCHEME = "content://";

    // `isForOK`: the build is for the network whose placeholder photo
    // ("stub_128x128.gif") stands for a user without a photo. `localFolder`:
    // where `LOCAL_SCHEME` addresses lie (empty: such addresses fail).
    explicit ImageLoader(runtime::HttpClient& http, bool isForOK = false, std::filesystem::path localFolder = {})
        : http_(http), isForOK_(isForOK), localFolder_(std::move(localFolder)) {}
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
    std::size_t cachedCount() const { return externalBitmapsCache_.size(); }

    // Whether encoded picture bytes may be decoded as a photo: at most
    // `MAX_PHOTO_BYTES`, a PNG, GIF or JPEG whose header gives both sides
    // between 1 and `MAX_PHOTO_SIDE`. Reads the header only. False with the
    // reason in `why`.
    static bool withinBounds(const uint8_t* data, std::size_t size, std::string& why);

private:
    struct Waiting {
        CallbackId id;
        Callback callback;
    };
    void complete(const std::string& url, const runtime::HttpResponse& response);
    void decoded(const std::string& url, const runtime::Bytes& body);
    void loadLocal(const std::string& url);
    void remember(const std::string& url, const Bitmap& bitmap);
    void failed(const std::string& url);
    void answer(const std::string& url, const Bitmap& bitmap);

    runtime::HttpClient& http_;
    bool isForOK_;
    std::filesystem::path localFolder_;
    // The cached pictures and their addresses, the most recently used first.
    std::map<std::string, Bitmap> externalBitmapsCache_;
    std::list<std::string> recent_;
    std::map<std::string, std::vector<Waiting>> loadImageCallbacks_;
    std::map<std::string, std::optional<std::string>> defaultImageUrls_;
    std::map<std::string, runtime::HttpRequestId> transfers_;
    CallbackId nextId_ = 0;
    std::shared_ptr<ImageLoader*> self_ = std::make_shared<ImageLoader*>(this);
};

}  // namespace game
