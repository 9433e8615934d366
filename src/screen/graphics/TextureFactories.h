#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "display/Texture.h"
#include "runtime/Crypto.h"

namespace game {

using TextureCallback = std::function<void(const std::shared_ptr<display::Texture>& texture)>;

// Holds a decoded image or the bytes of a GPU texture container and makes a
// display-list texture from it on request, at once or asynchronously. A
// factory whose data cannot make a texture answers none.
class ICTextureFactory {
public:
    virtual ~ICTextureFactory() = default;
    virtual std::shared_ptr<display::Texture> create(double csf) = 0;
    virtual void createAsync(double csf, TextureCallback callback) = 0;
    virtual void dispose() = 0;
};

// One texture from a decoded image; the image is let go after it.
class PNGTextureFactory : public ICTextureFactory {
public:
    explicit PNGTextureFactory(std::shared_ptr<display::Bitmap> bitmapData) : bitmapData_(std::move(bitmapData)) {}
    std::shared_ptr<display::Texture> create(double csf) override;
    // Answers before it returns.
    void createAsync(double csf, TextureCallback callback) override;
    void dispose() override { bitmapData_.reset(); }
    bool hasData() const { return bitmapData_ != nullptr; }

private:
    std::shared_ptr<display::Bitmap> bitmapData_;
};

// One texture from a PNG file, decoded at the texture's first draw; the file
// is let go after it (the texture holds it until that draw).
class PNGFileTextureFactory : public ICTextureFactory {
public:
    PNGFileTextureFactory(std::shared_ptr<const runtime::Bytes> file, std::string name)
        : file_(std::move(file)), name_(std::move(name)) {}
    std::shared_ptr<display::Texture> create(double csf) override;
    // Answers before it returns.
    void createAsync(double csf, TextureCallback callback) override;
    void dispose() override { file_.reset(); }
    bool hasData() const { return file_ != nullptr; }

private:
    std::shared_ptr<const runtime::Bytes> file_;
    std::string name_;
};

// Textures from the bytes of a GPU texture container. With `useOnce` the bytes
// are emptied after the first texture (for every holder of the shared bytes).
// The container carries its own pixel format, premultiplication included;
// `premultipliedAlpha` records what the caller expects of it.
class ATFTextureFactory : public ICTextureFactory {
public:
    // `scale` is the texture's own scale (pixels per point), multiplied into the content scale.
    ATFTextureFactory(std::shared_ptr<runtime::Bytes> textureData, bool premultipliedAlpha, bool useOnce = true,
                      std::string name = "texture", double scale = 1)
        : textureData_(std::move(textureData)),
          premultipliedAlpha_(premultipliedAlpha),
          useOnce_(useOnce),
          name_(std::move(name)),
          scale_(scale > 0 ? scale : 1) {}
    std::shared_ptr<display::Texture> create(double csf) override;
    // The texture is handed to the GPU on its first draw, so it answers before it returns.
    void createAsync(double csf, TextureCallback callback) override;
    void dispose() override;
    bool premultipliedAlpha() const { return premultipliedAlpha_; }
    bool hasData() const { return textureData_ && !textureData_->empty(); }

private:
    std::shared_ptr<runtime::Bytes> textureData_;
    bool premultipliedAlpha_;
    bool useOnce_;
    std::string name_;
    double scale_;
};

// Keeps the texture its factory made and lets one asynchronous creation run at
// a time; a free asked for during a creation disposes the arriving texture.
class CachingTextureFactory : public ICTextureFactory {
public:
    explicit CachingTextureFactory(std::shared_ptr<ICTextureFactory> factory) : factory_(std::move(factory)) {}
    ~CachingTextureFactory() override;
    std::shared_ptr<display::Texture> create(double csf) override;
    void createAsync(double csf, TextureCallback callback) override;
    void dispose() override;
    void freeTexture();
    const std::shared_ptr<display::Texture>& texture() const { return texture_; }

private:
    void created(const std::shared_ptr<display::Texture>& texture);

    std::shared_ptr<ICTextureFactory> factory_;
    std::shared_ptr<display::Texture> texture_;
    bool creatingAsync_ = false;
    bool needToFree_ = false;
    std::vector<TextureCallback> createAsyncCallbacks_;
    std::shared_ptr<CachingTextureFactory*> self_ = std::make_shared<CachingTextureFactory*>(this);
};

}  // namespace game
