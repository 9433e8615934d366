#include "display/Texture.h"

#include <algorithm>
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
void premultiply(uint8_t* pm, std::size_t size) {
    for (std::size_t i = 0; i < size; i += 4) {
        const unsigned a = pm[i + 3];
        if (a == 255) continue;
        pm[i] = static_cast<uint8_t>((pm[i] * a + 127) / 255);
        pm[i + 1] = static_cast<uint8_t>((pm[i + 1] * a + 127) / 255);
        pm[i + 2] = static_cast<uint8_t>((pm[i + 2] * a + 127) / 255);
    }
}
void premultiply(std::vector<uint8_t>& pm) { premultiply(pm.data(), pm.size()); }

// A PNG file decoded at a draw goes to the GPU in bands of about this many
// bytes, so that its whole picture is never held beside the texture.
constexpr std::size_t kUploadBandBytes = 1 << 20;

// A texture that cannot be made: said to the error handler and to the caller.
std::nullptr_t refuse(const std::string& message, std::string* error) {
    reportError(message);
    if (error) *error = message;
    return nullptr;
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
    return fromPngBytesOnFirstDraw(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), name, scale, error);
}

std::shared_ptr<Texture> Texture::fromPngBytesOnFirstDraw(SharedFile file, const std::string& name, float scale,
                                                          std::string* error) {
    if (!file) file = std::make_shared<const std::vector<uint8_t>>();
    int width = 0, height = 0;
    std::string message;
    if (!PngCodec::readSize(file->data(), file->size(), name, width, height, message))
        return refuse(message, error);
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(width, height, scale);
    texture->setPngFile(std::move(file), name);
    return texture;
}

std::shared_ptr<Texture> Texture::fromPngSourceOnFirstDraw(PngSource source, int width, int height,
                                                          const std::string& name, float scale) {
    if (width <= 0 || height <= 0) return nullptr;
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(width, height, scale);
    texture->setPngSource(std::move(source), name);
    return texture;
}

std::shared_ptr<Texture> Texture::fromPngRegionOnFirstDraw(std::vector<uint8_t> bytes, const std::string& name, int x,
                                                           int y, int width, int height, float scale,
                                                           std::string* error) {
    return fromPngRegionOnFirstDraw(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), name, x, y, width,
                                    height, scale, error);
}

std::shared_ptr<Texture> Texture::fromPngRegionOnFirstDraw(SharedFile file, const std::string& name, int x, int y,
                                                           int width, int height, float scale, std::string* error) {
    if (!file) file = std::make_shared<const std::vector<uint8_t>>();
    int fileWidth = 0, fileHeight = 0;
    std::string message;
    if (!PngCodec::readSize(file->data(), file->size(), name, fileWidth, fileHeight, message))
        return refuse(message, error);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > fileWidth || y + height > fileHeight)
        return refuse(name + ": the rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                          std::to_string(width) + "x" + std::to_string(height) +
                          " is not inside the picture (" + std::to_string(fileWidth) + "x" +
                          std::to_string(fileHeight) + ")",
                      error);
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(width, height, scale);
    texture->setPngFile(std::move(file), name, x, y);
    return texture;
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, uint32_t argb, float scale) {
    return fromBitmap(Bitmap(width, height, argb), scale);
}

std::shared_ptr<Texture> Texture::fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                               float scale, std::string* error) {
    Bitmap bitmap;
    std::string message;
    if (!PngCodec::decode(bytes.data(), bytes.size(), name, bitmap, message)) return refuse(message, error);
    return fromBitmap(bitmap, scale);
}

std::shared_ptr<Texture> Texture::fromContainerBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                     float scale, std::string* error) {
    CompressedTexture parsed;
    std::string message;
    // Deflated levels stay packed until the first draw: a picture never drawn
    // (an island preview off screen) costs only its file's bytes.
    if (!CompressedTexture::parse(bytes, name, parsed, message, false)) return refuse(message, error);
    if (scale <= 0) scale = 1;
    auto texture = std::make_shared<ConcreteTexture>(parsed.width, parsed.height, scale);
    texture->setLevels(parsed.format, std::move(parsed.levels), parsed.deflated, name);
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
    // The file, shared with its archive when that keeps it too; let go once decoded.
    SharedFile file;
    // Where the file is read from when it is not held (read once, by the one decoding it).
    PngSource source;
    std::string name;
    // After a `take`: the file read through its source, when it has one.
    void fetch() {
        if (file || !source) return;
        PngSource read = std::move(source);
        source = nullptr;
        file = read();
    }
    const uint8_t* data() const { return file ? file->data() : nullptr; }
    std::size_t size() const { return file ? file->size() : 0; }
    // The rectangle of the file's picture the texture is: its corner, and its
    // size (the texture's); the whole picture when it is the file's size.
    int cropX = 0, cropY = 0, width = 0, height = 0;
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
        fetch();
        decoded = PngCodec::decode(data(), size(), name, bitmap, message);
        if (decoded && (bitmap.width != width || bitmap.height != height) && cropX + width <= bitmap.width &&
            cropY + height <= bitmap.height) {
            Bitmap part;
            part.width = width;
            part.height = height;
            part.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
            for (int row = 0; row < height; ++row)
                std::memcpy(&part.pixels[std::size_t(row) * width * 4],
                            &bitmap.pixels[(std::size_t(cropY + row) * bitmap.width + cropX) * 4],
                            std::size_t(width) * 4);
            bitmap = std::move(part);
        }
        if (decoded) premultiply(bitmap.pixels);
        file.reset();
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
    // After a `take` that decoded elsewhere (in bands): the file is let go.
    void finishElsewhere() {
        file.reset();
        {
            std::lock_guard<std::mutex> lock(mutex);
            stage = Stage::Done;
        }
        finished.notify_all();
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
    levels_.shrink_to_fit();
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

void ConcreteTexture::setLevels(PixelFormat format, std::vector<std::vector<uint8_t>> levels, bool deflated,
                                std::string name) {
    format_ = format;
    levels_ = std::move(levels);
    levelsDeflated_ = deflated;
    levelsName_ = std::move(name);
}

std::size_t ConcreteTexture::bytesAwaitingUpload() const {
    if (disposed_ || handle_) return 0;
    std::size_t bytes = pixels_.size();
    if (bitmap_) bytes += bitmap_->pixels.size();
    for (const auto& level : levels_) bytes += level.size();
    if (png_) {
        // A worker decoding it writes its fields without the lock: count what it will hold.
        std::lock_guard<std::mutex> lock(png_->mutex);
        if (png_->stage == PngDecoding::Stage::Decoding)
            bytes += std::size_t(pixelWidth_) * std::size_t(pixelHeight_) * 4;
        else
            bytes += png_->size() + png_->bitmap.pixels.size();
    }
    return bytes;
}

void ConcreteTexture::setPngFile(SharedFile file, std::string name, int cropX, int cropY) {
    png_ = std::make_shared<PngDecoding>();
    png_->file = std::move(file);
    png_->name = std::move(name);
    png_->cropX = cropX;
    png_->cropY = cropY;
    png_->width = pixelWidth_;
    png_->height = pixelHeight_;
    decodingAhead_ = false;
}

void ConcreteTexture::setPngSource(PngSource source, std::string name) {
    setPngFile(nullptr, std::move(name));
    png_->source = std::move(source);
}

bool ConcreteTexture::unloadHandle() {
    if (disposed_ || !handle_ || png_) return false;
    if (auto backend = backend_.lock()) backend->deleteTexture(handle_);
    handle_ = 0;
    backend_.reset();
    backendRaw_ = nullptr;
    return true;
}

void ConcreteTexture::unloadUntilNextDraw(PngSource source, std::string name) {
    if (!unloadHandle()) return;
    setPngSource(std::move(source), std::move(name));
    contentChanged();
}

void ConcreteTexture::unloadUntilNextDraw(SharedFile png, std::string name, int cropX, int cropY) {
    if (!unloadHandle()) return;
    setPngFile(std::move(png), std::move(name), cropX, cropY);
    contentChanged();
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
        // No worker has it: decoded here a band at a time, each band uploaded
        // as it comes, so the picture is never held whole beside its texture.
        if (decoding->take()) {
            decoding->fetch();
            uploadPngInBands(backend, *decoding);
            decoding->finishElsewhere();
            backend_ = backend;
            backendRaw_ = backend.get();
            return handle_;
        }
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
    if (format_ && levelsDeflated_) {
        CompressedTexture packed;
        packed.format = *format_;
        packed.width = pixelWidth_;
        packed.height = pixelHeight_;
        packed.levels = std::move(levels_);
        packed.deflated = true;
        std::string message;
        levels_.clear();
        levelsDeflated_ = false;
        if (CompressedTexture::unpackLevels(packed, levelsName_, message)) {
            levels_ = std::move(packed.levels);
        } else {
            reportError(message);
            format_.reset();
            pixels_.assign(std::size_t(pixelWidth_) * std::size_t(pixelHeight_) * 4, 0);
            mipmaps_ = false;
        }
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

void ConcreteTexture::uploadPngInBands(const std::shared_ptr<RenderBackend>& backend, PngDecoding& decoding) {
    handle_ = backend->createTexture(pixelWidth_, pixelHeight_, nullptr, false);
    if (!handle_) return;
    const std::size_t stride = std::size_t(pixelWidth_) * 4;
    std::string message;
    bool decoded = false;
    int fileWidth = pixelWidth_, fileHeight = pixelHeight_;
    const bool cropped = PngCodec::readSize(decoding.data(), decoding.size(), decoding.name, fileWidth,
                                            fileHeight, message) &&
                         (fileWidth != pixelWidth_ || fileHeight != pixelHeight_);
    // Where the host has decoded the file already, the picture (or the rectangle of it) comes from there.
    if (backend->fillFromHostPicture(handle_, decoding.data(), decoding.size(), cropped ? decoding.cropX : 0,
                                     cropped ? decoding.cropY : 0, pixelWidth_, pixelHeight_))
        return;
    if (!cropped) {
        const int bandRows = static_cast<int>(std::max<std::size_t>(1, kUploadBandBytes / stride));
        decoded = PngCodec::decodeInBands(
            decoding.data(), decoding.size(), decoding.name, bandRows,
            [this, &backend, stride](int firstRow, int rows, uint8_t* pixels) {
                premultiply(pixels, stride * std::size_t(rows));
                backend->updateTexture(handle_, 0, firstRow, pixelWidth_, rows, pixels);
            },
            message);
    } else {
        // Only the rectangle's rows and columns of each band go to the texture.
        const std::size_t fileStride = std::size_t(fileWidth) * 4;
        const int bandRows = static_cast<int>(std::max<std::size_t>(1, kUploadBandBytes / fileStride));
        std::vector<uint8_t> part;
        const int top = decoding.cropY, left = decoding.cropX;
        decoded = PngCodec::decodeInBands(
            decoding.data(), decoding.size(), decoding.name, bandRows,
            [&](int firstRow, int rows, uint8_t* pixels) {
                const int from = std::max(firstRow, top), to = std::min(firstRow + rows, top + pixelHeight_);
                if (from >= to) return;
                part.resize(stride * std::size_t(to - from));
                for (int row = from; row < to; ++row)
                    std::memcpy(&part[stride * std::size_t(row - from)],
                                pixels + fileStride * std::size_t(row - firstRow) + std::size_t(left) * 4, stride);
                premultiply(part.data(), part.size());
                backend->updateTexture(handle_, 0, from - top, pixelWidth_, to - from, part.data());
            },
            message);
    }
    if (decoded) return;
    // A damaged file shows transparent, whatever bands came before the damage.
    reportError(message);
    const int rows = std::min(static_cast<int>(std::max<std::size_t>(1, kUploadBandBytes / stride)), pixelHeight_);
    const std::vector<uint8_t> clear(stride * std::size_t(rows), 0);
    for (int y = 0; y < pixelHeight_; y += rows)
        backend->updateTexture(handle_, 0, y, pixelWidth_, std::min(rows, pixelHeight_ - y), clear.data());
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
