#include "screen/resources/ImageLoader.h"

#include "display/ImageCodec.h"

#include <algorithm>

#include "core/logger/Log.h"

namespace game {

const ImageLoader::Bitmap& ImageLoader::emptyBitmapData() {
    static const Bitmap empty = std::make_shared<const display::Bitmap>(1, 1, 0);
    return empty;
}

ImageLoader::~ImageLoader() {
    *self_ = nullptr;
    for (const auto& [url, id] : transfers_) http_.cancel(id);
}

ImageLoader::CallbackId ImageLoader::loadImage(const std::string& url, Callback callback,
                                               std::optional<std::string> defaultURL) {
    // An address that is its own default has none.
    if (defaultURL && *defaultURL == url) defaultURL.reset();
    defaultImageUrls_[url] = defaultURL;
    const CallbackId id = ++nextId_;
    auto cached = externalBitmapsCache_.find(url);
    if (cached != externalBitmapsCache_.end()) {
        if (callback) callback(cached->second);
        return id;
    }
    auto waiting = loadImageCallbacks_.find(url);
    if (waiting != loadImageCallbacks_.end()) {
        waiting->second.push_back({id, std::move(callback)});
        return id;
    }
    loadImageCallbacks_[url].push_back({id, std::move(callback)});
    std::weak_ptr<ImageLoader*> self = self_;
    transfers_[url] = http_.get(url, [self, url](const runtime::HttpResponse& response) {
        if (auto owner = self.lock(); owner && *owner) (*owner)->complete(url, response);
    });
    return id;
}

void ImageLoader::removeLoadingCallback(const std::string& url, CallbackId id) {
    auto it = loadImageCallbacks_.find(url);
    if (it == loadImageCallbacks_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Waiting& w) { return w.id == id; }), list.end());
    if (list.empty()) loadImageCallbacks_.erase(it);
}

void ImageLoader::complete(const std::string& url, const runtime::HttpResponse& response) {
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
    auto bitmap = std::make_shared<display::Bitmap>();
    std::string error;
    if (!display::ImageCodec::decode(response.body.data(), response.body.size(), url, *bitmap, error)) {
        Log::w("ImageLoader", error);
        failed(url);
        return;
    }
    externalBitmapsCache_[url] = bitmap;
    answer(url, bitmap);
}

void ImageLoader::answer(const std::string& url, const Bitmap& bitmap) {
    auto it = loadImageCallbacks_.find(url);
    if (it == loadImageCallbacks_.end()) return;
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
        loadImage(defaultURL, [self, url](const Bitmap& bitmap) {
            auto owner = self.lock();
            if (!owner || !*owner) return;
            (*owner)->externalBitmapsCache_[url] = bitmap;
            (*owner)->answer(url, bitmap);
        });
        return;
    }
    answer(url, emptyBitmapData());  // nothing cached: a later request tries again
}

}  // namespace game
