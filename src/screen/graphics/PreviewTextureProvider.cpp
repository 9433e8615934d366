/*
 * Keeps a caching texture factory per preview id and cuts the shown area out of its picture.
 * getTexture makes the texture on the spot if needed; createAtlas makes it asynchronously and
 * announces it with the id as event data.
 */
#include "screen/graphics/PreviewTextureProvider.h"

#include "screen/resources/ResourceDataStorage.h"

namespace game {

void PreviewTextureProvider::registerTexture(const std::string& id, std::shared_ptr<ICTextureFactory> factory) {
    textures_[id] = std::make_shared<CachingTextureFactory>(std::move(factory));
}

void PreviewTextureProvider::freeTexture(const std::string& id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) it->second->freeTexture();
}

std::string PreviewTextureProvider::getPreviewIdByIsland(const std::string& islandResId, bool locked) {
    return ResourceDataStorage::getPreviewIdByIsland(islandResId, locked);
}

std::shared_ptr<display::Texture> PreviewTextureProvider::getTexture(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return nullptr;
    std::shared_ptr<display::Texture> texture = it->second->create(1);
    if (!texture) return nullptr;
    // Skips the first 20 units on the left: x runs from 20 to 890, y from 0 to 670.
    return display::Texture::fromTexture(texture, display::Rectangle(EXTRUDE, 0, WIDTH, HEIGHT));
}

void PreviewTextureProvider::createAtlas(const std::string& name, std::function<void()> callback) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        if (callback) callback();
        return;
    }
    // The copy keeps the factory alive through the call if its map entry is replaced meanwhile.
    std::shared_ptr<CachingTextureFactory> factory = it->second;
    factory->createAsync(1, [this, name, callback](const std::shared_ptr<display::Texture>&) {
        dispatchEventWith(EVENT_READY, false, name);
        if (callback) callback();
    });
}

runtime::ListenerId PreviewTextureProvider::addReadyEventListener(std::function<void(runtime::Event&)> handler,
                                                                  const std::string& previewId) {
    auto it = textures_.find(previewId);
    // A made texture is answered with an event built here and id 0, as no listener is added.
    // Otherwise the handler hears the ready event of every preview and must compare its data with
    // previewId.
    if (it != textures_.end() && it->second->texture()) {
        runtime::Event ready(EVENT_READY, false, false, previewId);
        if (handler) handler(ready);
        return 0;
    }
    return addEventListener(EVENT_READY, std::move(handler));
}

}  // namespace game
