#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "core/utils/Size.h"
#include "display/Bitmap.h"
#include "display/Point.h"
#include "display/Rectangle.h"
#include "display/RenderBackend.h"

namespace game {

// A GPU texture of the batch renderer that keeps its bitmap, so that it can be
// uploaded again when the GPU context is made anew.
class S3DTexture : public IDestroyable {
public:
    S3DTexture(Size size, std::function<void(S3DTexture*)> destroyCallback);
    ~S3DTexture() override;

    // Holds the bitmap and uploads it when a GPU texture exists.
    void updateBmd(std::shared_ptr<const display::Bitmap> bmd);
    // Makes the GPU texture on `backend` (null: none) and uploads the bitmap.
    void setContext(display::RenderBackend* backend);
    display::TextureHandle texture() const { return texture_; }
    const Size& size() const { return size_; }
    // Uploads so far (each one a new GPU texture of the padded bitmap).
    int uploads() const { return uploads_; }
    void destroy() override;

private:
    void upload();
    display::RenderBackend* backend_ = nullptr;
    display::TextureHandle texture_ = 0;
    Size size_;
    std::shared_ptr<const display::Bitmap> bmd_;
    std::function<void(S3DTexture*)> destroyCallback_;
    int uploads_ = 0;
};

class Atlas;

// One region of an atlas with its texture coordinates.
class AtlasElement : public IDestroyable {
public:
    AtlasElement(Atlas* atlas, display::Rectangle rect, display::Point uvTopLeft, display::Point uvBottomRight)
        : atlas_(atlas), rect_(rect), uvTopLeft_(uvTopLeft), uvBottomRight_(uvBottomRight) {}
    Atlas* atlas() const { return atlas_; }
    const display::Rectangle& rect() const { return rect_; }
    const display::Point& uvTopLeft() const { return uvTopLeft_; }
    const display::Point& uvBottomRight() const { return uvBottomRight_; }
    // The atlas's GPU texture, or 0 when it has none.
    display::TextureHandle baseTexture() const;
    void destroy() override { atlas_ = nullptr; }

private:
    Atlas* atlas_;
    display::Rectangle rect_;
    display::Point uvTopLeft_, uvBottomRight_;
};

// An atlas of the batch renderer: a bitmap with named regions, uploaded as one
// texture whose sides are the next powers of two of the bitmap's.
class Atlas : public IDestroyable {
public:
    struct Region {
        std::string n;
        int x = 0, y = 0, w = 0, h = 0;
    };
    // An atlas as plain data: its name, the whole bitmap as PNG bytes, its regions.
    struct Encoded {
        std::string n;
        std::vector<uint8_t> b;
        std::vector<Region> t;
    };

    explicit Atlas(std::string name = "") : name_(std::move(name)) {}
    ~Atlas() override;

    static Encoded encode(const Atlas& atlas);
    Encoded encode() const { return encode(*this); }
    // Makes an atlas of an encoded one and hands it to `callback` once its
    // picture is decoded (at once; null when the bytes are not a PNG).
    static void decode(const Encoded& obj, const std::function<void(std::shared_ptr<Atlas>)>& callback);

    // Adds or replaces a region; the bitmap must be set first. `rotated` has no effect.
    void registerTexture(const std::string& name, const display::Rectangle& rect, bool rotated = false);
    // A copy of a region's pixels; a 1 by 1 opaque white bitmap for an unknown name.
    display::Bitmap getTexture(const std::string& name) const;
    std::shared_ptr<AtlasElement> getElement(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<AtlasElement>>& elements() const { return textures_; }

    void unload();
    void reload();

    const std::shared_ptr<display::Bitmap>& bmd() const { return bmd_; }
    // Holds the bitmap and makes its texture through the batch renderer's service.
    void setBmd(std::shared_ptr<display::Bitmap> bmd);
    const std::shared_ptr<S3DTexture>& baseTexture() const { return baseTexture_; }
    const Size& texture3DSize() const { return texture3DSize_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    void destroy() override;

private:
    std::string name_;
    std::shared_ptr<display::Bitmap> bmd_;
    Size texture3DSize_;
    std::shared_ptr<S3DTexture> baseTexture_;
    std::map<std::string, std::shared_ptr<AtlasElement>> textures_;
};

}  // namespace game
