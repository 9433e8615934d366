#include "map/RemotePhotoSource.h"

#include <stdexcept>

#include "core/logger/Log.h"
#include "screen/resources/ImageLoader.h"

namespace game {

namespace {
constexpr const char* LOG_SOURCE = "RemotePhotoSource";
}

RemotePhotoSource::RemotePhotoSource(std::string url, Pixels defaultBitmapData, ImageLoader* loader)
    : url_(std::move(url)), default_(std::move(defaultBitmapData)), loader_(loader) {}

RemotePhotoSource::~RemotePhotoSource() { alive_.reset(); }

void RemotePhotoSource::init() {
    if (inited_) throw std::logic_error("Already inited");
    if (requested_ || destroyed_) return;
    requested_ = true;
    if (url_.empty()) {
        obtained(default_);
        return;
    }
    if (!loader_) {
        Log::w(LOG_SOURCE, "no image loader to fetch the player's photo; the default picture shows");
        obtained(default_);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // A cached photo answers before loadImage returns.
    loader_->loadImage(url_, [this, alive](const ImageLoader::Bitmap& bitmap) {
        if (alive.expired()) return;
        obtained(accepted(bitmap));
    });
}

RemotePhotoSource::Pixels RemotePhotoSource::accepted(const Pixels& pixels) const {
    // The loader answers its shared empty picture when the photo did not load
    // or decode; it has said why.
    if (!pixels || pixels == ImageLoader::emptyBitmapData() || pixels->width <= 0 || pixels->height <= 0) {
        Log::w(LOG_SOURCE, "the player's photo " + url_ + " could not be loaded; the default picture shows");
        return default_;
    }
    if (pixels->width > MAX_PHOTO_SIDE || pixels->height > MAX_PHOTO_SIDE) {
        Log::w(LOG_SOURCE, "the player's photo " + url_ + " of " + std::to_string(pixels->width) + "x" +
                               std::to_string(pixels->height) + " is refused (a side longer than " +
                               std::to_string(MAX_PHOTO_SIDE) + "); the default picture shows");
        return default_;
    }
    return pixels;
}

void RemotePhotoSource::obtained(const Pixels& pixels) {
    if (destroyed_) return;
    bitmap_ = pixels;
    inited_ = true;
    if (auto callback = std::move(whenInitedCallback_)) {
        whenInitedCallback_ = nullptr;
        callback(bitmap_);
    }
}

void RemotePhotoSource::whenInited(std::function<void(const Pixels&)> callback) {
    if (inited_) {
        if (callback) callback(bitmap_);
        return;
    }
    whenInitedCallback_ = std::move(callback);
}

void RemotePhotoSource::destroy() {
    destroyed_ = true;
    whenInitedCallback_ = nullptr;
    bitmap_.reset();
    default_.reset();
}

}  // namespace game
