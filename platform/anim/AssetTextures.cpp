#include "anim/AssetTextures.h"

#include <algorithm>
#include <iostream>

#include "anim/Extensions.h"
#include "anim/MovieClip.h"
#include "anim/Settings.h"
#include "display/Texture.h"

namespace anim {

AssetTextures::~AssetTextures() = default;

AssetTextures& AssetTextures::of(AssetState& state) {
    if (!state.textures) state.textures = std::make_shared<AssetTextures>(state.data);
    return *state.textures;
}

std::shared_ptr<display::Texture> AssetTextures::atlasImage(const AtlasSource& atlas) {
    auto it = images_.find(atlas.id);
    if (it != images_.end()) return it->second;
    std::string error;
    // Decoded when first drawn: a clip made but never shown (an island off
    // screen, a dialog not open yet) keeps only the file's bytes.
    auto tex = display::Texture::fromPngBytesOnFirstDraw(atlas.image, data_.assetId + "/" + atlas.source,
                                                         static_cast<float>(data_.contentScaleFactor), &error);
    if (!tex) Settings::warn("animation " + data_.assetId + ": atlas \"" + atlas.id + "\" cannot be decoded: " + error);
    images_[atlas.id] = tex;
    return tex;
}

std::optional<PartTexture> AssetTextures::get(const std::string& region) {
    PartTexture result;
    result.region = region;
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

std::vector<std::shared_ptr<display::Texture>> AssetTextures::atlasImages() {
    std::vector<std::shared_ptr<display::Texture>> images;
    for (const AtlasSource& atlas : data_.atlases) {
        if (atlas.isNoAtlas()) continue;
        if (auto image = atlasImage(atlas)) images.push_back(std::move(image));
    }
    return images;
}

void AssetTextures::dispose() {
    regions_.clear();
    for (auto& [id, tex] : images_)
        if (tex) tex->dispose();
    images_.clear();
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
        if (it->second && (it->second.use_count() > 1 || (root && root->awaitsDecoding()))) {
            ++it;
            continue;
        }
        if (it->second) it->second->dispose();
        it = images_.erase(it);
        ++freed;
    }
    return freed;
}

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
        if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(object))
            for (const auto& child : container->children()) pending.push_back(child.get());
    }
    return assets;
}

void AssetTextures::releaseUnused(const std::vector<std::shared_ptr<AssetState>>& assets) {
    for (const auto& state : assets)
        if (state && state->textures) state->textures->releaseUnused();
}

}  // namespace anim
