/*
 * Holds a quad's corners as one flat array and moves them by a matrix for drawing. Callers build
 * the quad in local space, then copy it transformed into another instance, so the source can be
 * reused every time the matrix changes.
 */
#include "graphics/batch/VerticesData.h"

#include <utility>

namespace game {

VerticesData::VerticesData(float x, float y, float w, float h, display::Point tl, display::Point br) {
    // The y axis points up, so the bottom corners lie at y - h: a quad 20 high at y 0 ends at -20.
    const float corners[4][5] = {{x, y, tl.x, tl.y, 1},
                                 {x + w, y, br.x, tl.y, 1},
                                 {x, y - h, tl.x, br.y, 1},
                                 {x + w, y - h, br.x, br.y, 1}};
    for (int i = 0; i < VERTEX_COUNT; ++i) {
        float* v = &data_[static_cast<std::size_t>(i * VALUES_PER_VERTEX)];
        v[0] = corners[i][0];
        v[1] = corners[i][1];
        v[2] = 0;
        v[3] = corners[i][2];
        v[4] = corners[i][3];
        v[5] = corners[i][4];
    }
}

void VerticesData::setZ(float z) {
    for (int i = 0; i < VERTEX_COUNT; ++i) data_[static_cast<std::size_t>(i * VALUES_PER_VERTEX + 2)] = z;
}

void VerticesData::setAlpha(float alpha) {
    for (int i = 0; i < VERTEX_COUNT; ++i) data_[static_cast<std::size_t>(i * VALUES_PER_VERTEX + 5)] = alpha;
}

void VerticesData::swapVertices(int i, int j) {
    for (int k = 0; k < VALUES_PER_VERTEX; ++k)
        std::swap(data_[static_cast<std::size_t>(i * VALUES_PER_VERTEX + k)],
                  data_[static_cast<std::size_t>(j * VALUES_PER_VERTEX + k)]);
}

void VerticesData::copyTransformedTo(VerticesData& target, const display::Matrix* m) const {
    target.data_ = data_;
    if (!m) return;
    for (int i = 0; i < VERTEX_COUNT; ++i) {
        float* v = &target.data_[static_cast<std::size_t>(i * VALUES_PER_VERTEX)];
        // Both old coordinates are saved first, because the second formula still needs x after
        // v[0] is overwritten.
        const float x = v[0], y = v[1];
        v[0] = m->a * x + m->c * y + m->tx;
        v[1] = m->d * y + m->b * x + m->ty;
    }
    // With a = -1 and width 10, vertex 0 lands at 0 and vertex 1 at -10, so the left and right
    // pairs trade places. Texture coordinates travel with their corners, which keeps the picture
    // mirrored.
    if (target.value(0, 0) > target.value(1, 0)) {
        target.swapVertices(0, 1);
        target.swapVertices(2, 3);
    }
    if (target.value(0, 1) < target.value(2, 1)) {
        target.swapVertices(0, 2);
        target.swapVertices(1, 3);
    }
}

}  // namespace game
