/*
 * Turns a tree of sprites and images into a flat list of quads. Setters mark an object and its
 * ancestors dirty; `render` then rebuilds the dirty sprites from their children's lists, while
 * clean ones hand back the list of last time. A returned list is already transformed by the
 * object's own matrix, so it lies in the parent's space. Both subclasses end in the base `render`,
 * which clears the dirty flag and puts the object's mask and filter on the quads.
 */
#include "graphics/batch/S3DDisplayObject.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/utils/MathUtils.h"

namespace game {

namespace {
constexpr double QUARTER_PI = 0.7853981633974483;
}

// The ancestors' lists hold transformed copies of this object's quads, so they are out of date as
// well.
void S3DDisplayObject::becomeDirty() {
    for (S3DDisplayObject* n = this; n; n = n->parent_) n->dirty_ = true;
}

void S3DDisplayObject::setX(float v) {
    if (v == x_) return;
    x_ = v;
    mtx_.tx = v;
    becomeDirty();
}

void S3DDisplayObject::setY(float v) {
    if (v == y_) return;
    y_ = v;
    mtx_.ty = v;
    becomeDirty();
}

void S3DDisplayObject::setScaleX(float v) {
    if (v == scaleX_) return;
    scaleX_ = v;
    mtx_.a = v;
    becomeDirty();
}

void S3DDisplayObject::setScaleY(float v) {
    if (v == scaleY_) return;
    scaleY_ = v;
    mtx_.d = v;
    becomeDirty();
}

void S3DDisplayObject::setA(float v) {
    if (v == mtx_.a) return;
    mtx_.a = v;
    becomeDirty();
}
void S3DDisplayObject::setB(float v) {
    if (v == mtx_.b) return;
    mtx_.b = v;
    becomeDirty();
}
void S3DDisplayObject::setC(float v) {
    if (v == mtx_.c) return;
    mtx_.c = v;
    becomeDirty();
}
void S3DDisplayObject::setD(float v) {
    if (v == mtx_.d) return;
    mtx_.d = v;
    becomeDirty();
}
void S3DDisplayObject::setTx(float v) {
    if (v == mtx_.tx) return;
    mtx_.tx = v;
    // Kept in step with the matrix, as `setX` compares with `x_` to decide whether anything
    // changes.
    x_ = v;
    becomeDirty();
}
void S3DDisplayObject::setTy(float v) {
    if (v == mtx_.ty) return;
    mtx_.ty = v;
    y_ = v;
    becomeDirty();
}

void S3DDisplayObject::setAlpha(float v) {
    if (v == alpha_) return;
    alpha_ = v;
    becomeDirty();
}

void S3DDisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    becomeDirty();
}

void S3DDisplayObject::setBlending(std::string b) {
    if (b == blending_) return;
    blending_ = std::move(b);
    dirty_ = true;
}

void S3DDisplayObject::setFilter(std::shared_ptr<S3DFilter> f) {
    // There is no test for an equal filter, so setting the same one again also causes a rebuild.
    filter_ = std::move(f);
    becomeDirty();
}

// Changes only the child's side of the link; `addChild` and `removeChild` look after the list.
void S3DDisplayObject::setParent(S3DSprite* p) {
    if (p == parent_) return;
    // Has to happen before the link is cut: the former parent must drop this object's quads from
    // its list.
    if (parent_) parent_->becomeDirty();
    parent_ = p;
    becomeDirty();
}

// Takes the matrix as it is and works out scale, rotation and skew from it. With a = d = 1.732, b
// = 1 and c = -1 both angles are 0.5236 (30 degrees) and both scales 1.732 / cos = 2. The
// arctangent stays within 90 degrees either way, so a half turn comes out as scales of -1 with
// rotation 0.
void S3DDisplayObject::setTransform(float a, float b, float c, float d, float tx, float ty) {
    mtx_ = display::Matrix(a, b, c, d, tx, ty);
    x_ = tx;
    y_ = ty;
    double sx = std::atan(-c / d), sy = std::atan(b / a);
    // When both terms are zero, 0 / 0 is not a number; angle 0 then gives scale 0.
    if (std::isnan(sx)) sx = 0;
    if (std::isnan(sy)) sy = 0;
    // From 45 degrees on it divides by the sine, as the cosine nears zero: a quarter turn with b =
    // 2 gives 2 / sin = 2.
    scaleY_ = static_cast<float>(sx > -QUARTER_PI && sx < QUARTER_PI ? d / std::cos(sx) : -c / std::sin(sx));
    scaleX_ = static_cast<float>(sy > -QUARTER_PI && sy < QUARTER_PI ? a / std::cos(sy) : b / std::sin(sy));
    // Equal angles are a plain rotation; otherwise the rotation is 0 and the skews hold both
    // angles.
    if (areNumbersEqual(sx, sy)) {
        rotation_ = static_cast<float>(sx);
        skewX_ = skewY_ = 0;
    } else {
        rotation_ = 0;
        skewX_ = static_cast<float>(sx);
        skewY_ = static_cast<float>(sy);
    }
    becomeDirty();
}

RenderList* S3DDisplayObject::render() {
    dirty_ = false;
    if (mask_ && renderResultVector_) {
        RenderList* maskQuads = mask_->render();
        if (maskQuads && !maskQuads->empty()) {
            // Only the first quad of the mask's list counts. It goes through this object's matrix,
            // so it ends up in the same space as the quads it masks.
            const ImageRenderData& first = *maskQuads->front();
            auto quad = std::make_shared<ImageRenderData>(first.atlasElement());
            first.vertices().copyTransformedTo(quad->vertices(), &mtx_);
            quad->setBlending(first.blending());
            quad->setAlpha(alpha_ * first.alpha());
            // All the quads share one mask object, which lets RenderBatch::add keep them together.
            // It replaces a mask they brought from further down.
            for (auto& q : *renderResultVector_) q->setMask(quad);
        }
    }
    if (filter_ && renderResultVector_)
        for (auto& q : *renderResultVector_) q->setFilter(filter_);
    return renderResultVector_.get();
}

void S3DSprite::addChild(const std::shared_ptr<S3DDisplayObject>& child) {
    if (!child || child.get() == this) return;
    if (child->parent() == this) return;
    // Keeps the child in one list at a time, so it is not drawn twice.
    if (S3DSprite* former = child->parent()) former->removeChild(child);
    const auto before = static_cast<float>(children_.size());
    children_.push_back(child);
    child->setParent(this);
    // The place in the list: the third child gets 2.
    child->setZ(before);
}

void S3DSprite::removeChild(const std::shared_ptr<S3DDisplayObject>& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Also marks this sprite dirty, through the link about to be cut. It comes before the erase
    // because `child` may refer to the very entry that is erased.
    child->setParent(nullptr);
    children_.erase(std::find(children_.begin(), children_.end(), child));
}

void S3DSprite::removeChildren() {
    for (auto& c : children_) c->setParent(nullptr);
    children_.clear();
    // Covers the sprite that had no children, where the loop marks nothing.
    becomeDirty();
}

std::shared_ptr<S3DDisplayObject> S3DSprite::getChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// The sprite's own hook runs even when its children are stopped. A child removed during the walk
// still gets its call this time; one added has to wait for the next.
void S3DSprite::onEnterFrame() {
    S3DDisplayObject::onEnterFrame();
    if (childrenAreStopped_) return;
    // A snapshot: a hook may change the children.
    const auto children = children_;
    for (const auto& c : children) c->onEnterFrame();
}

// Refills the quads of last time instead of making new ones, so each field of a slot must be
// written, including an empty mask.
RenderList* S3DSprite::render() {
    if (dirty_) {
        if (!renderResultVector_) renderResultVector_ = std::make_unique<RenderList>();
        RenderList& out = *renderResultVector_;
        std::size_t filled = 0;
        std::map<const ImageRenderData*, std::shared_ptr<ImageRenderData>> masks;
        for (const auto& child : children_) {
            // Written this way round, the test also skips an alpha that is not a number.
            if (!child->visible() || !(child->alpha() > 0)) continue;
            RenderList* quads = child->render();
            if (!quads) continue;
            for (const auto& q : *quads) {
                if (filled == out.size()) out.push_back(std::make_shared<ImageRenderData>());
                ImageRenderData& slot = *out[filled++];
                slot.setAtlasElement(q->atlasElement());
                slot.setFilter(q->filter());
                q->vertices().copyTransformedTo(slot.vertices(), &mtx_);
                // Alphas multiply on the way up: 0.5 here over a quad of 0.5 gives 0.25.
                slot.setAlpha(alpha_ * q->alpha());
                // A sprite's own blend mode overrides that of its children, unless it is "normal".
                slot.setBlending(blending_ != "normal" ? blending_ : q->blending());
                if (const auto& m = q->mask()) {
                    // One copy per source mask: quads that shared a mask below still share one
                    // here, and so can stay in one batch.
                    auto& copy = masks[m.get()];
                    if (!copy) {
                        copy = std::make_shared<ImageRenderData>(m->atlasElement());
                        m->vertices().copyTransformedTo(copy->vertices(), &mtx_);
                        copy->setBlending(m->blending());
                        copy->setAlpha(m->alpha());
                    }
                    slot.setMask(copy);
                } else {
                    slot.setMask(nullptr);
                }
            }
        }
        // Drops the slots left over: with five quads last time and three now, the last two go.
        out.resize(filled);
    }
    // Comes last, since the sprite's mask and filter go on the finished list.
    return S3DDisplayObject::render();
}

// The untransformed quad is fixed here, with the element's texture coordinates; without an element
// they are 0.
S3DImage::S3DImage(std::shared_ptr<AtlasElement> element, float width, float height)
    : element_(std::move(element)),
      local_(0, 0, width, height, element_ ? element_->uvTopLeft() : display::Point{0, 0},
             element_ ? element_->uvBottomRight() : display::Point{0, 0}) {}

S3DImage::S3DImage(std::shared_ptr<AtlasElement> element)
    : S3DImage(element, element ? element->rect().width : 0, element ? element->rect().height : 0) {}

RenderList* S3DImage::render() {
    if (dirty_ || !renderResultVector_) {
        if (!renderResultVector_) renderResultVector_ = std::make_unique<RenderList>(1);
        auto& q = (*renderResultVector_)[0];
        if (!q) q = std::make_shared<ImageRenderData>();
        q->setAtlasElement(element_);
        local_.copyTransformedTo(q->vertices(), &mtx_);
        q->setAlpha(alpha_);
        q->setBlending(blending_);
        // Cleared because the base `render` only sets a mask or filter that exists; one since
        // removed would otherwise stay on the reused quad.
        q->setMask(nullptr);
        q->setFilter(nullptr);
    }
    return S3DDisplayObject::render();
}

}  // namespace game
