#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/ClipParts.h"
#include "anim/Timeline.h"

namespace display {
class DisplayObject;
}

namespace anim {

// The textures of one archive: its atlas images, decoded on first use, and
// their regions. The application's atlas provider is asked first for every
// region (Settings::globalAtlasProvider).
class AssetTextures {
public:
    explicit AssetTextures(const AssetData& data) : data_(data) {}
    ~AssetTextures();

    // The region's texture with its pivot and grid; none when neither the
    // provider nor the archive holds it.
    std::optional<PartTexture> get(const std::string& region);
    // Frees the archive's own textures (not the provider's).
    void dispose();
    // Every atlas image of the archive, made now when not yet (undecoded until
    // drawn, or decoded ahead by the caller); none for an atlas that does not decode.
    std::vector<std::shared_ptr<display::Texture>> atlasImages();
    // Frees the atlas textures already drawn (their GPU memory) that nothing
    // outside holds any more: no region of them is drawn or kept anywhere;
    // one still held goes with its last holder (a screen's last frames). The
    // next `get` makes them anew from the archive's files. Answers how many
    // were freed now.
    std::size_t releaseUnused();
    // The region as a texture of its own, made of the rectangle of its atlas's
    // file (decoded at its first draw): it holds no part of the atlas's
    // texture, so the atlas can be freed while it is drawn on. Regions stored
    // turned are kept as `get` gives them. None as for `get`; not cached.
    std::shared_ptr<display::Texture> regionOfItsOwn(const std::string& region);
    // Frees the GPU memory of the atlas textures already drawn, whoever holds
    // them: each keeps its size and its regions, and decodes anew from the
    // archive's file at its next draw (a screen put away for a while). Answers
    // how many were unloaded.
    std::size_t unloadDrawn();
    // How many atlas textures are drawn (uploaded) and not unloaded now.
    std::size_t atlasTexturesUploaded() const;
    // How many atlas textures are made and kept now.
    std::size_t atlasTexturesHeld() const { return images_.size(); }

    // The archives whose clips are in `root`'s tree (itself included).
    static std::vector<std::shared_ptr<AssetState>> assetsIn(const display::DisplayObject& root);
    // `releaseUnused` on each of `assets` that has textures made.
    static void releaseUnused(const std::vector<std::shared_ptr<AssetState>>& assets);
    // `unloadDrawn` on each of `assets` that has textures made; the number unloaded.
    static std::size_t unloadDrawn(const std::vector<std::shared_ptr<AssetState>>& assets);

    // The textures of an archive, made when first asked for.
    static AssetTextures& of(AssetState& state);

private:
    std::shared_ptr<display::Texture> atlasImage(const AtlasSource& atlas);
    const AssetData& data_;
    std::map<std::string, std::shared_ptr<display::Texture>> images_;
    // Atlas textures let go by `releaseUnused` while something still drew
    // from them: freed with their last holder, found again by the next `get` until then.
    std::map<std::string, std::weak_ptr<display::Texture>> letGo_;
    std::map<std::string, std::shared_ptr<display::Texture>> regions_;
};

}  // namespace anim
