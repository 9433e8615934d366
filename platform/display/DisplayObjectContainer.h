#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayObject.h"

namespace display {

// A display object that holds others, drawn in order (the last on top).
// Misuse — an index out of range, adding an object to itself or to its own
// descendant — throws std::out_of_range / std::invalid_argument.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adds (or moves to the top); returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes a child; null when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children from `beginIndex` to `endIndex` (inclusive; −1: the last).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // −1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    void dispose() override;

protected:
    void collectListeners(const std::string& type, int index, std::vector<std::shared_ptr<DisplayObject>>& out) override;
    std::uint32_t broadcastListenersWithin(int index) const override { return broadcastListeners_[index]; }
    DisplayObjectContainer* asContainer() override { return this; }

private:
    friend class DisplayObject;
    // Adds (sign 1) or takes away (−1) the child's broadcast listeners along this
    // container and its ancestors.
    void carryBroadcastListeners(const DisplayObject& child, int sign);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    // By broadcast type: the listeners on this container and its descendants.
    std::uint32_t broadcastListeners_[kBroadcastTypes] = {};
};

// A container with a touch group switch and an optional rectangular clip.
class Sprite : public DisplayObjectContainer {
public:
    // When set, the sprite is the target of every touch on its children.
    bool touchGroup() const { return touchGroup_; }
    void setTouchGroup(bool v) { touchGroup_ = v; }
    // Only what lies inside this rectangle (local space) is drawn and touched.
    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> r) { clipRect_ = r; }

    DisplayObject* hitTest(const Point& localPoint) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

private:
    bool touchGroup_ = false;
    std::optional<Rectangle> clipRect_;
};

}  // namespace display
