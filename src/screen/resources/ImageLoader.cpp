/*
 * Turns a picture address into a shared bitmap, from memory, the local folder or an HTTP transfer.
 * loadImage answers from the cache, joins a request already waiting, or begins a load. Web answers
 * pass through complete and local files through loadLocal; both meet in decoded, which checks the
 * header, decodes, stores the bitmap and answers everyone waiting. Every refusal goes to failed,
 * which tries the default address once or answers with the empty bitmap. The waiting list of an
 * address stays in place until answer takes it, so requests made during a fallback join it.
 */
#include "screen/resources/ImageLoader.h"

#include "display/ImageCodec.h"

#include <algorithm>
#include <system_error>

#include "core/logger/Log.h"
#include "runtime/Files.h"

namespace game {

namespace {

// Reads the most significant byte first: the bytes 0x01 0x40 give 320. At most 4 bytes fit the
// result.
uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// The sides a JPEG's first frame header gives, scanning the segments before it.
bool jpegSides(const uint8_t* data, std::size_t size, uint32_t& width, uint32_t& height) {
    // The first two bytes are the start-of-image marker. Each pass then needs 4 readable bytes, a
    // marker and a length.
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field after them, so only their two bytes are
        // skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const uint32_t length = bigEndian(data + at + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed. A segment at 2
        // with length 16 puts the next marker at 2 + 2 + 16 = 20.
        if (length < 2) return false;
        // The frame headers lie in C0 to CF, but C4, C8 and CC in that range are not frame headers
        // and are skipped like other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and sample precision take 5 bytes, then height and width take 2 each,
            // with the height first.
            if (at + 9 > size) return false;
            height = bigEndian(data + at + 5, 2);
            width = bigEndian(data + at + 7, 2);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the image data
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool ImageLoader::withinBounds(const uint8_t* data, std::size_t size, std::string& why) {
    if (size > MAX_PHOTO_BYTES) {
        why = std::to_string(size) + " bytes, more than a photo may have (" + std::to_string(MAX_PHOTO_BYTES) + ")";
        return false;
    }
    uint32_t width = 0, height = 0;
    switch (display::ImageCodec::sniff(data, size)) {
        case display::ImageCodec::Format::Png:
            // The signature, then the IHDR chunk: its length, its type, the width and the height.
            if (size < 24 || bigEndian(data + 12, 4) != 0x49484452u) {
                why = "a PNG without its header";
                return false;
            }
            width = bigEndian(data + 16, 4);
            height = bigEndian(data + 20, 4);
            break;
        case display::ImageCodec::Format::Gif:
            if (size < 10) {
                why = "a GIF without its header";
                return false;
            }
            // GIF stores its sides with the low byte first: 0x80 0x02 gives 640.
            width = uint32_t(data[6]) | uint32_t(data[7]) << 8;
            height = uint32_t(data[8]) | uint32_t(data[9]) << 8;
            break;
        case display::ImageCodec::Format::Jpeg:
            if (!jpegSides(data, size, width, height)) {
                why = "a JPEG without a frame header";
                return false;
            }
            break;
        default:
            why = "not a PNG, GIF or JPEG picture";
            return false;
    }
    // The sides are compared unsigned, so a huge PNG value cannot pass as a negative number. 1024
    // is accepted, 1025 and 0 are not.
    if (width == 0 || height == 0 || width > uint32_t(MAX_PHOTO_SIDE) || height > uint32_t(MAX_PHOTO_SIDE)) {
        why = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " (a side of 1 to " +
              std::to_string(MAX_PHOTO_SIDE) + " is taken)";
        return false;
    }
    return true;
}

const ImageLoader::Bitmap& ImageLoader::emptyBitmapData() {
    static const Bitmap empty = std::make_shared<const display::Bitmap>(1, 1, 0);
    return empty;
}

ImageLoader::~ImageLoader() {
    *self_ = nullptr;
    // Clearing the shared pointer first makes any late answer find no owner; the transfers still
    // listed are then cancelled.
    for (const auto& [url, id] : transfers_) http_.cancel(id);
}

ImageLoader::CallbackId ImageLoader::loadImage(const std::string& url, Callback callback,
                                               std::optional<std::string> defaultURL) {
    // An address that is its own default has none.
    if (defaultURL && *defaultURL == url) defaultURL.reset();
    // Written on every request, even a cached one: a later request without a default also removes
    // the earlier default.
    defaultImageUrls_[url] = defaultURL;
    const CallbackId id = ++nextId_;
    auto cached = externalBitmapsCache_.find(url);
    if (cached != externalBitmapsCache_.end()) {
        // Moves the address to the front, so it is the last to be dropped when the cache
        // overflows.
        recent_.remove(url);
        recent_.push_front(url);
        // A copy of the pointer keeps the bitmap alive if the callback loads other pictures and
        // this entry is evicted.
        const Bitmap bitmap = cached->second;
        if (callback) callback(bitmap);
        return id;
    }
    auto waiting = loadImageCallbacks_.find(url);
    if (waiting != loadImageCallbacks_.end()) {
        waiting->second.push_back({id, std::move(callback)});
        return id;
    }
    // The callback is registered before the load begins, because loadLocal can answer before it
    // returns.
    loadImageCallbacks_[url].push_back({id, std::move(callback)});
    if (url.rfind(LOCAL_SCHEME, 0) == 0) {
        loadLocal(url);
        return id;
    }
    std::weak_ptr<ImageLoader*> self = self_;
    runtime::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = MAX_PHOTO_BYTES;  // a longer answer fails while it arrives
    transfers_[url] = http_.send(std::move(request), [self, url](const runtime::HttpResponse& response) {
        if (auto owner = self.lock(); owner && *owner) (*owner)->complete(url, response);
    });
    return id;
}

void ImageLoader::removeLoadingCallback(const std::string& url, CallbackId id) {
    auto it = loadImageCallbacks_.find(url);
    if (it == loadImageCallbacks_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Waiting& w) { return w.id == id; }), list.end());
    // An empty list is removed, since loadImage takes the presence of an entry as a sign of a load
    // to join.
    if (list.empty()) loadImageCallbacks_.erase(it);
}

void ImageLoader::complete(const std::string& url, const runtime::HttpResponse& response) {
    // The transfer is over, so its id must not stay for the destructor to cancel.
    transfers_.erase(url);
    if (!response.ok()) {
        Log::w("ImageLoader", "Can't load " + url + ": " +
                                  (response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error));
        failed(url);
        return;
    }
    if (isForOK_ && url.find("stub_128x128.gif") != std::string::npos) {
        failed(url);  // the network's placeholder for a user without a photo
        return;
    }
    decoded(url, response.body);
}

void ImageLoader::loadLocal(const std::string& url) {
    std::string relative = url.substr(std::string(LOCAL_SCHEME).size());
    // "content:///a" (a host of "content://" joined to a path from the root)
    // names the same file as "content://a".
    const std::size_t start = relative.find_first_not_of('/');
    relative = start == std::string::npos ? std::string() : relative.substr(start);
    // Normalizing leaves any remaining ".." at the front, so testing the first part is enough:
    // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b".
    const std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
    // Only files inside the local folder: no absolute path, no way up.
    const bool inside = !relative.empty() && !path.is_absolute() && path.begin() != path.end() && *path.begin() != "..";
    std::error_code error;
    const std::filesystem::path file = localFolder_ / path;
    // The size is asked before reading, so an oversized file is never brought into memory. A
    // missing file sets error instead of throwing.
    const auto bytes = inside && !localFolder_.empty() ? std::filesystem::file_size(file, error) : 0;
    if (!inside || localFolder_.empty() || error) {
        Log::w("ImageLoader", "Can't load " + url + ": no such local picture");
        failed(url);
        return;
    }
    if (bytes > MAX_PHOTO_BYTES) {
        Log::w("ImageLoader", "The picture " + url + " is refused: " + std::to_string(bytes) + " bytes, more than a photo may have");
        failed(url);
        return;
    }
    auto body = runtime::Files::readFile(file);
    if (!body) {
        Log::w("ImageLoader", "Can't load " + url + ": the file does not read");
        failed(url);
        return;
    }
    decoded(url, *body);
}

void ImageLoader::decoded(const std::string& url, const runtime::Bytes& body) {
    std::string why;
    // The header is checked first because a small file can declare sides that need a very large
    // bitmap.
    if (!withinBounds(body.data(), body.size(), why)) {
        Log::w("ImageLoader", "The picture " + url + " is refused before decoding: " + why);
        failed(url);
        return;
    }
    auto bitmap = std::make_shared<display::Bitmap>();
    std::string error;
    if (!display::ImageCodec::decode(body.data(), body.size(), url, *bitmap, error)) {
        Log::w("ImageLoader", error);
        failed(url);
        return;
    }
    // Stored before the answers go out, so a callback that asks for the same address again gets it
    // from the cache.
    remember(url, bitmap);
    answer(url, bitmap);
}

void ImageLoader::remember(const std::string& url, const Bitmap& bitmap) {
    // The map and the list must hold the same addresses, each once; the old position goes before
    // the address is put in front.
    if (externalBitmapsCache_.count(url)) recent_.remove(url);
    externalBitmapsCache_[url] = bitmap;
    recent_.push_front(url);
    // With 100 pictures kept, the 101st drops the one at the back, the longest unused.
    while (externalBitmapsCache_.size() > CACHE_SIZE) {
        externalBitmapsCache_.erase(recent_.back());
        recent_.pop_back();
    }
}

void ImageLoader::answer(const std::string& url, const Bitmap& bitmap) {
    auto it = loadImageCallbacks_.find(url);
    if (it == loadImageCallbacks_.end()) return;
    // The list is taken out before any callback runs, so a callback may request the same address
    // again without disturbing this loop.
    std::vector<Waiting> waiting = std::move(it->second);
    loadImageCallbacks_.erase(it);
    for (const Waiting& w : waiting)
        if (w.callback) w.callback(bitmap);
}

void ImageLoader::failed(const std::string& url) {
    auto fallback = defaultImageUrls_.find(url);
    if (fallback != defaultImageUrls_.end() && fallback->second) {
        const std::string defaultURL = *fallback->second;
        std::weak_ptr<ImageLoader*> self = self_;
        // No default is passed here, which clears any default of the fallback address itself, so
        // the chain ends after one step. The bitmap is then stored under the original address too.
        loadImage(defaultURL, [self, url](const Bitmap& bitmap) {
            auto owner = self.lock();
            if (!owner || !*owner) return;
            (*owner)->remember(url, bitmap);
            (*owner)->answer(url, bitmap);
        });
        return;
    }
    answer(url, emptyBitmapData());  // nothing cached: a later request tries again
}

}  // namespace game
