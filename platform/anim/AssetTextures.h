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
    // outside holds any more: no region of them is drawn or kept anywhere.
    // The next `get` makes them anew from the archive's files. Answers how
    // many were freed.
    std::size_t releaseUnused();
    // How many atlas textures are made and kept now.
    std::size_t atlasTexturesHeld() const { return images_.size(); }

    // The archives whose clips are in `root`'s tree (itself included).
    static std::vector<std::shared_ptr<AssetState>> assetsIn(const display::DisplayObject& root);
    // `releaseUnused` on each of `assets` that has textures made.
    static void releaseUnused(const std::vector<std::shared_ptr<AssetState>>& assets);

    // The textures of an archive, made when first asked for.
    static AssetTextures& of(AssetState& state);

private:
    std::shared_ptr<display::Texture> atlasImage(const AtlasSource& atlas);
    const AssetData& data_;
    std::map<std::string, std::shared_ptr<display::Texture>> images_;
    std::map<std::string, std::shared_ptr<display::Texture>> regions_;
};

}  // namespace anim
