/*
 * Builds a screen from a classic clip and a GPU companion sprite, keeps the companion's
 * touchability in step with the mouse switches, and takes both down in destroy(). The constructors
 * all end in init(), which needs a non-null main clip.
 */
#include "screen/layers/AbstractLayer.h"

namespace game {

namespace {
IDisplayObjectFactory*& factorySlot() {
    static IDisplayObjectFactory* factory = nullptr;
    return factory;
}

std::shared_ptr<vector::MovieClip> clipOf(const std::string& linkage) {
    return createClipOrEmpty(factorySlot(), linkage, "AbstractLayer displayObjectFactoryNotSet", AbstractLayer::FACTORY_NOT_SET_ID);
}
}  // namespace

void AbstractLayer::setDisplayObjectFactory(IDisplayObjectFactory* factory) { factorySlot() = factory; }
IDisplayObjectFactory* AbstractLayer::displayObjectFactory() { return factorySlot(); }

AbstractLayer::AbstractLayer() : mainMovieClip_(std::make_shared<vector::MovieClip>()) { init(); }

AbstractLayer::AbstractLayer(const std::string& linkage) : mainMovieClip_(clipOf(linkage)) { init(); }

AbstractLayer::AbstractLayer(std::shared_ptr<vector::MovieClip> movieClip)
    : mainMovieClip_(movieClip ? std::move(movieClip) : std::make_shared<vector::MovieClip>()) {
    init();
}

void AbstractLayer::init() {
    addChildAt(mainMovieClip_, 0);
    // A non-owning pointer into the clip's children, null when none is named "hud"; destroy()
    // clears it along with the clip.
    hudSprite_ = mainMovieClip_->getChildByName("hud").get();
    starlingSprite_ = std::make_shared<StarlingLayer>();
}

void AbstractLayer::setInteractionEnabled(bool value) {
    // The base setters are called directly, so the companion is set once from the final value and
    // not from a half-changed pair of switches.
    vector::Sprite::setMouseEnabled(value);
    vector::Sprite::setMouseChildren(value);
    if (starlingSprite_) starlingSprite_->setTouchable(value);
}

void AbstractLayer::setMouseChildren(bool value) {
    vector::Sprite::setMouseChildren(value);
    // Read after the new value is stored: passing false while mouseEnabled() is still true leaves
    // the companion touchable.
    if (starlingSprite_) starlingSprite_->setTouchable(mouseEnabled() || mouseChildren());
}

void AbstractLayer::setMouseEnabled(bool value) {
    vector::Sprite::setMouseEnabled(value);
    if (starlingSprite_) starlingSprite_->setTouchable(mouseEnabled() || mouseChildren());
}

std::vector<DisplayNode> AbstractLayer::contentList() {
    return {classicNode(sharedSelf()), starlingNode(starlingSprite_)};
}

void AbstractLayer::destroy() {
    removeChildren();
    mainMovieClip_.reset();
    hudSprite_ = nullptr;
    // The companion is disposed but its pointer is kept, so contentList() still returns a node for
    // it afterwards.
    if (starlingSprite_) {
        starlingSprite_->removeFromParent(true);
        starlingSprite_->dispose();
    }
}

}  // namespace game
