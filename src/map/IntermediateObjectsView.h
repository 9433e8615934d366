#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/FragmentFilter.h"
#include "runtime/Json.h"

namespace anim {
class MovieClip;
}

namespace game {

// Makes the decor pieces between islands, the clips "Intermediate_" + id.
class IntermediateObjectFactory {
public:
    std::shared_ptr<anim::MovieClip> create(const std::string& id) const;
};

// The decor between one island and the next: sandbanks and rocks on a base
// layer that a lock tints, clouds above it that follow the parallax by their
// depth and keep their colours.
class IntermediateObjectsView : public display::Sprite {
public:
    IntermediateObjectsView(const IntermediateObjectFactory& factory, const runtime::Json& config);

    void setScreenVisible(bool value);
    bool screenVisible() const { return isScreenVisible_; }
    void play();
    void stop();
    void updateOffset(double dx, double dy);
    // A filter locks (the view holds it from then on), none unlocks and drops it.
    void setLocked(std::shared_ptr<display::FragmentFilter> lockedFilter);
    bool isLocked() const { return isLocked_; }

    int pieceCount() const { return baseContainer_->numChildren() + cloudsContainer_->numChildren(); }
    const std::shared_ptr<display::Sprite>& baseContainer() const { return baseContainer_; }
    const std::shared_ptr<display::Sprite>& cloudsContainer() const { return cloudsContainer_; }

private:
    struct ParallaxPiece {
        std::shared_ptr<display::DisplayObject> object;
        double x0, y0, z;
    };
    std::shared_ptr<display::Sprite> baseContainer_, cloudsContainer_;
    std::vector<std::shared_ptr<anim::MovieClip>> movieClips_;
    std::vector<ParallaxPiece> parallaxObjects_;
    bool isLocked_ = false, isScreenVisible_ = true;
};

}  // namespace game
