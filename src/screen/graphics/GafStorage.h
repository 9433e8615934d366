#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Timeline.h"
#include "screen/resources/IResourceHolder.h"
#include "runtime/Crypto.h"

namespace display {
class Texture;
}

namespace game {

// The one store of animation timelines, by linkage name, from which clips are built.
class GafStorage : public IResourceHolder {
public:
    static GafStorage& instance();

    // A later registration under a linkage replaces the earlier one in the lookup.
    void registerTimeline(const std::string& linkage, std::shared_ptr<anim::Timeline> timeline);
    std::shared_ptr<anim::Timeline> getTimeline(const std::string& linkage) const;
    // A named region of the atlas of the archive that exports `linkage` (other
    // art drawn from that atlas shares its texture); null when the timeline or
    // the region is missing.
    std::shared_ptr<display::Texture> getTextureRegion(const std::string& linkage, const std::string& region) const;
    // The same region as a texture of its own, holding nothing of the atlas's
    // texture (anim::AssetTextures::regionOfItsOwn): what outlives the art it
    // was packed with, as a font's page outlives its screen.
    std::shared_ptr<display::Texture> getTextureRegionOfItsOwn(const std::string& linkage,
                                                               const std::string& region) const;
    // Disposes and forgets the timelines of one asset id.
    void releaseResource(const std::string& id) override;
    // Has the atlas images of one asset id's archives decoded by `offload`'s
    // workers before their first draw, which then only uploads them (a draw
    // that comes first decodes or waits, see ConcreteTexture::decodeAhead).
    // Answers how many atlases were handed over; none for an id not registered.
    using Offload = std::function<void(std::function<void()> work)>;
    std::size_t decodeAhead(const std::string& id, const Offload& offload) const;

private:
    std::map<std::string, std::shared_ptr<anim::Timeline>> timelines_;
    std::map<std::string, std::vector<std::shared_ptr<anim::Timeline>>> timelinesByAssetId_;
};

// Converts animation archives and registers their exported timelines.
class GafDecoder {
public:
    using Cancel = std::function<void()>;
    // Answers a function that cancels the conversion (nothing is registered or
    // called then); after completion, failure or cancellation it does nothing.
    // Empty bytes call `callback` before this returns. `errorCallback` gets
    // the converter's message. The archive's bytes move into the conversion
    // (no copy is made of them): `ba` is left empty. `archiveFile`: the file
    // on disk the bytes were read from, from which the atlases' files are read
    // again when their textures need them instead of being kept.
    static Cancel decodeZip(const std::shared_ptr<runtime::Bytes>& ba, std::function<void()> callback,
                            std::function<void(const std::string& message)> errorCallback = {}, bool async = true,
                            GafStorage* storage = nullptr, const std::string& name = "animation archive",
                            const std::string& archiveFile = {});
};

}  // namespace game
