#pragma once

#include <memory>
#include <string>

#include "graphics/batch/Atlas.h"
#include "graphics/batch/S3DFilter.h"
#include "graphics/batch/VerticesData.h"

namespace game {

// One quad for the batch renderer to draw: an atlas region on four corners,
// with its alpha, blend mode, mask quad and filter.
class ImageRenderData {
public:
    explicit ImageRenderData(std::shared_ptr<AtlasElement> atlasElement = nullptr, const VerticesData* vertices = nullptr,
                             float alpha = 1);

    const std::shared_ptr<AtlasElement>& atlasElement() const { return atlasElement_; }
    void setAtlasElement(std::shared_ptr<AtlasElement> e) { atlasElement_ = std::move(e); }
    VerticesData& vertices() { return vertices_; }
    const VerticesData& vertices() const { return vertices_; }
    void setVertices(const VerticesData& v) { vertices_ = v; }
    float alpha() const { return alpha_; }
    // Also writes the alpha of all four corners.
    void setAlpha(float alpha);
    const std::string& blending() const { return blending_; }
    void setBlending(std::string b) { blending_ = std::move(b); }
    const std::shared_ptr<ImageRenderData>& mask() const { return mask_; }
    void setMask(std::shared_ptr<ImageRenderData> m) { mask_ = std::move(m); }
    const std::shared_ptr<S3DFilter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<S3DFilter> f) { filter_ = std::move(f); }
    // The region's GPU texture, or 0.
    display::TextureHandle texture() const { return atlasElement_ ? atlasElement_->baseTexture() : 0; }
    void setZ(float z) { vertices_.setZ(z); }

private:
    std::shared_ptr<AtlasElement> atlasElement_;
    VerticesData vertices_;
    float alpha_;
    std::string blending_ = "normal";
    std::shared_ptr<ImageRenderData> mask_;
    std::shared_ptr<S3DFilter> filter_;
};

}  // namespace game
