/*
 * Gathers quads that share their drawing state into flat vertex and index lists and sends them as
 * one indexed draw call. `add` takes quads until one differs, `draw` wraps `submit` in stencil
 * passes when the batch has a mask, and `reset` empties the batch for new quads. The lists only
 * grow, so the current counts, not the vector sizes, tell how much of them is in use.
 */
#include "graphics/batch/RenderBatch.h"

#include <algorithm>
#include <exception>

#include "core/logger/Log.h"

namespace game {

display::BlendMode RenderBatch::blendModeOf(const std::string& b) {
    if (b == "multiply") return display::BlendMode::Multiply;
    if (b == "overlay" || b == "screen") return display::BlendMode::Screen;
    if (b == "add") return display::BlendMode::Add;
    if (b == "erase") return display::BlendMode::Erase;
    if (b == "below") return display::BlendMode::Below;
    if (b == "mask") return display::BlendMode::Mask;
    if (b == "none") return display::BlendMode::None;
    return display::BlendMode::Normal;
}

// A refused quad leaves the batch unchanged, so it can still go into another one.
bool RenderBatch::add(const std::shared_ptr<ImageRenderData>& q) {
    const bool alpha = q->alpha() < 1;
    // The first quad sets the state that later ones must match. Masks and filters are compared by
    // pointer: two equal mask quads in separate objects still split a batch.
    if (texturesCount_ == 0) {
        withAlpha_ = alpha;
        texture_ = q->texture();
        blending_ = q->blending();
        mask_ = q->mask();
        filter_ = q->filter();
    } else if (q->texture() != texture_ || alpha != withAlpha_ || q->blending() != blending_ || q->mask() != mask_ ||
               q->filter() != filter_) {
        return false;
    }
    const auto& values = q->vertices().data();
    if (vertices_.size() < currentVerticiesCount_ + values.size()) vertices_.resize(currentVerticiesCount_ + values.size());
    std::copy(values.begin(), values.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(currentVerticiesCount_));
    // Six floats for each of four corners make 24 per quad, so the second quad fills places 24 to
    // 47.
    currentVerticiesCount_ += values.size();
    // Indices once made serve every later frame.
    const auto i = static_cast<uint16_t>(texturesCount_);
    if (indicies_.size() < (i + 1u) * 6u) {
        // Two triangles over four corners: quad 1 starts at corner 4 and adds 4, 5, 7 and 7, 6, 4.
        const uint16_t b = static_cast<uint16_t>(4 * i);
        indicies_.insert(indicies_.end(), {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 2), b});
    }
    currentIndiciesCount_ += 6;
    ++texturesCount_;
    return true;
}

void RenderBatch::drawMask(display::RenderBackend& context, const ProgramLookup& getProgram, display::StencilMode mode) {
    // The mask quad alone, into the stencil only: drawing it into the colour
    // as well would cover what it masks when the stencil is lowered again.
    RenderBatch single;
    // A copy, so that the batch's own mask quad keeps its alpha and filter.
    auto quad = std::make_shared<ImageRenderData>(*currentDrawnMask);
    quad->setMask(nullptr);
    quad->setFilter(nullptr);
    quad->setAlpha(1);
    single.add(quad);
    context.setStencil(mode, 1);
    // Calls `submit` rather than `draw`, which would start stencil passes of its own.
    single.submit(context, getProgram);
}

// With a mask the order is: raise the stencil under the mask quad, draw only where it equals 1,
// lower it again with the same quad, switch it off. The batch keeps its quads afterwards, until
// `reset`.
void RenderBatch::draw(display::RenderBackend& context, const ProgramLookup& getProgram) {
    if (texturesCount_ == 0) return;
    try {
        if (mask_) {
            // Set before the call because `drawMask` takes its quad from here.
            currentDrawnMask = mask_;
            drawMask(context, getProgram, display::StencilMode::Increment);
            context.setStencil(display::StencilMode::Equal, 1);
        }
        submit(context, getProgram);
        if (currentDrawnMask) {
            drawMask(context, getProgram, display::StencilMode::Decrement);
            currentDrawnMask.reset();
            context.setStencil(display::StencilMode::Off, 0);
        }
    } catch (const std::exception& e) {
        // The error goes no further than the log. The stencil test is switched off, or later
        // unmasked draws would still be limited by it.
        Log::e(e);
        if (currentDrawnMask) {
            currentDrawnMask.reset();
            context.setStencil(display::StencilMode::Off, 0);
        }
    }
}

void RenderBatch::submit(display::RenderBackend& context, const ProgramLookup& getProgram) {
    const std::size_t vertexCount = currentVerticiesCount_ / 6;
    // A buffer of the same length is reused and only its contents are rewritten below.
    if (!haveVertexBuffer_ || vertexBufferLength_ != vertexCount) {
        vertexBuffer_.assign(vertexCount, display::GpuVertex{});
        vertexBufferLength_ = vertexCount;
        haveVertexBuffer_ = true;
        ++vertexBuffersMade_;
    }
    // Without a filter, a batch of opaque quads ignores the corner alphas and uses 1.
    const bool perVertexAlpha = withAlpha_ || filter_;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const float* s = &vertices_[v * 6];
        display::GpuVertex& g = vertexBuffer_[v];
        g.x = s[0];
        g.y = s[1];
        g.u = s[3];
        g.v = s[4];
        // Premultiplied: the sample times the alpha in all four channels.
        const float a = perVertexAlpha ? std::clamp(s[5], 0.f, 1.f) : 1.f;
        // Adding 0.5 rounds to the nearest step: alpha 0.5 gives 127.5 + 0.5 = 128.
        g.r = g.g = g.b = g.a = static_cast<uint8_t>(a * 255 + 0.5f);
    }
    // Unlike the vertices, the indices depend only on the number of quads, so equal length means
    // equal contents and no rewrite is needed.
    if (!haveIndexBuffer_ || indexBufferLength_ != currentIndiciesCount_) {
        indexBuffer_.assign(indicies_.begin(), indicies_.begin() + static_cast<std::ptrdiff_t>(currentIndiciesCount_));
        indexBufferLength_ = currentIndiciesCount_;
        haveIndexBuffer_ = true;
        ++indexBuffersMade_;
    }
    const S3DProgram* program = getProgram ? getProgram(texture_, withAlpha_, filter_) : nullptr;
    // Without a program nothing is drawn, though the buffers above are already filled.
    if (!program) return;
    display::DrawCommand command;
    command.vertices = vertexBuffer_.data();
    command.vertexCount = vertexCount;
    command.indices = indexBuffer_.data();
    command.indexCount = indexBufferLength_;
    command.texture = texture_;
    command.program = program->program;
    command.blendMode = blendModeOf(blending_);
    command.smoothing = true;
    if (filter_) filter_->prepareConstants(command);
    context.draw(command);
}

void RenderBatch::reset() {
    texturesCount_ = 0;
    currentVerticiesCount_ = 0;
    currentIndiciesCount_ = 0;
    withAlpha_ = false;
    texture_ = 0;
    blending_ = "normal";
    mask_.reset();
    filter_.reset();
}

void RenderBatch::resetBuffers() {
    // Clearing the flags makes the next `submit` build both buffers anew from the vertex and index
    // lists, which are kept.
    haveVertexBuffer_ = haveIndexBuffer_ = false;
    vertexBufferLength_ = indexBufferLength_ = 0;
    vertexBuffer_.clear();
    indexBuffer_.clear();
}

}  // namespace game
