/*
 * Builds a quad with its own copy of the given corners, or a zero-sized one without them, and
 * changes its alpha.
 */
#include "graphics/batch/ImageRenderData.h"

namespace game {

ImageRenderData::ImageRenderData(std::shared_ptr<AtlasElement> atlasElement, const VerticesData* vertices, float alpha)
    : atlasElement_(std::move(atlasElement)), vertices_(vertices ? *vertices : VerticesData(0, 0, 0, 0)), alpha_(alpha) {}

void ImageRenderData::setAlpha(float alpha) {
    alpha_ = alpha;
    vertices_.setAlpha(alpha);
}

}  // namespace game
