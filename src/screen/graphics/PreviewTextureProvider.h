#pragma once

#include <map>
#include <memory>
#include <string>

#include "anim/Extensions.h"
#include "screen/graphics/TextureFactories.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The island preview pictures, one per island and lock state, shown while an
// island's own art is not loaded. "onPreviewReady" (data: the preview id) is
// dispatched when a preview's texture has been made.
class PreviewTextureProvider : public runtime::EventDispatcher, public anim::IAtlasProvider {
public:
    static constexpr const char* EVENT_READY = "onPreviewReady";
    // Where the shown part of a preview begins, and its size (the design size).
    static constexpr float EXTRUDE = 20;
    static constexpr float WIDTH = 870;
    static constexpr float HEIGHT = 670;

    // Replaces a factory held under the id without freeing it.
    void registerTexture(const std::string& id, std::shared_ptr<ICTextureFactory> factory);
    void freeTexture(const std::string& id);
    static std::string getPreviewIdByIsland(const std::string& islandResId, bool locked);
    // A new sub-texture of the shared preview texture (made on first use), or none.
    std::shared_ptr<display::Texture> getTexture(const std::string& name) override;
    // Makes the texture asynchronously, then dispatches "onPreviewReady" and calls back.
    // An id that is not registered calls back at once.
    void createAtlas(const std::string& name, std::function<void()> callback);
    // Calls `handler` at once when the preview is ready, else listens to "onPreviewReady".
    runtime::ListenerId addReadyEventListener(std::function<void(runtime::Event&)> handler,
                                              const std::string& previewId);
    void removeReadyEventListener(runtime::ListenerId id) { removeEventListener(id); }
    bool isRegistered(const std::string& id) const { return textures_.count(id) != 0; }

private:
    std::map<std::string, std::shared_ptr<CachingTextureFactory>> textures_;
};

}  // namespace game
