/*
 * Places a screen's main clip at the bottom of its child list and keeps a raw pointer to the
 * clip's "hud" part, cleared together with the clip.
 */
#include "screen/layers/AbstractStarlingLayer.h"

#include "screen/stage3d/SMovieClip.h"

namespace game {

AbstractStarlingLayer::AbstractStarlingLayer() = default;

AbstractStarlingLayer::AbstractStarlingLayer(const std::string& timelineName)
    : mainMovieClip_(std::make_shared<SMovieClip>(timelineName)) {
    init();
}

AbstractStarlingLayer::AbstractStarlingLayer(std::shared_ptr<anim::MovieClip> movieClip)
    : mainMovieClip_(std::move(movieClip)) {
    init();
}

void AbstractStarlingLayer::init() {
    // The clip constructor accepts null, which leaves the layer empty.
    if (!mainMovieClip_) return;
    addChildAt(mainMovieClip_, 0);
    hudSprite_ = mainMovieClip_->part("hud");
}

void AbstractStarlingLayer::destroy() {
    removeChildren(0, -1, false);
    mainMovieClip_.reset();
    hudSprite_ = nullptr;
}

}  // namespace game
