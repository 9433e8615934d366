#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/RenderBackend.h"
#include "graphics/batch/ImageRenderData.h"

// Dormant, like the whole of graphics/batch/: the game draws through
// platform/display's renderer; nothing in the game creates these. They are kept working with their tests (ctest label "dormant").

namespace game {

// A program of the batch renderer: its cache key and the display list's
// program that draws it.
struct S3DProgram {
    std::string key;
    display::Program program = display::Program::Textured;
};

// Binds the texture and answers the program for (texture, withAlpha, filter);
// null without a context.
using ProgramLookup =
    std::function<const S3DProgram*(display::TextureHandle, bool withAlpha, const std::shared_ptr<S3DFilter>&)>;

// One draw call: consecutive quads of one texture, one alpha kind (all below
// 1, or all 1), one blend mode, one mask quad and one filter.
class RenderBatch {
public:
    // Takes the quad unless it differs from the batch's first in any of those.
    bool add(const std::shared_ptr<ImageRenderData>& q);
    void draw(display::RenderBackend& context, const ProgramLookup& getProgram);
    // Empty for the next frame; lists and buffers stay.
    void reset();
    // Forgets the GPU buffers (after a lost context).
    void resetBuffers();

    unsigned texturesCount() const { return texturesCount_; }
    bool withAlpha() const { return withAlpha_; }
    const std::string& blending() const { return blending_; }
    const std::vector<float>& vertices() const { return vertices_; }
    std::size_t currentVerticiesCount() const { return currentVerticiesCount_; }
    const std::vector<uint16_t>& indicies() const { return indicies_; }
    std::size_t currentIndiciesCount() const { return currentIndiciesCount_; }
    // Vertex and index buffers made so far (a draw of another length makes new ones).
    int vertexBuffersMade() const { return vertexBuffersMade_; }
    int indexBuffersMade() const { return indexBuffersMade_; }

    // The blend mode of a blend name: the display list's own modes, and the
    // renderer's "erase", "below", "mask" and "none"; others draw as "normal".
    static display::BlendMode blendModeOf(const std::string& blending);

    // The mask quad whose stencil is raised now, shared by all batches.
    static inline std::shared_ptr<ImageRenderData> currentDrawnMask;

private:
    void drawMask(display::RenderBackend& context, const ProgramLookup& getProgram, display::StencilMode mode);
    void submit(display::RenderBackend& context, const ProgramLookup& getProgram);

    unsigned texturesCount_ = 0;
    std::vector<float> vertices_;
    std::size_t currentVerticiesCount_ = 0;
    std::vector<uint16_t> indicies_;
    std::size_t currentIndiciesCount_ = 0;
    bool withAlpha_ = false;
    display::TextureHandle texture_ = 0;
    std::string blending_ = "normal";
    std::shared_ptr<ImageRenderData> mask_;
    std::shared_ptr<S3DFilter> filter_;
    std::vector<display::GpuVertex> vertexBuffer_;
    std::size_t vertexBufferLength_ = 0;
    std::vector<uint16_t> indexBuffer_;
    std::size_t indexBufferLength_ = 0;
    bool haveVertexBuffer_ = false, haveIndexBuffer_ = false;
    int vertexBuffersMade_ = 0, indexBuffersMade_ = 0;
};

}  // namespace game
