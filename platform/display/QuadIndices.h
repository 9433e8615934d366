#pragma once

#include <cstddef>

namespace display {

// The triangles of `quads` quads of four vertices each, from vertex
// `firstVertex` on: 0 1 2 and 1 3 2 of every quad, the shape images, quads,
// text and particles are built in. Writes quads * 6 indices to `out`.
template <class Index>
void writeQuadIndices(Index* out, std::size_t firstVertex, std::size_t quads) {
    for (std::size_t v = firstVertex, end = firstVertex + quads * 4; v < end; v += 4, out += 6) {
        const auto b = static_cast<Index>(v);
        out[0] = b;
        out[1] = static_cast<Index>(b + 1);
        out[2] = static_cast<Index>(b + 2);
        out[3] = static_cast<Index>(b + 1);
        out[4] = static_cast<Index>(b + 3);
        out[5] = static_cast<Index>(b + 2);
    }
}

}  // namespace display
