#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/BlendMode.h"
#include "display/Matrix.h"
#include "display/Point.h"
#include "display/Rectangle.h"
#include "runtime/EventDispatcher.h"

namespace display {

class DisplayObjectContainer;
class FragmentFilter;
class Painter;
class Stage;

// A node of the display tree. Objects are held by `std::shared_ptr`, owned by
// their parent; `parent()` and `stage()` are plain pointers that the tree keeps
// up to date.
//
// Identifies one capture-phase registration (0: none). A type apart from
// runtime::ListenerId: an ordinary listener's id does not convert to it.
struct CaptureListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CaptureListenerId&) const = default;
};

// Events dispatched on an object travel in three phases: capture listeners from
// the root down to the parent, then the object's own capture and ordinary
// listeners, then — for bubbling events — the ordinary listeners of each parent
// up to the root.
class DisplayObject : public runtime::EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    float x() const { return x_; }
    void setX(float v) {
        if (x_ != v) {
            x_ = v;
            transformDirty_ = true;
        }
    }
    float y() const { return y_; }
    void setY(float v) {
        if (y_ != v) {
            y_ = v;
            transformDirty_ = true;
        }
    }
    // Radians, kept within −π … π.
    float rotation() const { return rotation_; }
    void setRotation(float radians);
    float scaleX() const { return scaleX_; }
    void setScaleX(float v);
    float scaleY() const { return scaleY_; }
    void setScaleY(float v);
    // Both scales at once; reads scaleX.
    float scale() const { return scaleX_; }
    void setScale(float v);
    float skewX() const { return skewX_; }
    void setSkewX(float v);
    float skewY() const { return skewY_; }
    void setSkewY(float v);
    float pivotX() const { return pivotX_; }
    void setPivotX(float v);
    float pivotY() const { return pivotY_; }
    void setPivotY(float v);
    // 0 … 1.
    float alpha() const { return alpha_; }
    void setAlpha(float v);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    const std::string& name() const;
    void setName(std::string v);
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // Size of the bounds in the parent's space; setting it scales the object.
    float width() const;
    virtual void setWidth(float v);
    float height() const;
    virtual void setHeight(float v);

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (the object itself without a parent).
    DisplayObject* root();
    // The stage the object is on, or null.
    Stage* stage();
    virtual bool isStage() const { return false; }
    bool isAncestorOf(const DisplayObject* other) const;
    // The owning pointer, or null for an object not held by a shared_ptr.
    std::shared_ptr<DisplayObject> sharedSelf() { return weak_from_this().lock(); }

    // From local to parent space: pivot, scale, skew, rotation, position.
    const Matrix& transformationMatrix() const;
    // The same by value, for drawing. Inline, so that a matrix just made anew is
    // used from registers rather than loaded back from the memory it was just
    // stored to (a stall on every moved object of a frame).
    Matrix transformationForDrawing() const {
        if (!transformDirty_) return matrix_;
        if (rotation_ != 0 || skewX_ != 0 || skewY_ != 0) return transformationMatrix();
        const Matrix m = unturnedMatrix();
        // Field by field: a copy of the whole would go through the stack.
        matrix_.a = m.a;
        matrix_.b = m.b;
        matrix_.c = m.c;
        matrix_.d = m.d;
        matrix_.tx = m.tx;
        matrix_.ty = m.ty;
        transformDirty_ = false;
        return m;
    }
    // Decomposes `m` into position, scale, skew and rotation; the pivot stays and
    // is accounted for, so any matrix — sheared too — is reproduced.
    void setTransformationMatrix(const Matrix& m);
    // From local to `targetSpace`; null means global (through every ancestor).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in `targetSpace` (null: global).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;
    // The object under `localPoint` (in this object's space), or null. Invisible
    // and untouchable objects, and points outside the mask, hit nothing.
    virtual DisplayObject* hitTest(const Point& localPoint);
    // Whether the point (local) lies inside the mask, if there is one.
    bool hitTestMask(const Point& localPoint) const;

    void removeFromParent(bool dispose = false);
    // Removes listeners and frees what the object holds; idempotent. A disposed object draws nothing.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    const std::shared_ptr<FragmentFilter>& filter() const;
    void setFilter(std::shared_ptr<FragmentFilter> f);
    // Only what lies inside the mask is drawn (outside, when inverted). A mask without a
    // parent is placed in this object's space; one on the tree uses its own place.
    // Masks nest; a mask inside the content of an inverted mask also lets through
    // the inverted mask's own area.
    const std::shared_ptr<DisplayObject>& mask() const;
    void setMask(std::shared_ptr<DisplayObject> m, bool inverted = false);
    bool maskInverted() const { return maskInverted_; }
    void setMaskInverted(bool v) { maskInverted_ = v; }

    // Whether drawing must go through a mask or a filter.
    bool hasMaskOrFilter() const { return maskOrFilter_; }

    // Starts loading what drawing the object reads (its table of functions, its
    // transformation and flags, and the mesh fields after them: the first
    // kDrawingBytes of the object), so that a walk over many children waits for
    // memory once, not once a child.
    static constexpr std::size_t kDrawingBytes = 176;
    void prefetchForDrawing() const {
        const char* p = reinterpret_cast<const char*>(this);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
        __builtin_prefetch(p + kDrawingBytes - 1);
    }
    bool hasVisibleArea() const { return visible_ && alpha_ > 0 && scaleX_ != 0 && scaleY_ != 0 && !disposed_; }

    // Draws the object (already transformed by the painter).
    virtual void render(Painter& painter) {}

    // Dispatch with capture and bubbling along the parents.
    bool dispatchEvent(runtime::Event& event) override;
    // Capture listeners have ids of their own kind, so that neither kind of id
    // can remove a listener of the other.
    CaptureListenerId addCaptureListener(const std::string& type, Listener listener);
    bool removeCaptureListener(CaptureListenerId id);
    // Dispatches `event` on this object and every descendant that listens for it.
    void broadcastEvent(runtime::Event& event);
    // How many event types broadcasts are counted for (the frame, the stage's
    // arrivals and departures, keys). Each container counts the listeners of
    // these types within it, so that a broadcast skips the subtrees where none
    // listens; other types walk the whole tree.
    static constexpr int kBroadcastTypes = 5;

protected:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }
    // The event types sent to a whole tree (broadcasts): see kBroadcastTypes.
    // The type's place among them, or −1.
    static int broadcastIndex(const std::string& type);
    // The listeners (ordinary and capture) of the broadcast type `index` on this
    // object and, for a container, on its descendants.
    virtual std::uint32_t broadcastListenersWithin(int index) const;
    void listenersChanged(const std::string& type, int delta) override;
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    // Appends this object and its descendants that listen for `type` (a broadcast's
    // receivers, held while it runs; the rest of the tree is only walked).
    // `index`: broadcastIndex(type).
    virtual void collectListeners(const std::string& type, int index, std::vector<std::shared_ptr<DisplayObject>>& out);
    void invalidateTransform() { transformDirty_ = true; }
    // The transformation without rotation or skew: scale, pivot and position.
    Matrix unturnedMatrix() const {
        return Matrix(scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_);
    }

private:
    // What most objects never have: capture listeners, a name, a mask, a
    // filter. Made when the first of them is set.
    struct Extras;
    Extras& extras();
    // Each frame draws from the object's first kDrawingBytes: after the
    // table of functions and five pointers (listeners, owner, extras,
    // parent), the transformation and flags here, then the drawing fields of
    // the subclasses. What drawing does not read lives in the extras, so a
    // frame of many objects reads three or four cache lines an object.
    std::unique_ptr<Extras> extras_;
    DisplayObjectContainer* parent_ = nullptr;
    float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0, pivotX_ = 0,
          pivotY_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, useHandCursor_ = false, disposed_ = false, maskInverted_ = false;
    // A mask or a filter is set.
    bool maskOrFilter_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    mutable bool transformDirty_ = false;
    mutable Matrix matrix_;
    bool hasCaptureListener(const std::string& type) const;
    bool invokeCaptureListeners(runtime::Event& event);
};

}  // namespace display
