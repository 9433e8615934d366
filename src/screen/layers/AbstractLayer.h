#pragma once

#include <memory>
#include <string>

#include "screen/layers/ILayer.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "screen/layers/StarlingLayer.h"
#include "vector/MovieClip.h"
#include "vector/Sprite.h"

namespace game {

// A screen made of a sprite on the classic vector display list and a companion
// sprite on the GPU display list, which holds all its GPU views; the layer
// manager puts each into its own tree. While a dialog is over it the classic
// sprite is drawn from a cached bitmap.
class AbstractLayer : public vector::Sprite, public ILayer {
public:
    static constexpr int FACTORY_NOT_SET_ID = 1414;
    static void setDisplayObjectFactory(IDisplayObjectFactory* factory);
    static IDisplayObjectFactory* displayObjectFactory();

    // An empty main clip, a clip built by the factory from a linkage name (which
    // throws DisplayObjectFactoryNotSetError without one), or a ready clip.
    AbstractLayer();
    explicit AbstractLayer(const std::string& linkage);
    explicit AbstractLayer(std::shared_ptr<vector::MovieClip> movieClip);

    // Both mouse switches and the companion's touchability.
    void setInteractionEnabled(bool value) override;
    // Sets the switch; the companion is touchable while either switch is on.
    void setMouseChildren(bool value);
    void setMouseEnabled(bool value);
    bool storeToStack() override { return true; }
    void onMovedToStack() override {}
    void onRestoredFromStack() override {}
    void onDialogShown() override { setCacheAsBitmap(true); }
    void onDialogHided() override { setCacheAsBitmap(false); }
    std::vector<DisplayNode> contentList() override;
    virtual std::string layerName() const { return "AbstractLayer"; }
    // Removes the children, forgets the clips and disposes the companion.
    void destroy() override;

    const std::shared_ptr<vector::MovieClip>& mainMovieClip() const { return mainMovieClip_; }
    vector::DisplayObject* hudSprite() const { return hudSprite_; }
    const std::shared_ptr<StarlingLayer>& starlingSprite() const { return starlingSprite_; }

protected:
    std::shared_ptr<StarlingLayer> starlingSprite_;
    std::shared_ptr<vector::MovieClip> mainMovieClip_;
    vector::DisplayObject* hudSprite_ = nullptr;

private:
    void init();
};

}  // namespace game
