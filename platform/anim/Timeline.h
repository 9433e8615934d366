#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/TimelineData.h"

namespace anim {

class AssetTextures;

// What the timelines of one archive share: its description, which timelines
// have been disposed, and (once a clip draws) its textures.
struct AssetState {
    AssetData data;
    std::vector<bool> disposed;                // by timeline index
    std::shared_ptr<AssetTextures> textures;   // made on first use by the display side
};

// One timeline of a decoded archive: a handle on the archive's shared state.
// Clips are built from it; nested timelines of the same archive are reached
// through `nested`.
class Timeline {
public:
    Timeline(std::shared_ptr<AssetState> state, std::size_t index);

    // The name the archive exports the timeline under (may be empty).
    const std::string& linkage() const { return config().linkage; }
    // The asset id: the archive description's file name without folders and extension.
    const std::string& assetID() const { return state_->data.assetId; }
    const TimelineConfig& config() const { return state_->data.timelines[index_]; }
    const AssetData& asset() const { return state_->data; }
    const std::shared_ptr<AssetState>& state() const { return state_; }
    double scale() const { return state_->data.scale; }
    double contentScaleFactor() const { return state_->data.contentScaleFactor; }

    // Another timeline of the same archive by id, or null.
    std::shared_ptr<Timeline> nested(int timelineId) const;

    // Marks the timeline's configuration disposed; clips of it dispose themselves
    // on their next advance. Idempotent.
    void dispose();
    bool disposed() const { return state_->disposed[index_]; }

private:
    std::shared_ptr<AssetState> state_;
    std::size_t index_;
};

// The timelines of one archive, in the description's order.
struct Asset {
    std::string id;
    std::vector<std::shared_ptr<Timeline>> timelines;
};

// What a conversion delivers: its assets (one per archive).
struct Bundle {
    std::vector<Asset> assets;
};

}  // namespace anim
