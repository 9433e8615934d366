/*
 * Works through a queue of resource names: each answer from the provider reports progress and
 * starts the next request, so the atlases are made in list order.
 */
#include "screen/graphics/AtlasCreatorComponent.h"

namespace game {

AtlasCreatorComponent::AtlasCreatorComponent(TextureAtlasProvider* textureAtlasProvider,
                                             std::optional<std::vector<std::string>> resources)
    : provider_(textureAtlasProvider) {
    if (resources) setResources(std::move(*resources));
}

void AtlasCreatorComponent::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback) {
    progressCallback_ = std::move(progressCallback);
    numResources_ = resources_.size();
    if (numResources_ == 0) {
        progress_ = 1;
        if (progressCallback_) progressCallback_(this, 1.0);
        return;
    }
    next();
}

void AtlasCreatorComponent::next() {
    if (resources_.empty()) return;
    const std::string name = resources_.front();
    resources_.pop_front();
    if (name.empty() || !provider_) {
        advance();
        return;
    }
    provider_->createAtlas(name, [this] { advance(); });
}

void AtlasCreatorComponent::advance() {
    // With 4 names and 1 still queued this gives 1 - 1/4 = 0.75; an empty queue gives exactly 1.0,
    // the value fullyLoaded() tests for.
    progress_ = 1.0 - double(resources_.size()) / double(numResources_);
    if (progressCallback_) {
        // Calling a copy keeps the callable alive if it replaces progressCallback_ by starting
        // another load.
        LoadingProgressCallback report = progressCallback_;
        report(this, progress_);
    }
    next();
}

}  // namespace game
