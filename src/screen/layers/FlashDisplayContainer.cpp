/*
 * Applies content operations to one container of the classic tree. Each operation first unwraps
 * the node, and a GPU object comes out as null and is skipped, as is everything when there is no
 * container.
 */
#include "screen/layers/FlashDisplayContainer.h"

namespace game {

FlashDisplayContainer::FlashDisplayContainer(std::shared_ptr<vector::DisplayObjectContainer> container)
    : container_(std::move(container)) {}

std::shared_ptr<vector::Sprite> FlashDisplayContainer::createSprite(vector::DisplayObjectContainer& parent,
                                                                    const std::string& name) {
    auto sprite = std::make_shared<vector::Sprite>();
    if (!name.empty()) sprite->setName(name);
    parent.addChild(sprite);
    return sprite;
}

void FlashDisplayContainer::addContent(const DisplayNode& object, bool toBottom) {
    auto o = asClassicObject(object);
    // The container itself may turn up as content; it cannot become its own child.
    if (!o || !container_ || o.get() == container_.get()) return;
    if (toBottom)
        container_->addChildAt(o, 0);
    else
        container_->addChild(o);
}

void FlashDisplayContainer::removeContent(const DisplayNode& object) {
    auto o = asClassicObject(object);
    // An object that has since moved to another parent is left there.
    if (!o || !container_ || o->parent() != container_.get()) return;
    container_->removeChild(o.get());
}

void FlashDisplayContainer::moveContentToTop(const DisplayNode& object) {
    auto o = asClassicObject(object);
    if (!o || !container_ || o->parent() != container_.get()) return;
    // The object is already counted among the children, so the top index is one less than their
    // number.
    container_->setChildIndex(o.get(), container_->numChildren() - 1);
}

}  // namespace game
