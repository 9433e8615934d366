/*
 * Keeps a bitmap with named regions on the GPU as one padded texture. `setBmd` fixes the texture's
 * size and gets an S3DTexture from Stage3DService; `registerTexture` then turns pixel rectangles
 * into texture coordinates for that size, so the bitmap has to come first. Both classes hold on to
 * the bitmap: S3DTexture to upload it to a new backend, Atlas to rebuild its texture after
 * `unload`. Elements point back to their atlas by a raw pointer, which is cleared when they are
 * replaced or the atlas is destroyed.
 */
#include "graphics/batch/Atlas.h"

#include <algorithm>

#include "core/utils/MathUtils.h"
#include "graphics/batch/Stage3DService.h"

namespace game {

S3DTexture::S3DTexture(Size size, std::function<void(S3DTexture*)> destroyCallback)
    : size_(size), destroyCallback_(std::move(destroyCallback)) {}

S3DTexture::~S3DTexture() {
    if (backend_ && texture_) backend_->deleteTexture(texture_);
}

void S3DTexture::updateBmd(std::shared_ptr<const display::Bitmap> bmd) {
    bmd_ = std::move(bmd);
    if (texture_) upload();
}

void S3DTexture::setContext(display::RenderBackend* backend) {
    // A lost context took its textures with it: only forget the old handle.
    backend_ = backend;
    texture_ = 0;
    if (!backend_) return;
    // Made even without a bitmap: `updateBmd` uploads only when a handle exists, so this blank
    // texture lets a bitmap that comes later go up at once.
    texture_ = backend_->createTexture(static_cast<int>(size_.width()), static_cast<int>(size_.height()), nullptr, false);
    if (bmd_) upload();
}

void S3DTexture::upload() {
    if (!backend_ || !bmd_) return;
    // The bitmap lies at the texture's top left; the rest stays transparent.
    const int w = static_cast<int>(size_.width()), h = static_cast<int>(size_.height());
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < std::min(h, bmd_->height); ++y) {
        for (int x = 0; x < std::min(w, bmd_->width); ++x) {
            const uint8_t* s = &bmd_->pixels[(static_cast<std::size_t>(y) * bmd_->width + x) * 4];
            uint8_t* d = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const unsigned a = s[3];
            // The colour is premultiplied by the alpha, rounding down: 200 at alpha 128 gives 200
            // * 128 / 255 = 100.
            d[0] = static_cast<uint8_t>(s[0] * a / 255);
            d[1] = static_cast<uint8_t>(s[1] * a / 255);
            d[2] = static_cast<uint8_t>(s[2] * a / 255);
            d[3] = static_cast<uint8_t>(a);
        }
    }
    const display::TextureHandle made = backend_->createTexture(w, h, pixels.data(), false);
    if (!made) return;  // an upload that fails keeps the old picture
    if (texture_) backend_->deleteTexture(texture_);
    texture_ = made;
    ++uploads_;
}

void S3DTexture::destroy() {
    if (backend_ && texture_) backend_->deleteTexture(texture_);
    texture_ = 0;
    backend_ = nullptr;
    size_ = Size();
    bmd_.reset();
    // Moved out and cleared before the call, so a second `destroy` does not report again. The
    // callback runs last and sees a texture already emptied.
    auto callback = std::move(destroyCallback_);
    destroyCallback_ = nullptr;
    if (callback) callback(this);
}

display::TextureHandle AtlasElement::baseTexture() const {
    if (!atlas_ || !atlas_->baseTexture()) return 0;
    return atlas_->baseTexture()->texture();
}

Atlas::~Atlas() { destroy(); }

Atlas::Encoded Atlas::encode(const Atlas& atlas) {
    Encoded out;
    out.n = atlas.name_;
    if (atlas.bmd_) out.b = display::PngCodec::encode(*atlas.bmd_);
    for (const auto& [name, element] : atlas.textures_) {
        const display::Rectangle& r = element->rect();
        // Regions come out in name order, with any fraction of a pixel cut off.
        out.t.push_back({name, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                         static_cast<int>(r.height)});
    }
    return out;
}

void Atlas::decode(const Encoded& obj, const std::function<void(std::shared_ptr<Atlas>)>& callback) {
    auto atlas = std::make_shared<Atlas>(obj.n);
    display::Bitmap decoded;
    std::string error;
    if (!display::PngCodec::decode(obj.b.data(), obj.b.size(), obj.n, decoded, error)) {
        if (callback) callback(nullptr);
        return;
    }
    // Must precede the regions, whose texture coordinates are divided by the size set here.
    atlas->setBmd(std::make_shared<display::Bitmap>(std::move(decoded)));
    for (const Region& r : obj.t)
        atlas->registerTexture(r.n, display::Rectangle(float(r.x), float(r.y), float(r.w), float(r.h)), false);
    if (callback) callback(atlas);
}

void Atlas::setBmd(std::shared_ptr<display::Bitmap> bmd) {
    bmd_ = std::move(bmd);
    if (!bmd_) return;
    // A bitmap of 100 by 60 gets a texture of 128 by 64.
    texture3DSize_ = Size(double(nextPowerOfTwo(bmd_->width)), double(nextPowerOfTwo(bmd_->height)));
    baseTexture_ = Stage3DService::instance().createTexture(bmd_, texture3DSize_);
}

// The coordinates are fixed here as fractions of the padded texture, not of the bitmap: in a
// texture 128 wide, a region at x 32 with width 64 runs from 0.25 to 0.75.
void Atlas::registerTexture(const std::string& name, const display::Rectangle& rect, bool) {
    const double tw = texture3DSize_.width(), th = texture3DSize_.height();
    auto element = std::make_shared<AtlasElement>(
        this, rect, display::Point{float(rect.x / tw), float(rect.y / th)},
        display::Point{float(rect.right() / tw), float(rect.bottom() / th)});
    auto it = textures_.find(name);
    // Whoever still holds the replaced element then gets texture 0 from it.
    if (it != textures_.end()) it->second->destroy();
    textures_[name] = element;
}

// Reads the bitmap in memory, so it also works after `unload`. Without a bitmap the answer is the
// white pixel too.
display::Bitmap Atlas::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    if (it == textures_.end() || !bmd_) return display::Bitmap(1, 1, 0xFFFFFFFF);
    const display::Rectangle& r = it->second->rect();
    display::Bitmap out(static_cast<int>(r.width), static_cast<int>(r.height), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.setPixel(x, y, bmd_->getPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
    return out;
}

std::shared_ptr<AtlasElement> Atlas::getElement(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Gives up only the GPU texture; the bitmap and the regions stay for `reload`.
void Atlas::unload() {
    if (baseTexture_) baseTexture_->destroy();
    baseTexture_.reset();
}

void Atlas::reload() {
    // The same bitmap gives the same padded size, so the regions' coordinates still hold.
    if (!baseTexture_ && bmd_) setBmd(bmd_);
}

void Atlas::destroy() {
    unload();
    bmd_.reset();
    // Elements are shared and may outlive the atlas; this cuts their pointer to it, and they
    // answer texture 0 from then on.
    for (auto& [name, element] : textures_) element->destroy();
    textures_.clear();
}

}  // namespace game
