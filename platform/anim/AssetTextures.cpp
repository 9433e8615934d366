/*
 * Makes, shares and frees the textures of one archive. A region asked for through get comes from
 * the application's provider or is cut from its atlas, whose image atlasImage finds in images_,
 * takes back from letGo_ or makes undecoded from the PNG. The maps share state: images_ keeps
 * atlases alive, regions_ keeps the pieces cut from them, and letGo_ watches weakly those that
 * releaseUnused gave up while something held them. Since a region holds its atlas, regions_ has to
 * be emptied before an atlas can be judged unused.
 */
#include "anim/AssetTextures.h"

#include <algorithm>
#include <iostream>

#include "anim/Extensions.h"
#include "anim/MovieClip.h"
#include "anim/Settings.h"
#include "display/Texture.h"

namespace anim {

// Does not call dispose: a texture still held elsewhere outlives this object.
AssetTextures::~AssetTextures() = default;

// The new object keeps a reference to state.data, not a copy, so it must not be used once the
// state is gone.
AssetTextures& AssetTextures::of(AssetState& state) {
    if (!state.textures) state.textures = std::make_shared<AssetTextures>(state.data);
    return *state.textures;
}

// Looks in images_, then in letGo_, and makes a texture last, so that an atlas still on screen is
// not loaded a second time beside itself.
std::shared_ptr<display::Texture> AssetTextures::atlasImage(const AtlasSource& atlas) {
    auto it = images_.find(atlas.id);
    if (it != images_.end()) return it->second;
    auto gone = letGo_.find(atlas.id);
    if (gone != letGo_.end()) {
        std::shared_ptr<display::Texture> held = gone->second.lock();
        // The entry goes whether or not the lock succeeded: a live texture moves back to images_,
        // a dead one has to be made anew.
        letGo_.erase(gone);
        if (held && !held->isDisposed()) return images_[atlas.id] = held;
    }
    std::string error;
    // Decoded when first drawn: a clip made but never shown (an island off
    // screen, a dialog not open yet) keeps only the file's bytes.
    const std::string name = data_.assetId + "/" + atlas.source;
    const float scale = static_cast<float>(data_.contentScaleFactor);
    auto tex = atlas.image.onDisk()
                   ? display::Texture::fromPngSourceOnFirstDraw(atlas.image.source(), atlas.image.width(),
                                                                atlas.image.height(), name, scale)
                   : display::Texture::fromPngBytesOnFirstDraw(atlas.image.shared(), name, scale, &error);
    if (!tex) Settings::warn("animation " + data_.assetId + ": atlas \"" + atlas.id + "\" cannot be decoded: " + error);
    // A failed atlas is stored as null too, so later calls return null from the first lookup
    // without trying, and warning, again.
    images_[atlas.id] = tex;
    return tex;
}

std::optional<PartTexture> AssetTextures::get(const std::string& region) {
    PartTexture result;
    result.region = region;
    // Pivot and grid come from the archive even when the provider supplies the texture.
    auto el = data_.elements.find(region);
    if (el != data_.elements.end()) {
        result.pivot = el->second.pivot;
        result.scale9Grid = el->second.scale9Grid;
    }
    if (Settings::globalAtlasProvider) result.texture = Settings::globalAtlasProvider->getTexture(region);
    if (!result.texture) {
        auto cached = regions_.find(region);
        if (cached != regions_.end()) {
            result.texture = cached->second;
        } else if (const AtlasSource* atlas = data_.atlasOf(region)) {
            if (auto image = atlasImage(*atlas)) {
                const AtlasRegion& r = atlas->regions.at(region);
                // Atlas rectangles are in pixels of the image and are divided by the factor: with
                // 2, a region at x 100 and 60 wide becomes x 50, width 30.
                float s = static_cast<float>(data_.contentScaleFactor);
                display::Rectangle rect(static_cast<float>(r.region.x) / s, static_cast<float>(r.region.y) / s,
                                        static_cast<float>(r.region.width) / s,
                                        static_cast<float>(r.region.height) / s);
                std::optional<display::Rectangle> frame;
                if (r.frame)
                    frame = display::Rectangle(static_cast<float>(r.frame->x) / s, static_cast<float>(r.frame->y) / s,
                                               static_cast<float>(r.frame->width) / s,
                                               static_cast<float>(r.frame->height) / s);
                result.texture = display::Texture::fromTexture(image, rect, frame, r.rotated);
                regions_[region] = result.texture;
            }
        }
    }
    if (!result.texture) return std::nullopt;
    return result;
}

// Falls back to get when the archive has no image for the region, when the provider has the
// region, or when it is stored turned.
std::shared_ptr<display::Texture> AssetTextures::regionOfItsOwn(const std::string& region) {
    const AtlasSource* atlas = data_.atlasOf(region);
    if (!atlas || atlas->image.empty() || (Settings::globalAtlasProvider && Settings::globalAtlasProvider->getTexture(region))) {
        auto part = get(region);
        return part ? part->texture : nullptr;
    }
    const AtlasRegion& r = atlas->regions.at(region);
    if (r.rotated) {
        auto part = get(region);
        return part ? part->texture : nullptr;
    }
    std::string error;
    const float s = static_cast<float>(data_.contentScaleFactor);
    // A region of its own holds its file (read now when it lies on disk): it outlives the atlas.
    auto own = display::Texture::fromPngRegionOnFirstDraw(
        atlas->image.source()(),
        data_.assetId + "/" + atlas->source + "#" + region, static_cast<int>(r.region.x), static_cast<int>(r.region.y),
        static_cast<int>(r.region.width), static_cast<int>(r.region.height), s, &error);
    if (!own) {
        Settings::warn("animation " + data_.assetId + ": region \"" + region + "\" cannot be decoded: " + error);
        return nullptr;
    }
    if (!r.frame) return own;
    // The new texture holds just this region, so its rectangle starts at 0, 0 and not at the
    // region's place in the atlas; the wrapper adds the frame.
    const display::Rectangle whole(0, 0, static_cast<float>(r.region.width) / s, static_cast<float>(r.region.height) / s);
    const display::Rectangle frame(static_cast<float>(r.frame->x) / s, static_cast<float>(r.frame->y) / s,
                                   static_cast<float>(r.frame->width) / s, static_cast<float>(r.frame->height) / s);
    return display::Texture::fromTexture(own, whole, frame, false);
}

// Goes by data_.atlases and not by images_, as the atlas entry supplies the file to decode again.
std::size_t AssetTextures::unloadDrawn() {
    std::size_t unloaded = 0;
    for (const AtlasSource& atlas : data_.atlases) {
        auto it = images_.find(atlas.id);
        if (it == images_.end() || !it->second || atlas.image.empty()) continue;
        display::ConcreteTexture* root = it->second->root();
        // Skips what has nothing uploaded to free: a disposed texture, one without a handle, one
        // whose file still waits to be decoded.
        if (!root || root->disposed() || !root->currentHandle() || root->awaitsDecoding()) continue;
        // A held file stays held (and counted as awaiting upload); one on disk is read again at the draw.
        if (atlas.image.onDisk())
            root->unloadUntilNextDraw(atlas.image.source(), data_.assetId + "/" + atlas.source);
        else
            root->unloadUntilNextDraw(atlas.image.shared(), data_.assetId + "/" + atlas.source);
        ++unloaded;
    }
    return unloaded;
}

std::size_t AssetTextures::atlasTexturesUploaded() const {
    std::size_t uploaded = 0;
    for (const auto& [id, tex] : images_) {
        const display::ConcreteTexture* root = tex ? tex->root() : nullptr;
        if (root && !root->disposed() && root->currentHandle() && !root->awaitsDecoding()) ++uploaded;
    }
    return uploaded;
}

std::vector<std::shared_ptr<display::Texture>> AssetTextures::atlasImages() {
    std::vector<std::shared_ptr<display::Texture>> images;
    for (const AtlasSource& atlas : data_.atlases) {
        if (atlas.isNoAtlas()) continue;
        if (auto image = atlasImage(atlas)) images.push_back(std::move(image));
    }
    return images;
}

// Disposes the atlases whoever still holds them, those let go earlier included. The maps end
// empty, so a later get starts afresh from the files.
void AssetTextures::dispose() {
    regions_.clear();
    for (auto& [id, tex] : images_)
        if (tex) tex->dispose();
    images_.clear();
    for (auto& [id, gone] : letGo_)
        if (auto tex = gone.lock()) tex->dispose();
    letGo_.clear();
}

std::size_t AssetTextures::releaseUnused() {
    // A kept region holds its atlas: let the regions go first (those drawn
    // somewhere stay alive with their holders and keep their atlas).
    regions_.clear();
    std::size_t freed = 0;
    for (auto it = images_.begin(); it != images_.end();) {
        // Held elsewhere, or not drawn yet (only its file waits, perhaps being
        // decoded ahead for a draw to come): kept.
        const display::ConcreteTexture* root = it->second ? it->second->root() : nullptr;
        // Tested before the reference count, so a waiting atlas stays even when the map is its one
        // holder.
        if (it->second && root && root->awaitsDecoding()) {
            ++it;
            continue;
        }
        // One reference is the map's own. If a clip still draws a region, that region's hold makes
        // it 2, and the atlas moves to letGo_, where atlasImage can find it again; it is not
        // counted as freed.
        if (it->second && it->second.use_count() > 1) {
            letGo_[it->first] = it->second;
            it = images_.erase(it);
            continue;
        }
        if (it->second) it->second->dispose();
        it = images_.erase(it);
        ++freed;
    }
    return freed;
}

// Walks the tree with an explicit stack. Each state is listed once, compared by pointer, and the
// shared pointers returned keep the states alive even if the clips go.
std::vector<std::shared_ptr<AssetState>> AssetTextures::assetsIn(const display::DisplayObject& root) {
    std::vector<std::shared_ptr<AssetState>> assets;
    std::vector<const display::DisplayObject*> pending{&root};
    while (!pending.empty()) {
        const display::DisplayObject* object = pending.back();
        pending.pop_back();
        if (const auto* clip = dynamic_cast<const MovieClip*>(object))
            if (const auto& timeline = clip->timeline())
                if (const auto& state = timeline->state())
                    if (std::find(assets.begin(), assets.end(), state) == assets.end()) assets.push_back(state);
        // Not an else branch: a clip can be a container as well, and clips nested in it have to be
        // reached.
        if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(object))
            for (const auto& child : container->children()) pending.push_back(child.get());
    }
    return assets;
}

void AssetTextures::releaseUnused(const std::vector<std::shared_ptr<AssetState>>& assets) {
    // Reads state->textures rather than calling of, which would create an empty set just to
    // release it.
    for (const auto& state : assets)
        if (state && state->textures) state->textures->releaseUnused();
}

std::size_t AssetTextures::unloadDrawn(const std::vector<std::shared_ptr<AssetState>>& assets) {
    std::size_t unloaded = 0;
    for (const auto& state : assets)
        if (state && state->textures) unloaded += state->textures->unloadDrawn();
    return unloaded;
}

}  // namespace anim
