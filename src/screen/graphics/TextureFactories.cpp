/*
 * Makes display textures from bitmaps, PNG bytes or container bytes, and wraps such a factory in
 * one that keeps its result. The first three answer createAsync() by running create() and calling
 * back before they return. The caching one queues callbacks while a creation runs; created() then
 * stores the texture and answers them, or disposes it if freeTexture() was called meanwhile.
 */
#include "screen/graphics/TextureFactories.h"

namespace game {

std::shared_ptr<display::Texture> PNGTextureFactory::create(double csf) {
    if (!bitmapData_) return nullptr;
    // The texture holds the picture until its first draw uploads it, then lets it go.
    std::shared_ptr<display::Texture> texture = display::Texture::fromSharedBitmap(std::move(bitmapData_), float(csf), false);
    bitmapData_.reset();
    return texture;
}

void PNGTextureFactory::createAsync(double csf, TextureCallback callback) {
    std::shared_ptr<display::Texture> texture = create(csf);
    if (callback) callback(texture);
}

std::shared_ptr<display::Texture> PNGFileTextureFactory::create(double csf) {
    if (!file_) return nullptr;
    // The file moves into the texture: this factory holds it no more.
    return display::Texture::fromPngBytesOnFirstDraw(display::SharedFile(std::move(file_)), name_, float(csf));
}

void PNGFileTextureFactory::createAsync(double csf, TextureCallback callback) {
    std::shared_ptr<display::Texture> texture = create(csf);
    if (callback) callback(texture);
}

std::shared_ptr<display::Texture> ATFTextureFactory::create(double csf) {
    if (!hasData()) return nullptr;
    // A csf of 2 with a scale_ of 1.5 gives the texture a scale of 3.
    std::shared_ptr<display::Texture> texture = display::Texture::fromContainerBytes(*textureData_, name_, float(csf * scale_));
    if (useOnce_) dispose();
    return texture;
}

void ATFTextureFactory::createAsync(double csf, TextureCallback callback) {
    std::shared_ptr<display::Texture> texture = create(csf);
    if (callback) callback(texture);
}

void ATFTextureFactory::dispose() {
    // Empties the shared buffer itself, whatever useOnce_ says, so another factory over the same
    // bytes then finds hasData() false.
    if (textureData_) runtime::Bytes().swap(*textureData_);
    textureData_.reset();
}

CachingTextureFactory::~CachingTextureFactory() { *self_ = nullptr; }

std::shared_ptr<display::Texture> CachingTextureFactory::create(double csf) {
    // A failed creation is not remembered: texture_ stays null and the next call tries again.
    if (!texture_ && factory_) texture_ = factory_->create(csf);
    return texture_;
}

void CachingTextureFactory::createAsync(double csf, TextureCallback callback) {
    if (texture_) {
        if (callback) callback(texture_);
        return;
    }
    // Queued, and the flag below set, before the factory is asked, because it may answer inside
    // createAsync(); created() would otherwise find no callback, and the flag would stay on
    // afterwards.
    createAsyncCallbacks_.push_back(std::move(callback));
    if (creatingAsync_ || !factory_) return;
    creatingAsync_ = true;
    std::weak_ptr<CachingTextureFactory*> self = self_;
    factory_->createAsync(csf, [self](const std::shared_ptr<display::Texture>& texture) {
        auto owner = self.lock();
        if (!owner || !*owner) {
            if (texture) texture->dispose();  // nobody is left to hold it
            return;
        }
        (*owner)->created(texture);
    });
}

void CachingTextureFactory::created(const std::shared_ptr<display::Texture>& texture) {
    creatingAsync_ = false;
    if (needToFree_) {
        if (texture) texture->dispose();
        needToFree_ = false;
        return;  // the callbacks wait for the next creation that completes
    }
    texture_ = texture;
    // The list is moved to a local first, so a callback may call createAsync() or dispose()
    // without changing the vector being walked.
    std::vector<TextureCallback> callbacks;
    callbacks.swap(createAsyncCallbacks_);
    for (const TextureCallback& cb : callbacks)
        if (cb) cb(texture);
}

void CachingTextureFactory::freeTexture() {
    if (texture_) {
        texture_->dispose();
        texture_.reset();
        needToFree_ = false;
    } else if (creatingAsync_) {
        needToFree_ = true;
    }
}

void CachingTextureFactory::dispose() {
    freeTexture();
    if (factory_) factory_->dispose();
    factory_.reset();
    createAsyncCallbacks_.clear();
}

}  // namespace game
