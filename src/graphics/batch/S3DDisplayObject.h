#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "display/Matrix.h"
#include "graphics/batch/ImageRenderData.h"

namespace game {

class S3DSprite;

using RenderList = std::vector<std::shared_ptr<ImageRenderData>>;

// A node of the batch renderer's tree. Its matrix is the one rendering uses:
// the setters write its entries directly (setting `scaleX` writes a, whatever
// rotation the matrix holds). A change marks the node and its ancestors dirty,
// so a frame rebuilds only the paths from changed nodes to the root.
class S3DDisplayObject : public IDestroyable, public std::enable_shared_from_this<S3DDisplayObject> {
public:
    virtual ~S3DDisplayObject() = default;

    float x() const { return x_; }
    void setX(float v);
    float y() const { return y_; }
    void setY(float v);
    float z() const { return z_; }
    void setZ(float v) { z_ = v; }
    float scaleX() const { return scaleX_; }
    void setScaleX(float v);
    float scaleY() const { return scaleY_; }
    void setScaleY(float v);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    float rotation() const { return rotation_; }
    void setA(float v);
    void setB(float v);
    void setC(float v);
    void setD(float v);
    void setTx(float v);
    void setTy(float v);
    float alpha() const { return alpha_; }
    void setAlpha(float v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    bool dirty() const { return dirty_; }
    const std::string& blending() const { return blending_; }
    // Marks only this node: its ancestors keep their last lists.
    void setBlending(std::string b);
    const std::shared_ptr<S3DDisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<S3DDisplayObject> m) { mask_ = std::move(m); }
    const std::shared_ptr<S3DFilter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<S3DFilter> f);
    S3DSprite* parent() const { return parent_; }
    void setParent(S3DSprite* p);
    const display::Matrix& transformationMatrix() const { return mtx_; }

    // Sets the whole matrix and derives position, scales, skews and rotation.
    void setTransform(float a, float b, float c, float d, float tx, float ty);
    void becomeDirty();
    virtual void onEnterFrame() {}
    // This frame's quads in the parent's space, or null.
    virtual RenderList* render();
    void destroy() override {}

protected:
    float x_ = 0, y_ = 0, z_ = 0, scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    S3DSprite* parent_ = nullptr;
    bool dirty_ = false;
    display::Matrix mtx_;
    std::unique_ptr<RenderList> renderResultVector_;
    std::string blending_ = "normal";
    std::shared_ptr<S3DDisplayObject> mask_;
    std::shared_ptr<S3DFilter> filter_;
};

// A node with children; it gathers their quads, moved by its matrix.
class S3DSprite : public S3DDisplayObject {
public:
    void addChild(const std::shared_ptr<S3DDisplayObject>& child);
    void removeChild(const std::shared_ptr<S3DDisplayObject>& child);
    void removeChildren();
    std::shared_ptr<S3DDisplayObject> getChild(const std::string& name) const;
    const std::vector<std::shared_ptr<S3DDisplayObject>>& children() const { return children_; }
    unsigned childrenCount() const { return static_cast<unsigned>(children_.size()); }
    void stopChildren() { childrenAreStopped_ = true; }
    void playChildren() { childrenAreStopped_ = false; }
    void onEnterFrame() override;
    RenderList* render() override;

private:
    std::vector<std::shared_ptr<S3DDisplayObject>> children_;
    bool childrenAreStopped_ = false;
};

// A leaf: one atlas region on a rectangle from (0, 0) to (width, −height).
class S3DImage : public S3DDisplayObject {
public:
    S3DImage(std::shared_ptr<AtlasElement> element, float width, float height);
    explicit S3DImage(std::shared_ptr<AtlasElement> element);
    RenderList* render() override;

private:
    std::shared_ptr<AtlasElement> element_;
    VerticesData local_;
};

}  // namespace game
