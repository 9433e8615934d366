#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Matrix.h"
#include "display/Point.h"
#include "display/Rectangle.h"
#include "runtime/EventDispatcher.h"
#include "vector/BitmapFilter.h"

namespace display {
class Painter;
}

namespace vector {

using display::Matrix;
using display::Point;
using display::Rectangle;

class DisplayObjectContainer;
class Stage;

// A node of the vector display tree. Rotation is in degrees, as the vector
// movies store it. Objects are shared_ptr-owned by their parent. Events dispatched
// on an object bubble along its parents when they are bubbling events.
class DisplayObject : public runtime::EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    ~DisplayObject() override;

    float x() const { return x_; }
    void setX(float v) { x_ = v; }
    float y() const { return y_; }
    void setY(float v) { y_ = v; }
    float scaleX() const { return scaleX_; }
    void setScaleX(float v) { scaleX_ = v; }
    float scaleY() const { return scaleY_; }
    void setScaleY(float v) { scaleY_ = v; }
    // Degrees, kept within −180 … 180.
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    float alpha() const { return alpha_; }
    void setAlpha(float v);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Whether the object itself can be the target of pointer events.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Only objects that take part in pointer input (sprites, buttons, text) can be targets.
    virtual bool isInteractive() const { return false; }
    // Drawn from a cached bitmap when set; kept as a hint (the GPU redraws cheaply).
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }
    // The filters the object is drawn through, in order: the object keeps copies of
    // those given (null entries are left out), so a filter changed afterwards
    // changes nothing until it is given again. They apply wherever the object is
    // drawn as a part of another: on the stage and inside what a bitmap draws
    // (not to the very object a bitmap is asked to draw, which is taken without
    // its place, alpha or filters), but not while it is drawn as a mask.
    const std::vector<std::shared_ptr<const BitmapFilter>>& filters() const { return filters_; }
    void setFilters(const std::vector<std::shared_ptr<const BitmapFilter>>& filters);
    // Clips the object to a rectangle of its own space.
    const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rectangle> r) { scrollRect_ = r; }

    // Only what lies under the mask's shapes is drawn and hit. A mask on the tree
    // keeps its own place (and is not drawn itself); one off the tree is placed in
    // this object's space.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskOf_ != nullptr; }
    // Whether a local point lies inside the mask (true without one).
    bool insideMask(const Point& local) const;
    // The mask's transformation into this object's space.
    Matrix maskMatrix() const;

    DisplayObjectContainer* parent() const { return parent_; }
    DisplayObject* root();
    Stage* stage();
    virtual bool isStage() const { return false; }
    std::shared_ptr<DisplayObject> sharedSelf() { return weak_from_this().lock(); }

    // Local → parent.
    Matrix transformMatrix() const;
    // Takes position, scale and rotation from `m` (shear is not kept by this tree).
    void setTransformMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;
    // Bounds in `targetSpace` (null: the stage's).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The content's own bounds, in local space (empty: a point at the origin).
    virtual Rectangle contentBounds() const { return {}; }
    float width() const;
    virtual void setWidth(float v);
    float height() const;
    virtual void setHeight(float v);
    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    // Whether the stage point lies on the object: its bounds, or its drawn shapes with `shapeFlag`.
    bool hitTestPoint(float stageX, float stageY, bool shapeFlag = false) const;
    // Whether a local point lies on what the object draws.
    virtual bool hitContent(const Point& local) const;

    void removeFromParent();

    // Draws the object's content; the painter already holds its transformation.
    virtual void render(display::Painter& painter) {}
    // Moves timelines one frame (movie clips override).
    virtual void advanceFrame() {}

    bool dispatchEvent(runtime::Event& event) override;

protected:
    DisplayObject() = default;
    friend class DisplayObjectContainer;
    // Appends this object and its descendants that listen for `type` (a broadcast's
    // receivers, held while it runs; the rest of the tree is only walked).
    virtual void collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out);
    void broadcast(runtime::Event& event);

private:
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, mouseEnabled_ = true, cacheAsBitmap_ = false;
    std::string name_;
    std::optional<Rectangle> scrollRect_;
    std::vector<std::shared_ptr<const BitmapFilter>> filters_;
    DisplayObjectContainer* parent_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOf_ = nullptr;
};

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = -1);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    // Whether children can be pointer targets (otherwise this container is, for them).
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool isInteractive() const override { return true; }

    Rectangle contentBounds() const override;
    bool hitContent(const Point& local) const override;
    void render(display::Painter& painter) override;
    void advanceFrame() override;

    // The deepest pointer target under a point of this container's parent space, or null.
    // `hit` tells whether anything (a target or not) lies under it.
    DisplayObject* pick(const Point& parentPoint, bool& hit);

protected:
    void collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) override;
    // Drawn below the children (a sprite's graphics).
    virtual void renderOwn(display::Painter& painter) {}
    virtual bool hitOwn(const Point& local) const { return false; }
    virtual Rectangle ownBounds() const { return {}; }
    virtual bool hasOwnContent() const { return false; }

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace vector
