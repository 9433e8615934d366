#pragma once

#include <functional>
#include <memory>
#include <string>

#include "map/IPhotoSource.h"

namespace game {

class ImageLoader;

// The player's photo from its web address, through the image loader (PNG,
// JPEG or GIF), with a default picture: the default is what shows when there
// is no address, no loader, or the photo cannot be shown (its load or its
// decoding failed, or it is larger than a photo may be). A refused photo is
// a warning in the log; the mark keeps the default picture rather than an
// empty frame.
class RemotePhotoSource : public IPhotoSource {
public:
    // The longest side a photo may have; a mark shows it some 50 points wide.
    static constexpr int MAX_PHOTO_SIDE = 1024;

    // `loader` outlives the source or is none.
    explicit RemotePhotoSource(std::string url, Pixels defaultBitmapData = nullptr, ImageLoader* loader = nullptr);
    ~RemotePhotoSource() override;
    RemotePhotoSource(const RemotePhotoSource&) = delete;
    RemotePhotoSource& operator=(const RemotePhotoSource&) = delete;

    // Throws std::logic_error "Already inited" once the picture was obtained;
    // a second call while the photo loads asks for nothing more.
    void init() override;
    void whenInited(std::function<void(const Pixels&)> callback) override;
    // Drops the waiting callback and the picture; a late answer of the loader is ignored.
    void destroy() override;

    bool inited() const { return inited_; }
    const std::string& url() const { return url_; }

private:
    void obtained(const Pixels& pixels);
    // The loader's answer, or null with a warning when it cannot be shown.
    Pixels accepted(const Pixels& pixels) const;

    std::string url_;
    Pixels default_;
    ImageLoader* loader_;
    Pixels bitmap_;
    std::function<void(const Pixels&)> whenInitedCallback_;
    bool inited_ = false, requested_ = false, destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
