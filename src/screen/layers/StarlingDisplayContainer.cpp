/*
 * Adds, removes and reorders nodes inside one wrapped container, silently skipping a node that
 * yields no object of this display list.
 */
#include "screen/layers/StarlingDisplayContainer.h"

namespace game {

StarlingDisplayContainer::StarlingDisplayContainer(std::shared_ptr<display::DisplayObjectContainer> container)
    : container_(std::move(container)) {}

std::shared_ptr<display::Sprite> StarlingDisplayContainer::createSprite(display::DisplayObjectContainer& parent,
                                                                        const std::string& name) {
    auto sprite = std::make_shared<display::Sprite>();
    if (!name.empty()) sprite->setName(name);
    parent.addChild(sprite);
    return sprite;
}

void StarlingDisplayContainer::addContent(const DisplayNode& object, bool toBottom) {
    auto o = asStarlingObject(object);
    // The container cannot become its own child, so handing it in changes nothing.
    if (!o || !container_ || o.get() == container_.get()) return;
    if (toBottom)
        container_->addChildAt(o, 0);
    else
        container_->addChild(o);
}

void StarlingDisplayContainer::removeContent(const DisplayNode& object) {
    auto o = asStarlingObject(object);
    // Only a direct child is taken out; an object nested deeper or held by another parent stays
    // where it is.
    if (!o || !container_ || o->parent() != container_.get()) return;
    container_->removeChild(o.get());
}

void StarlingDisplayContainer::moveContentToTop(const DisplayNode& object) {
    auto o = asStarlingObject(object);
    if (!o || !container_ || o->parent() != container_.get()) return;
    // The object already counts among the children, so the top is the last index: 2 when there are
    // three.
    container_->setChildIndex(o.get(), container_->numChildren() - 1);
}

}  // namespace game
