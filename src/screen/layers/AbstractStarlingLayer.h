#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "screen/layers/ILayer.h"
#include "display/DisplayObjectContainer.h"

namespace game {

// A screen that lives on the GPU display list alone, around one main animation
// clip (or none). Subclasses that must not come back answer `storeToStack`
// false and call the base hooks first.
class AbstractStarlingLayer : public display::Sprite, public ILayer {
public:
    // No clip, a clip of the timeline of that name (throws when the store lacks it), or a ready clip.
    AbstractStarlingLayer();
    explicit AbstractStarlingLayer(const std::string& timelineName);
    explicit AbstractStarlingLayer(std::shared_ptr<anim::MovieClip> movieClip);

    void setInteractionEnabled(bool value) override { setTouchable(value); }
    void setMouseChildren(bool value) { setTouchable(value); }
    void setMouseEnabled(bool value) { setTouchable(value); }
    bool storeToStack() override { return true; }
    void onMovedToStack() override {}
    void onRestoredFromStack() override {}
    void onDialogShown() override {}
    void onDialogHided() override {}
    std::vector<DisplayNode> contentList() override { return {starlingNode(sharedSelf())}; }
    virtual std::string layerName() const { return "AbstractStarlingLayer"; }
    // Removes the children without disposing them; the manager has already taken the layer off display.
    void destroy() override;

    const std::shared_ptr<anim::MovieClip>& mainMovieClip() const { return mainMovieClip_; }
    display::DisplayObject* hudSprite() const { return hudSprite_; }

protected:
    std::shared_ptr<anim::MovieClip> mainMovieClip_;
    display::DisplayObject* hudSprite_ = nullptr;

private:
    void init();
};

}  // namespace game
