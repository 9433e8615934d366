/*
 * Keeps a least-recently-used texture cache and a control that shows one texture at a time. A new
 * source is looked up in the cache first, then passed to the loader, whose callback stores the
 * texture and shows it. The callback may come late, so it first checks that the control still
 * exists and still wants that source. Fitting the image to the control waits for `draw`.
 */
#include "ui/ImageLoader.h"

#include <algorithm>

#include "display/Texture.h"

namespace ui {

std::shared_ptr<display::Texture> TextureCache::get(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node without invalidating iterators, so the one stored in `index_` stays
    // correct.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
}

void TextureCache::put(const std::string& key, std::shared_ptr<display::Texture> texture) {
    if (!texture) return;
    auto it = index_.find(key);
    if (it != index_.end()) {
        it->second->second = std::move(texture);
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.emplace_front(key, std::move(texture));
    index_[key] = order_.begin();
    // With capacity 2, putting a and b, getting a, then putting c drops b. Capacity is at least 1,
    // so the new entry itself stays.
    while (index_.size() > capacity_) {
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

void TextureCache::clear() {
    order_.clear();
    index_.clear();
}

ImageLoader::ImageLoader() : alive_(std::make_shared<bool>(true)) {}

ImageLoader::~ImageLoader() { *alive_ = false; }

void ImageLoader::setSource(const std::string& source) {
    if (source == source_ && image_) return;
    // Set before the loader runs, because a loader may answer at once and the callback compares
    // against it. The old image stays up until the new one arrives.
    source_ = source;
    if (source.empty()) {
        setTexture(nullptr);
        return;
    }
    if (cache_)
        if (auto tex = cache_->get(source)) {
            setTexture(tex);
            return;
        }
    if (!loader) {
        dispatchEventWith(ERROR, false, std::string("no image loader for ") + source);
        return;
    }
    // A weak pointer, so a pending load does not hold the flag after the control is gone.
    std::weak_ptr<bool> alive = alive_;
    loader(source, [this, alive, source](std::shared_ptr<display::Texture> tex) {
        auto a = alive.lock();
        if (!a || !*a || source != source_) return;  // gone, or another source asked for since
        if (!tex) {
            dispatchEventWith(ERROR, false, source);
            return;
        }
        if (cache_) cache_->put(source, tex);
        setTexture(tex);
    });
}

void ImageLoader::setTexture(std::shared_ptr<display::Texture> texture) {
    if (image_) {
        image_->removeFromParent(true);
        image_.reset();
    }
    if (texture) {
        image_ = std::make_shared<display::Image>(std::move(texture));
        addChild(image_);
    }
    invalidate();
    // Dispatched last, when the new image is already in place; clearing the texture sends no
    // event.
    if (image_) dispatchEventWith(COMPLETE);
}

void ImageLoader::draw() {
    if (!image_ || !image_->texture()) return;
    const float tw = image_->texture()->width(), th = image_->texture()->height();
    float w = controlWidth(), h = controlHeight();
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) {
        image_->setScale(1);
        return;
    }
    float sx = w / tw, sy = h / th;
    // The smaller scale fits both sides: a 200 by 100 texture in a 100 by 100 control gets 0.5,
    // and is placed at y 25.
    if (maintainAspectRatio) sx = sy = std::min(sx, sy);
    image_->setScaleX(sx);
    image_->setScaleY(sy);
    image_->setX((w - tw * sx) / 2);
    image_->setY((h - th * sy) / 2);
}

}  // namespace ui
