#include "display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "display/DisplayEvent.h"
#include "display/Painter.h"
#include "display/Stage.h"

namespace display {

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_) child->setParent(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    if (!child) throw std::invalid_argument("addChild: null child");
    const int index = child->parent() == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: null child");
    if (child.get() == this || child->isAncestorOf(this))
        throw std::invalid_argument("addChildAt: an object cannot be added to itself or its descendant");
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
    if (child->parent()) child->removeFromParent();
    if (index > numChildren()) index = numChildren();  // the old parent's listeners may have changed us
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    carryBroadcastListeners(*child, 1);
    child->dispatchEventWith(DisplayEvent::ADDED, true);
    if (child->parent() == this && stage()) {
        runtime::Event event(DisplayEvent::ADDED_TO_STAGE);
        child->broadcastEvent(event);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
    std::shared_ptr<DisplayObject> child = children_[index];
    child->dispatchEventWith(DisplayEvent::REMOVED, true);
    if (stage()) {
        runtime::Event event(DisplayEvent::REMOVED_FROM_STAGE);
        child->broadcastEvent(event);
    }
    // Listeners may have moved it: remove it wherever it is now.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        carryBroadcastListeners(*child, -1);
        child->setParent(nullptr);
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    if (beginIndex < 0) beginIndex = 0;
    if (beginIndex > endIndex) return;
    // Events first, in order; then one pass takes them out (removing one by one from
    // the front would move every later child each time).
    std::vector<std::shared_ptr<DisplayObject>> leaving(children_.begin() + beginIndex,
                                                        children_.begin() + endIndex + 1);
    const bool onStage = stage() != nullptr;
    for (auto& child : leaving) {
        if (child->parent() != this) continue;
        child->dispatchEventWith(DisplayEvent::REMOVED, true);
        if (onStage && stage()) {
            runtime::Event event(DisplayEvent::REMOVED_FROM_STAGE);
            child->broadcastEvent(event);
        }
    }
    std::sort(leaving.begin(), leaving.end());
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [&](const std::shared_ptr<DisplayObject>& c) {
                                       return std::binary_search(leaving.begin(), leaving.end(), c);
                                   }),
                    children_.end());
    for (auto& child : leaving) {
        if (child->parent() != this) continue;  // a listener gave it another parent
        carryBroadcastListeners(*child, -1);
        child->setParent(nullptr);
        if (dispose) child->dispose();
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0) index += numChildren();
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: index out of range");
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
    if (old == index) return;
    std::shared_ptr<DisplayObject> held = children_[old];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, std::move(held));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
    std::swap(children_[ia], children_[ib]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    return object == this || isAncestorOf(object);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) return DisplayObject::getBounds(targetSpace);
    Rectangle result;
    bool first = true;
    for (const auto& child : children_) {
        const Rectangle r = child->getBounds(targetSpace);
        if (first) {
            result = r;
            first = false;
        } else {
            const float l = std::min(result.x, r.x), t = std::min(result.y, r.y);
            result = {l, t, std::max(result.right(), r.right()) - l, std::max(result.bottom(), r.bottom()) - t};
        }
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable() || isDisposed()) return nullptr;
    if (!hitTestMask(localPoint)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* child = it->get();
        if (child->mask().get() == child) continue;
        const Point p = child->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = child->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    // By index: a child that (wrongly) adds to the tree while drawing cannot break the walk.
    // Children lie apart in memory: their loads are asked for a few children ahead.
    constexpr std::size_t kAhead = 6;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (i + kAhead < children_.size()) children_[i + kAhead]->prefetchForDrawing();
        DisplayObject* child = children_[i].get();
        if (child->hasVisibleArea()) painter.renderObject(*child);
    }
}

void DisplayObjectContainer::dispose() {
    if (isDisposed()) return;
    std::vector<std::shared_ptr<DisplayObject>> children;
    children.swap(children_);
    for (auto& child : children) {
        carryBroadcastListeners(*child, -1);
        child->setParent(nullptr);
        child->dispose();
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectListeners(const std::string& type, int index,
                                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (index >= 0 && broadcastListeners_[index] == 0) return;
    DisplayObject::collectListeners(type, index, out);
    for (auto& child : children_) child->collectListeners(type, index, out);
}

void DisplayObjectContainer::carryBroadcastListeners(const DisplayObject& child, int sign) {
    for (int i = 0; i < kBroadcastTypes; ++i) {
        const std::uint32_t n = child.broadcastListenersWithin(i);
        if (n == 0) continue;
        for (DisplayObjectContainer* node = this; node; node = node->parent())
            node->broadcastListeners_[i] += sign > 0 ? n : 0u - n;
    }
}

// ---------------------------------------------------------------------------

DisplayObject* Sprite::hitTest(const Point& localPoint) {
    if (clipRect_ && !clipRect_->contains(localPoint)) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    if (hit && touchGroup_) return this;
    return hit;
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    Rectangle r = DisplayObjectContainer::getBounds(targetSpace);
    if (clipRect_) {
        const Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*clipRect_);
        r = r.intersection(clip);
    }
    return r;
}

void Sprite::render(Painter& painter) {
    if (clipRect_) {
        if (painter.pushClipRect(*clipRect_)) DisplayObjectContainer::render(painter);
        painter.popClipRect();
    } else {
        DisplayObjectContainer::render(painter);
    }
}

}  // namespace display
