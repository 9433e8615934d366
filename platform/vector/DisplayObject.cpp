/*
 * Places, draws, hit-tests and sends events through a tree in which parents own children by
 * shared_ptr and children point back by a raw parent_. A container's render passes its children to
 * renderChild, which puts transformation, mask and filters around the child's own render, and so
 * the tree is walked. Pointer positions go down the same tree through inverted matrices. Listeners
 * may change the tree while an event runs, so the methods that send events hold the objects and
 * check positions again afterwards.
 */
#include "vector/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "display/Painter.h"
#include "vector/Stage.h"
#include "vector/VectorEvent.h"

namespace vector {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Above 0 while a mask's shapes are drawn: they go to the stencil as they are.
int drawingMask = 0;

void renderContent(display::Painter& painter, DisplayObject& child) {
    if (child.scrollRect()) {
        if (painter.pushClipRect(*child.scrollRect())) child.render(painter);
        painter.popClipRect();
    } else {
        child.render(painter);
    }
}

// Draws the object into an offscreen picture over its bounds (whole pixels of
// what can be seen), then lets each filter draw it: into a further picture,
// and the last one into the current target with the object's alpha.
void renderFiltered(display::Painter& painter, DisplayObject& child) {
    const Rectangle visible =
        painter.modelviewMatrix().transformRect(child.contentBounds()).intersection(painter.targetArea());
    if (visible.isEmpty()) return;
    const display::Painter::PixelArea area = painter.pixelArea(visible);
    const Rectangle& bounds = area.bounds;
    const int pw = area.pixelWidth, ph = area.pixelHeight;
    display::TemporaryTarget input = painter.acquireTarget(pw, ph);
    if (!input.framebuffer) {
        // No offscreen picture to be had: the object unfiltered rather than not at all.
        painter.releaseTarget(input);
        renderContent(painter, child);
        return;
    }
    painter.beginTarget(input, bounds);
    renderContent(painter, child);
    painter.endTarget();
    const auto& filters = child.filters();
    // The last filter is left for the current target. With A, B and C, A draws input into a second
    // picture, B draws that into a third, and C draws the third after the loop. The list must not
    // be empty; renderChild checks this.
    for (std::size_t i = 0; i + 1 < filters.size(); ++i) {
        display::TemporaryTarget next = painter.acquireTarget(pw, ph);
        if (!next.framebuffer) {
            painter.releaseTarget(next);
            continue;
        }
        painter.beginTarget(next, bounds);
        filters[i]->apply(painter, input, bounds);
        painter.endTarget();
        painter.releaseTarget(input);
        input = next;
    }
    filters.back()->apply(painter, input, bounds);
    painter.releaseTarget(input);
}

// Layers come off in the opposite order to going on: state, mask, content, mask, state. An object
// serving as a mask is drawn only through its owner's drawMask.
void renderChild(display::Painter& painter, DisplayObject& child) {
    if (!child.visible() || child.alpha() <= 0 || child.isMask()) return;
    painter.pushState(child.transformMatrix(), child.alpha());
    std::function<void()> drawMask;
    if (child.mask()) {
        drawMask = [&painter, &child] {
            painter.pushState(child.maskMatrix(), 1);
            // A count rather than a flag, because objects inside the mask may have masks of their
            // own; while it is above 0, renderChild leaves filters out.
            ++drawingMask;
            // Calling render directly passes by renderChild, so the mask's own visibility, alpha
            // and filters play no part.
            child.mask()->render(painter);
            --drawingMask;
            painter.popState();
        };
        painter.pushMask(drawMask);
    }
    if (!child.filters().empty() && drawingMask == 0)
        renderFiltered(painter, child);
    else
        renderContent(painter, child);
    if (drawMask) painter.popMask(drawMask);
    painter.popState();
}
}  // namespace

DisplayObject::~DisplayObject() {
    // A mask can outlive its owner through other references, so its raw back pointer is cleared;
    // otherwise isMask would stay true and the pointer would dangle.
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<const BitmapFilter>>& filters) {
    filters_.clear();
    for (const auto& filter : filters)
        if (filter) filters_.push_back(filter->clone());
}

// Keeps mask_ and maskOf_ in step, with one owner per mask. If A has mask M and B is then given M,
// A's mask_ is reset and M's maskOf_ becomes B. Null just takes the mask off.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) {
        if (mask_->maskOf_ && mask_->maskOf_ != this) mask_->maskOf_->mask_.reset();
        mask_->maskOf_ = this;
    }
}

Matrix DisplayObject::maskMatrix() const {
    if (!mask_) return Matrix();
    if (!mask_->parent_) return mask_->transformMatrix();
    // Goes from the mask's space up to the root and back down into this object's. With the mask at
    // x = 100 and this object at x = 30 under the same unscaled parent, points move by 70.
    return mask_->concatenatedMatrix().concat(concatenatedMatrix().inverted());
}

bool DisplayObject::insideMask(const Point& local) const {
    if (!mask_) return true;
    // The inverse takes the point into the mask's space: with a shift of 70, local x = 80 is
    // tested at 10.
    return mask_->hitContent(maskMatrix().inverted().transformPoint(local));
}

// Folds the turn into range: 270 becomes −90, 540 becomes 180 and −200 becomes 160. A value that
// is not finite counts as 0.
void DisplayObject::setRotation(float degrees) {
    if (!std::isfinite(degrees)) degrees = 0;
    degrees = std::fmod(degrees, 360.f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    rotation_ = degrees;
}

// Anything not finite, negative infinity included, gives 1 rather than an end of the range.
void DisplayObject::setAlpha(float v) { alpha_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

Stage* DisplayObject::stage() {
    DisplayObject* r = root();
    return r->isStage() ? static_cast<Stage*>(r) : nullptr;
}

// Scales, then turns, then moves: with scaleX 2 and rotation 90, the local point (1, 0) lands at
// about (x, y + 2).
Matrix DisplayObject::transformMatrix() const {
    const float r = rotation_ * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {scaleX_ * cs, scaleX_ * sn, -scaleY_ * sn, scaleY_ * cs, x_, y_};
}

void DisplayObject::setTransformMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirrored matrix has a negative determinant, and the flip goes to scaleY whichever axis it
    // came from. For a = −1, d = 1 this gives scaleX 1, scaleY −1 and rotation 180, which
    // transformMatrix turns back into the same matrix.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    setRotation(std::atan2(m.b, m.a) / kDegToRad);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m;
    for (const DisplayObject* node = this; node; node = node->parent_) m = m.concat(node->transformMatrix());
    return m;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = concatenatedMatrix();
    if (targetSpace) m = m.concat(targetSpace->concatenatedMatrix().inverted());
    const Rectangle local = contentBounds();
    if (local.isEmpty()) {
        const Point p = m.transformPoint(local.x, local.y);
        return {p.x, p.y, 0, 0};
    }
    return m.transformRect(local);
}

float DisplayObject::width() const {
    const Rectangle local = contentBounds();
    return local.isEmpty() ? 0 : transformMatrix().transformRect(local).width;
}
float DisplayObject::height() const {
    const Rectangle local = contentBounds();
    return local.isEmpty() ? 0 : transformMatrix().transformRect(local).height;
}

void DisplayObject::setWidth(float v) {
    const float w = contentBounds().width;
    // Works from the unscaled content: 50 wide and asked for 100 gives scaleX 2. Empty content has
    // no width to divide by, so the scale stays.
    if (w > 0) scaleX_ = v / w;
}

void DisplayObject::setHeight(float v) {
    const float h = contentBounds().height;
    if (h > 0) scaleY_ = v / h;
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }
Point DisplayObject::globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().transformPoint(p); }

bool DisplayObject::hitContent(const Point& local) const { return contentBounds().contains(local); }

bool DisplayObject::hitTestPoint(float stageX, float stageY, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    return hitContent(globalToLocal({stageX, stageY}));
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// The path to the root is fixed, and nodes owned by a shared_ptr are held, before any listener
// runs, so listeners may take nodes out without breaking the walk. False means the default was
// prevented.
bool DisplayObject::dispatchEvent(runtime::Event& event) {
    event.resetPropagation();
    event.setTarget(this);
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<DisplayObject*> path;
    if (auto self = sharedSelf()) keep.push_back(std::move(self));
    for (DisplayObject* node = parent_; node; node = node->parent_) {
        path.push_back(node);
        if (auto held = node->sharedSelf()) keep.push_back(std::move(held));
    }
    invokeListeners(event);
    if (event.bubbles())
        for (DisplayObject* node : path) {
            if (event.isPropagationStopped()) break;
            node->invokeListeners(event);
        }
    return !event.isDefaultPrevented();
}

void DisplayObject::collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hasEventListener(type))
        if (auto self = sharedSelf()) out.push_back(std::move(self));
}

// Receivers are gathered before the first is called, so changes to the tree do not disturb the
// loop; the second listener test skips those that stopped listening meanwhile.
void DisplayObject::broadcast(runtime::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> all;
    collectListeners(event.type(), all);
    for (auto& node : all)
        if (node->hasEventListener(event.type())) node->dispatchEvent(event);
}

// ---------------------------------------------------------------------------

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and must not keep a pointer to it.
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    if (!child) throw std::invalid_argument("addChild: null child");
    return addChildAt(child, child->parent() == this ? numChildren() - 1 : numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: null child");
    if (child.get() == this) throw std::invalid_argument("addChildAt: an object cannot contain itself");
    // Putting an ancestor below its own descendant would make a ring, and walks along parent_
    // would not end.
    for (DisplayObject* node = parent(); node; node = node->parent())
        if (node == child.get()) throw std::invalid_argument("addChildAt: an object cannot contain its ancestor");
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
    if (child->parent()) child->removeFromParent();
    // Leaving the old parent runs listeners, which may have removed children here, so the index
    // checked above is limited again.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->dispatchEventWith(VectorEvent::ADDED, true);
    // An ADDED listener may have moved the child on, so its parent is tested before the subtree is
    // told it is on the stage.
    if (child->parent() == this && stage()) {
        runtime::Event e(VectorEvent::ADDED_TO_STAGE);
        child->broadcast(e);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

// The events go out while the child is still attached, so that its parents and the stage can still
// be reached from it. The local shared_ptr keeps it alive meanwhile.
std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
    std::shared_ptr<DisplayObject> child = children_[index];
    child->dispatchEventWith(VectorEvent::REMOVED, true);
    if (stage()) {
        runtime::Event e(VectorEvent::REMOVED_FROM_STAGE);
        child->broadcast(e);
    }
    // Listeners may have reordered the list or taken the child out already, so it is searched for
    // again; when it is gone, parent_ stays as they left it.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    beginIndex = std::max(0, beginIndex);
    // Later children move up after a removal, so the same index is used again: with 5 children, 1
    // to 3 removes index 1 three times and leaves the first and last.
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) removeChildAt(beginIndex);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0) index += numChildren();  // from the end, as the GPU tree's containers do
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: index out of range");
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// The index counts the list after the child is taken out: A in [A, B, C] set to 2 gives [B, C, A].
void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
    auto held = children_[old];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, std::move(held));
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->parent())
        if (node == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::contentBounds() const {
    Rectangle r = hasOwnContent() ? ownBounds() : Rectangle();
    bool any = hasOwnContent();
    for (const auto& c : children_) {
        const Rectangle inner = c->contentBounds();
        if (inner.isEmpty()) continue;
        const Rectangle b = c->transformMatrix().transformRect(inner);
        if (!any) {
            r = b;
            any = true;
        } else {
            r = r.unionWith(b);
        }
    }
    return r;
}

bool DisplayObjectContainer::hitContent(const Point& local) const {
    if (hitOwn(local)) return true;
    for (const auto& c : children_)
        if (c->visible() && c->hitContent(c->transformMatrix().inverted().transformPoint(local))) return true;
    return false;
}

void DisplayObjectContainer::render(display::Painter& painter) {
    renderOwn(painter);
    for (const auto& child : std::vector<std::shared_ptr<DisplayObject>>(children_)) renderChild(painter, *child);
}

void DisplayObjectContainer::advanceFrame() {
    for (const auto& child : std::vector<std::shared_ptr<DisplayObject>>(children_)) child->advanceFrame();
}

// Searches from the last child to the first, since later children are drawn on top. The first
// child hit ends the search even when it offers no target, so nothing behind it is picked; hit
// then stays true although the answer may be null.
DisplayObject* DisplayObjectContainer::pick(const Point& parentPoint, bool& hit) {
    hit = false;
    if (!visible()) return nullptr;
    const Point local = isStage() ? parentPoint : transformMatrix().inverted().transformPoint(parentPoint);
    if (scrollRect() && !scrollRect()->contains(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* child = it->get();
        if (child->isMask()) continue;
        if (child->mask() && !child->insideMask(child->transformMatrix().inverted().transformPoint(local))) continue;
        bool childHit = false;
        DisplayObject* target = nullptr;
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) {
            target = container->pick(local, childHit);
        } else if (child->visible()) {
            const Point lc = child->transformMatrix().inverted().transformPoint(local);
            if ((!child->scrollRect() || child->scrollRect()->contains(lc)) && child->hitContent(lc)) {
                childHit = true;
                target = child->isInteractive() && child->mouseEnabled() ? child : nullptr;
            }
        }
        if (!childHit) continue;
        hit = true;
        // A plain shape inside a sprite is hit but not interactive, so target is null and the
        // sprite answers for it; with mouseChildren off it answers even for a button.
        if (!mouseChildren() || !target) return mouseEnabled() ? this : nullptr;
        return target;
    }
    if (hitOwn(local)) {
        hit = true;
        return mouseEnabled() ? this : nullptr;
    }
    return nullptr;
}

void DisplayObjectContainer::collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    // The container goes in before its children, so a broadcast reaches parents first.
    DisplayObject::collectListeners(type, out);
    for (auto& c : children_) c->collectListeners(type, out);
}

}  // namespace vector
