#include "display/Texture.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "display/CompressedTexture.h"
#include "display/DisplayErrors.h"

namespace display {

bool Texture::isDisposed() const {
    const ConcreteTexture* r = root();
    return !r || r->disposed();
}

namespace {
void premultiply(std::vector<uint8_t>& pm) {
    for (std::size_t i = 0; i < pm.size(); i += 4) {
        const unsigned a = pm[i + 3];
        if (a == 255) continue;
        pm[i] = static_cast<uint8_t>((pm[i] * a + 127) / 255);
        pm[i + 1] = static_cast<uint8_t>((pm[i + 1] * a + 127) / 255);
        pm[i + 2] = static_cast<uint8_t>((pm[i + 2] * a + 127) / 255);
    }
}
}  // namespace

std::shared_ptr<Texture> Texture::fromBitmap(const Bitmap& bitmap, float scale, bool mipmaps) {
    if (bitmap.isEmpty() || bitmap.pixels.size() != std::size_t(bitmap.width) * bitmap.height * 4) return nullptr;
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(bitmap.width, bitmap.height, scale);
    std::vector<uint8_t> pm(bitmap.pixels);
    premultiply(pm);
    texture->setPremultipliedPixels(std::move(pm), mipmaps);
    return texture;
}

std::shared_ptr<Texture> Texture::fromSharedBitmap(std::shared_ptr<const Bitmap> bitmap, float scale, bool mipmaps) {
    if (!bitmap || bitmap->isEmpty() || bitmap->pixels.size() != std::size_t(bitmap->width) * bitmap->height * 4)
        return nullptr;
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(bitmap->width, bitmap->height, scale);
    texture->setSharedBitmap(std::move(bitmap), mipmaps);
    return texture;
}

std::shared_ptr<Texture> Texture::fromPngBytesOnFirstDraw(std::vector<uint8_t> bytes, const std::string& name,
                                                          float scale, std::string* error) {
    int width = 0, height = 0;
    std::string message;
    if (!PngCodec::readSize(bytes.data(), bytes.size(), name, width, height, message)) {
        reportError(message);
        if (error) *error = message;
        return nullptr;
    }
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(width, height, scale);
    texture->setPngFile(std::move(bytes), name);
    return texture;
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, uint32_t argb, float scale) {
    return fromBitmap(Bitmap(width, height, argb), scale);
}

std::shared_ptr<Texture> Texture::fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                               float scale, std::string* error) {
    Bitmap bitmap;
    std::string message;
    if (!PngCodec::decode(bytes.data(), bytes.size(), name, bitmap, message)) {
        reportError(message);
        if (error) *error = message;
        return nullptr;
    }
    return fromBitmap(bitmap, scale);
}

std::shared_ptr<Texture> Texture::fromContainerBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                     float scale, std::string* error) {
    CompressedTexture parsed;
    std::string message;
    if (!CompressedTexture::parse(bytes, name, parsed, message)) {
        reportError(message);
        if (error) *error = message;
        return nullptr;
    }
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(parsed.width, parsed.height, scale);
    texture->setLevels(parsed.format, std::move(parsed.levels));
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame, bool rotated) {
    if (!parent) return nullptr;
    return std::make_shared<SubTexture>(std::move(parent), region, frame, rotated);
}

// ---------------------------------------------------------------------------

// A PNG file and, once decoded, its picture. Decoded once, by whichever comes
// first: a worker asked to decode it ahead, or the first upload on the main
// thread (which then waits for a worker already under way).
struct ConcreteTexture::PngDecoding {
    enum class Stage { Waiting, Decoding, Done };

    std::mutex mutex;
    std::condition_variable finished;
    Stage stage = Stage::Waiting;
    std::vector<uint8_t> bytes;
    std::string name;
    bool decoded = false;
    Bitmap bitmap;
    std::string message;

    // Claims the decoding; false when another has it (or it was given up).
    bool take() {
        std::lock_guard<std::mutex> lock(mutex);
        if (stage != Stage::Waiting) return false;
        stage = Stage::Decoding;
        return true;
    }
    // Decodes, after a successful `take`; the bytes are let go.
    void run() {
        decoded = PngCodec::decode(bytes.data(), bytes.size(), name, bitmap, message);
        if (decoded) premultiply(bitmap.pixels);
        std::vector<uint8_t>().swap(bytes);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stage = Stage::Done;
        }
        finished.notify_all();
    }
    // Decodes here, or waits for the one decoding it.
    void complete() {
        if (take()) {
            run();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return stage == Stage::Done; });
    }
    // A texture disposed before a worker took its file: the worker skips it.
    void giveUp() {
        std::lock_guard<std::mutex> lock(mutex);
        if (stage == Stage::Waiting) stage = Stage::Done;
    }
};
uint64_t ConcreteTexture::nextContentId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, float scale)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale > 0 ? scale : 1) {
    root_ = this;
}

ConcreteTexture::~ConcreteTexture() { dispose(); }

void ConcreteTexture::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (handle_) {
        if (auto backend = backend_.lock()) backend->deleteTexture(handle_);
    }
    handle_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    bitmap_.reset();
    levels_.clear();
    if (png_) png_->giveUp();
    png_.reset();
}

void ConcreteTexture::setPremultipliedPixels(std::vector<uint8_t> pixels, bool mipmaps) {
    pixels_ = std::move(pixels);
    mipmaps_ = mipmaps;
}

void ConcreteTexture::setSharedBitmap(std::shared_ptr<const Bitmap> bitmap, bool mipmaps) {
    bitmap_ = std::move(bitmap);
    mipmaps_ = mipmaps;
}

void ConcreteTexture::setLevels(PixelFormat format, std::vector<std::vector<uint8_t>> levels) {
    format_ = format;
    levels_ = std::move(levels);
}

void ConcreteTexture::setPngFile(std::vector<uint8_t> bytes, std::string name) {
    png_ = std::make_shared<PngDecoding>();
    png_->bytes = std::move(bytes);
    png_->name = std::move(name);
    decodingAhead_ = false;
}

void ConcreteTexture::decodeAhead(const Offload& offload) {
    if (!png_ || decodingAhead_ || disposed_ || !offload) return;
    decodingAhead_ = true;
    // The work holds the file and its picture, never the texture (which may go first).
    offload([decoding = png_] {
        if (decoding->take()) decoding->run();
    });
}

void ConcreteTexture::adoptHandle(const std::shared_ptr<RenderBackend>& backend, TextureHandle handle) {
    backend_ = backend;
    backendRaw_ = backend.get();
    handle_ = handle;
    contentChanged();
}

TextureHandle ConcreteTexture::upload(const std::shared_ptr<RenderBackend>& backend) {
    if (disposed_ || !backend) return 0;
    if (handle_) {
        if (backendRaw_ == backend.get() && !backend_.expired()) return handle_;
        // A backend that no longer exists (or another one): its handle is gone.
        handle_ = 0;
    }
    if (png_) {
        const std::shared_ptr<PngDecoding> decoding = std::move(png_);
        png_.reset();
        decoding->complete();
        const Bitmap& bitmap = decoding->bitmap;
        if (decoding->decoded && bitmap.width == pixelWidth_ && bitmap.height == pixelHeight_) {
            pixels_ = std::move(decoding->bitmap.pixels);
        } else {
            reportError(decoding->decoded ? decoding->name + ": the picture is not the size its header gave"
                                          : decoding->message);
            pixels_.assign(std::size_t(pixelWidth_) * std::size_t(pixelHeight_) * 4, 0);
        }
    }
    if (bitmap_) {
        pixels_ = bitmap_->pixels;
        bitmap_.reset();
        premultiply(pixels_);
    }
    if (format_) {
        if (backend->supportsFormat(*format_)) {
            handle_ = backend->createTextureFromData(*format_, pixelWidth_, pixelHeight_, levels_);
        } else {
            std::vector<uint8_t> rgba = CompressedTexture::decodeToRgba(*format_, pixelWidth_, pixelHeight_,
                                                                         levels_.empty() ? std::vector<uint8_t>()
                                                                                         : levels_[0]);
            if (!rgba.empty()) handle_ = backend->createTexture(pixelWidth_, pixelHeight_, rgba.data(), false);
        }
        levels_.clear();
        format_.reset();
    } else if (!pixels_.empty()) {
        handle_ = backend->createTexture(pixelWidth_, pixelHeight_, pixels_.data(), mipmaps_);
        pixels_.clear();
        pixels_.shrink_to_fit();
    } else {
        handle_ = backend->createTexture(pixelWidth_, pixelHeight_, nullptr, false);
    }
    backend_ = backend;
    backendRaw_ = backend.get();
    return handle_;
}

// ---------------------------------------------------------------------------

SubTexture::SubTexture(std::shared_ptr<Texture> parent, const Rectangle& region, std::optional<Rectangle> frame,
                       bool rotated)
    : parent_(std::move(parent)), region_(region), rotated_(rotated) {
    root_ = parent_ ? parent_->root() : nullptr;
    frame_ = frame;
    // The region in the parent's shown coordinates; a trimmed parent shows its stored
    // region at (−frame.x, −frame.y). Normalise it to the parent's stored region.
    float ox = 0, oy = 0;
    if (parent_->frame()) {
        ox = -parent_->frame()->x;
        oy = -parent_->frame()->y;
    }
    const float rw = parent_->regionWidth(), rh = parent_->regionHeight();
    const float u0 = (region.x - ox) / rw, v0 = (region.y - oy) / rh;
    const float uw = region.width / rw, vh = region.height / rh;
    Matrix local;
    if (!rotated) {
        local = Matrix(uw, 0, 0, vh, u0, v0);
    } else {
        // Picture point (s, t) lies at region point (1 − t, s).
        local = Matrix(0, vh, -uw, 0, u0 + uw, v0);
    }
    uvToRoot_ = local.concat(parent_->uvToRoot());
}

}  // namespace display
