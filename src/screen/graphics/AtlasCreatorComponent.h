#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/graphics/TextureAtlasProvider.h"
#include "core/loading/ILoadableComponent.h"

namespace game {

// The start-up step that makes the atlases of a list of resources one after
// another, with asynchronous texture creation. Every name advances the
// progress, an empty one (which has no atlases) included.
class AtlasCreatorComponent : public ILoadableComponent {
public:
    explicit AtlasCreatorComponent(TextureAtlasProvider* textureAtlasProvider,
                                   std::optional<std::vector<std::string>> resources = std::nullopt);

    void setResources(std::vector<std::string> resources) { resources_.assign(resources.begin(), resources.end()); }
    void startLoading(LoadingProgressCallback progressCallback = {},
                      LoadingErrorCallback errorCallback = {}) override;
    double loadingProgress() const override { return progress_; }
    bool fullyLoaded() const override { return progress_ == 1.0; }

private:
    void next();
    void advance();

    TextureAtlasProvider* provider_;
    std::deque<std::string> resources_;
    std::size_t numResources_ = 0;
    double progress_ = 0;
    LoadingProgressCallback progressCallback_;
};

}  // namespace game
