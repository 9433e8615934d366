#pragma once

#include <array>

#include "display/Matrix.h"
#include "display/Point.h"

namespace game {

// The four corners of one quad of the batch renderer, vertex after vertex:
// x, y, depth, u, v, alpha. The y axis points up: vertex 0 is the top left,
// 1 the top right, 2 the bottom left, 3 the bottom right.
class VerticesData {
public:
    static constexpr int VALUES_PER_VERTEX = 6;
    static constexpr int VERTEX_COUNT = 4;
    static constexpr int VALUES_COUNT = 24;

    VerticesData(float x = 0, float y = 0, float w = 0, float h = 0, display::Point uvTopLeft = {0, 0},
                 display::Point uvBottomRight = {0, 0});

    void setZ(float z);
    void setAlpha(float alpha);
    std::array<float, VALUES_COUNT>& data() { return data_; }
    const std::array<float, VALUES_COUNT>& data() const { return data_; }
    float value(int vertex, int field) const { return data_[static_cast<std::size_t>(vertex * VALUES_PER_VERTEX + field)]; }

    // Copies into `target`, the corners moved by `mtx` when one is given; a
    // mirrored quad has its corners swapped so that vertex 0 stays at the left
    // and at the top.
    void copyTransformedTo(VerticesData& target, const display::Matrix* mtx = nullptr) const;

private:
    void swapVertices(int i, int j);
    std::array<float, VALUES_COUNT> data_{};
};

}  // namespace game
