/*
 * Keeps animation timelines under two keys, linkage for lookup and asset id for release and early
 * decoding, and fills both from converted archives. decodeZip starts a converter whose completion
 * event registers each timeline that has a linkage and then calls back. The converters live in a
 * shared list until a later decode removes the disposed ones.
 */
#include "screen/graphics/GafStorage.h"

#include <algorithm>
#include <set>

#include "anim/AssetTextures.h"
#include "anim/Converter.h"
#include "display/Texture.h"

namespace game {

GafStorage& GafStorage::instance() {
    static GafStorage store;
    return store;
}

void GafStorage::registerTimeline(const std::string& linkage, std::shared_ptr<anim::Timeline> timeline) {
    if (!timeline) return;
    // The linkage map keeps the latest timeline, while the list by asset id keeps each one, so a
    // replaced timeline is still disposed with its asset.
    timelines_[linkage] = timeline;
    timelinesByAssetId_[timeline->assetID()].push_back(std::move(timeline));
}

std::shared_ptr<anim::Timeline> GafStorage::getTimeline(const std::string& linkage) const {
    auto it = timelines_.find(linkage);
    return it == timelines_.end() ? nullptr : it->second;
}

std::shared_ptr<display::Texture> GafStorage::getTextureRegion(const std::string& linkage,
                                                               const std::string& region) const {
    std::shared_ptr<anim::Timeline> timeline = getTimeline(linkage);
    // Checked before state() is dereferenced.
    if (!timeline || timeline->disposed()) return nullptr;
    std::optional<anim::PartTexture> part = anim::AssetTextures::of(*timeline->state()).get(region);
    return part ? part->texture : nullptr;
}

std::shared_ptr<display::Texture> GafStorage::getTextureRegionOfItsOwn(const std::string& linkage,
                                                                       const std::string& region) const {
    std::shared_ptr<anim::Timeline> timeline = getTimeline(linkage);
    if (!timeline || timeline->disposed()) return nullptr;
    return anim::AssetTextures::of(*timeline->state()).regionOfItsOwn(region);
}

void GafStorage::releaseResource(const std::string& id) {
    auto it = timelinesByAssetId_.find(id);
    if (it == timelinesByAssetId_.end()) return;
    for (const auto& timeline : it->second) {
        timeline->dispose();
        timelines_.erase(timeline->linkage());
    }
    // Erased last, because the loop above reads the vector inside this entry.
    timelinesByAssetId_.erase(it);
}

std::size_t GafStorage::decodeAhead(const std::string& id, const Offload& offload) const {
    auto it = timelinesByAssetId_.find(id);
    if (it == timelinesByAssetId_.end() || !offload) return 0;
    std::size_t handed = 0;
    // The timelines of one archive share its state and so its atlases.
    std::set<const anim::AssetState*> seen;
    for (const auto& timeline : it->second) {
        // insert().second is false for a state met before, so an archive with three timelines has
        // its atlases visited once.
        if (!timeline || timeline->disposed() || !seen.insert(timeline->state().get()).second) continue;
        for (const auto& image : anim::AssetTextures::of(*timeline->state()).atlasImages()) {
            display::ConcreteTexture* root = image->root();
            // Images that don't wait for decoding are neither handed over nor counted.
            if (!root || !root->awaitsDecoding()) continue;
            root->decodeAhead(offload);
            ++handed;
        }
    }
    return handed;
}

namespace {

// Conversions under way own themselves here; a converter that has answered is
// let go at the next decode, never from inside its own event.
std::vector<std::shared_ptr<anim::Converter>>& running() {
    static std::vector<std::shared_ptr<anim::Converter>> list;
    return list;
}

void retire(anim::Converter* converter) {
    for (auto& c : running())
        if (c.get() == converter) c->dispose();
}

}  // namespace

GafDecoder::Cancel GafDecoder::decodeZip(const std::shared_ptr<runtime::Bytes>& ba, std::function<void()> callback,
                                         std::function<void(const std::string&)> errorCallback, bool async,
                                         GafStorage* storage, const std::string& name,
                                         const std::string& archiveFile) {
    auto& list = running();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->disposed(); }), list.end());
    if (!ba || ba->empty()) {
        if (callback) callback();
        return [] {};
    }
    // A storage passed in is held as a bare pointer until the conversion ends, so it must live
    // that long.
    GafStorage* store = storage ? storage : &GafStorage::instance();
    auto converter = std::make_shared<anim::Converter>();
    // The handlers hold the converter weakly; a strong pointer in its own listeners would keep it
    // alive for good.
    std::weak_ptr<anim::Converter> weak = converter;
    converter->setParseAsync(async);
    converter->setArchiveFile(archiveFile);
    converter->addEventListener(anim::Converter::COMPLETE, [weak, store, callback](runtime::Event&) {
        // This strong reference carries the converter through the handler, even if `callback`
        // starts another decode whose sweep drops it from the list.
        std::shared_ptr<anim::Converter> c = weak.lock();
        if (!c || c->disposed()) return;
        // Copied out before retire() disposes the converter.
        const anim::Bundle bundle = c->bundle();
        retire(c.get());
        for (const anim::Asset& asset : bundle.assets)
            for (const auto& timeline : asset.timelines)
                if (timeline && !timeline->linkage().empty()) store->registerTimeline(timeline->linkage(), timeline);
        if (callback) callback();
    });
    converter->addEventListener(anim::Converter::ERROR, [weak, errorCallback](runtime::Event&) {
        std::shared_ptr<anim::Converter> c = weak.lock();
        if (!c || c->disposed()) return;
        const std::string message = c->errorMessage();
        retire(c.get());
        if (errorCallback) errorCallback(message);
    });
    // Listed before convert(), so that retire() can find the converter if it answers within that
    // call.
    list.push_back(converter);
    converter->convert(std::move(*ba), name);
    // Asks the emptied buffer to give back capacity it may still hold.
    ba->shrink_to_fit();
    // Cancelling only disposes the converter; both handlers test disposed() first and then do
    // nothing.
    return [weak] {
        if (auto c = weak.lock()) c->dispose();
    };
}

}  // namespace game
