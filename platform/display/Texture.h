#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "display/Matrix.h"
#include "display/Rectangle.h"
#include "display/RenderBackend.h"

namespace display {

class ConcreteTexture;

// A file's bytes held once, shared by those who read them (an archive and the
// textures decoded from it).
using SharedFile = std::shared_ptr<const std::vector<uint8_t>>;
// Reads a PNG file when a texture needs its pixels (at its draw, or on a
// worker decoding it ahead), so that nothing of it is held until then; null
// when the file cannot be had any more. Safe to call from any thread.
using PngSource = std::function<SharedFile()>;

// A picture on the GPU, or a region of one. Sizes are in points: pixels divided
// by the texture's scale. A texture with a frame was trimmed: `width`/`height`
// are the frame's, and the stored region sits at (−frame.x, −frame.y) inside it.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Size as shown (the frame's size when trimmed).
    float width() const { return frame_ ? frame_->width : regionWidth(); }
    float height() const { return frame_ ? frame_->height : regionHeight(); }
    // Size of the stored picture, unrotated, without the trim frame.
    virtual float regionWidth() const = 0;
    virtual float regionHeight() const = 0;
    virtual float scale() const = 0;
    const std::optional<Rectangle>& frame() const { return frame_; }
    // Maps [0,1]² over the stored region (unrotated, without frame) to the root's coordinates.
    const Matrix& uvToRoot() const { return uvToRoot_; }
    // The texture that owns the GPU memory: itself, or the end of a sub-texture's
    // chain of parents (which never changes).
    ConcreteTexture* root() { return root_; }
    const ConcreteTexture* root() const { return root_; }
    virtual void dispose() = 0;
    bool isDisposed() const;

    // A texture of straight-alpha RGBA pixels; null for an empty bitmap.
    static std::shared_ptr<Texture> fromBitmap(const Bitmap& bitmap, float scale = 1, bool mipmaps = false);
    // The same from a decoded picture others may hold too: the texture keeps it
    // (no copy of its own) until its first draw premultiplies and uploads it,
    // and then lets it go, so a picture whose other holders are gone is freed.
    static std::shared_ptr<Texture> fromSharedBitmap(std::shared_ptr<const Bitmap> bitmap, float scale = 1,
                                                     bool mipmaps = false);
    // A texture of one colour (0xAARRGGBB).
    static std::shared_ptr<Texture> fromColor(int width, int height, uint32_t argb, float scale = 1);
    // Decodes a PNG file's bytes. On failure: null, the error reported and stored in `error`.
    static std::shared_ptr<Texture> fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                 float scale = 1, std::string* error = nullptr);
    // A PNG file's texture decoded on its first draw, so a picture never drawn
    // costs only its file's bytes. The header is checked now (null, the error
    // reported and stored in `error`, as `fromPngBytes`); a body that then does
    // not decode is reported at that draw and shows transparent.
    static std::shared_ptr<Texture> fromPngBytesOnFirstDraw(std::vector<uint8_t> bytes, const std::string& name,
                                                            float scale = 1, std::string* error = nullptr);
    // The same on a file held elsewhere too (an archive's atlas), shared
    // rather than copied until the first upload.
    static std::shared_ptr<Texture> fromPngBytesOnFirstDraw(SharedFile file, const std::string& name,
                                                            float scale = 1, std::string* error = nullptr);
    // The same on a file read only when the texture needs it, its picture's
    // size taken from the file's header beforehand. A file that cannot be read
    // or decode then is reported at that draw and shows transparent.
    static std::shared_ptr<Texture> fromPngSourceOnFirstDraw(PngSource source, int width, int height,
                                                             const std::string& name, float scale = 1);
    // The same for one rectangle of the file's picture (in its pixels, inside
    // it): the texture holds that rectangle only, so a small part of a large
    // atlas (a font's page) can outlive the atlas's own texture. Null, with
    // the error, when the header is refused or the rectangle is not inside.
    static std::shared_ptr<Texture> fromPngRegionOnFirstDraw(std::vector<uint8_t> bytes, const std::string& name,
                                                             int x, int y, int width, int height, float scale = 1,
                                                             std::string* error = nullptr);
    static std::shared_ptr<Texture> fromPngRegionOnFirstDraw(SharedFile file, const std::string& name, int x, int y,
                                                             int width, int height, float scale = 1,
                                                             std::string* error = nullptr);
    // Reads a GPU texture container (see CompressedTexture.h); same failure rules.
    static std::shared_ptr<Texture> fromContainerBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                       float scale = 1, std::string* error = nullptr);
    // A region of `parent`, in the parent's points, as stored. `rotated`: the picture is
    // stored turned 90° clockwise, so it shows region.height wide and region.width high.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt,
                                                bool rotated = false);

protected:
    Texture() = default;
    std::optional<Rectangle> frame_;
    Matrix uvToRoot_;
    ConcreteTexture* root_ = nullptr;
};

// A texture that owns GPU memory. The pixels wait in memory until the first
// draw uploads them through the renderer's backend; then they are released.
class ConcreteTexture : public Texture {
public:
    ConcreteTexture(int pixelWidth, int pixelHeight, float scale);
    ~ConcreteTexture() override;

    float regionWidth() const override { return pixelWidth_ / scale_; }
    float regionHeight() const override { return pixelHeight_ / scale_; }
    float scale() const override { return scale_; }
    void dispose() override;
    bool disposed() const { return disposed_; }

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    bool mipmaps() const { return mipmaps_; }

    // The GPU handle on `backend`, uploading on first use; 0 when disposed or the upload failed.
    // Asked for by every draw: the usual case, already on that backend, is inline.
    TextureHandle handle(const std::shared_ptr<RenderBackend>& backend) {
        if (handle_ && !disposed_ && backendRaw_ == backend.get() && !backend_.expired()) return handle_;
        return upload(backend);
    }
    // The handle if already on `backend`.
    TextureHandle currentHandle() const { return handle_; }

    // Filled before the first upload (factory functions).
    void setPremultipliedPixels(std::vector<uint8_t> pixels, bool mipmaps);
    // Straight-alpha pixels shared with others, premultiplied at the first upload.
    void setSharedBitmap(std::shared_ptr<const Bitmap> bitmap, bool mipmaps);
    // `deflated`: the levels are zlib streams, unpacked at the first upload (a
    // stream that does not unpack is reported then, naming `name`, and shows transparent).
    void setLevels(PixelFormat format, std::vector<std::vector<uint8_t>> levels, bool deflated = false,
                   std::string name = {});
    // A PNG file decoded at the first upload (its size already read from it).
    // With `cropX`/`cropY`, the texture is the rectangle of the file's picture
    // at that corner (the texture's size).
    void setPngFile(SharedFile file, std::string name, int cropX = 0, int cropY = 0);
    // The same with the file read through `source` at that upload (the texture's size is the picture's).
    void setPngSource(PngSource source, std::string name);
    // Frees the GPU memory of a texture already uploaded (a software
    // rasteriser's copy of its pixels) and keeps `png`, the file its pixels
    // came from, in its place: the texture keeps its size, every region of it
    // stays valid, and its next draw decodes the file anew. Nothing for a
    // texture not uploaded yet or disposed.
    void unloadUntilNextDraw(SharedFile png, std::string name, int cropX = 0, int cropY = 0);
    // The same with the file read again only at that next draw.
    void unloadUntilNextDraw(PngSource source, std::string name);
    void unloadUntilNextDraw(std::vector<uint8_t> png, std::string name, int cropX = 0, int cropY = 0) {
        unloadUntilNextDraw(std::make_shared<const std::vector<uint8_t>>(std::move(png)), std::move(name), cropX, cropY);
    }
    // Whether a PNG file still waits for its first upload.
    bool awaitsDecoding() const { return png_ != nullptr; }
    // The bytes held in memory for the first upload (pixels, a file, packed
    // levels); 0 once uploaded or disposed.
    std::size_t bytesAwaitingUpload() const;
    // Runs a work away from the main thread (on a worker).
    using Offload = std::function<void(std::function<void()> work)>;
    // Has the waiting PNG file decoded through `offload`, so that its first
    // draw only uploads. A draw that comes before a worker has taken it decodes
    // it itself, one that comes while a worker decodes it waits for that; a
    // damaged file is reported at the draw, as without. Nothing when no file
    // waits or its decoding is asked for already.
    void decodeAhead(const Offload& offload);
    // Adopts a handle made elsewhere (render textures).
    void adoptHandle(const std::shared_ptr<RenderBackend>& backend, TextureHandle handle);
    // Stands for the texture's pixels: no two textures share one, and it
    // changes whenever they are drawn anew (render textures). GPU handles are
    // reused once deleted; this is not.
    uint64_t contentId() const { return contentId_; }

protected:
    // The pixels were drawn anew.
    void contentChanged() { contentId_ = nextContentId(); }

private:
    // Frees the uploaded pixels for a later draw to make anew; false when there is nothing to free.
    bool unloadHandle();
    struct PngDecoding;
    static uint64_t nextContentId();
    uint64_t contentId_ = nextContentId();
    TextureHandle upload(const std::shared_ptr<RenderBackend>& backend);
    // Makes the texture empty, then decodes the file into it a band at a time.
    void uploadPngInBands(const std::shared_ptr<RenderBackend>& backend, PngDecoding& decoding);

    int pixelWidth_;
    int pixelHeight_;
    float scale_;
    bool mipmaps_ = false;
    bool disposed_ = false;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<const Bitmap> bitmap_;
    std::optional<PixelFormat> format_;
    std::vector<std::vector<uint8_t>> levels_;
    bool levelsDeflated_ = false;
    std::string levelsName_;
    // The PNG file until the first upload; shared with a worker decoding it ahead.
    std::shared_ptr<PngDecoding> png_;
    bool decodingAhead_ = false;
    std::weak_ptr<RenderBackend> backend_;
    const RenderBackend* backendRaw_ = nullptr;  // to compare without locking
    TextureHandle handle_ = 0;
};

// A region of another texture; keeps its parent alive.
class SubTexture : public Texture {
public:
    SubTexture(std::shared_ptr<Texture> parent, const Rectangle& region, std::optional<Rectangle> frame,
               bool rotated);

    float regionWidth() const override { return rotated_ ? region_.height : region_.width; }
    float regionHeight() const override { return rotated_ ? region_.width : region_.height; }
    float scale() const override { return parent_->scale(); }
    // A sub-texture does not own GPU memory; disposing it only forgets the parent's region.
    void dispose() override {}

    const std::shared_ptr<Texture>& parent() const { return parent_; }
    const Rectangle& region() const { return region_; }
    bool rotated() const { return rotated_; }

private:
    std::shared_ptr<Texture> parent_;
    Rectangle region_;
    bool rotated_;
};

}  // namespace display
