/*
 * Turns a simulated particle emitter into one textured mesh. Each advance steps the simulation,
 * then rewrites the vertex and index arrays from its live particles, four vertices and six indices
 * per quad. Clearing particles rebuilds at once, so they leave the mesh without waiting for the
 * next advance.
 */
#include "particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "display/QuadIndices.h"
#include "display/Texture.h"

namespace particles {

// The order matters: a destination of ONE gives Add whatever the source, and unmatched pairs fall
// back to Normal.
display::BlendMode blendModeOf(int source, int destination) {
    if (destination == ONE) return display::BlendMode::Add;
    if (source == DST_COLOR && destination == ONE_MINUS_SRC_ALPHA) return display::BlendMode::Multiply;
    if (source == ZERO && destination == SRC_COLOR) return display::BlendMode::Multiply;
    if (source == ONE && destination == ONE_MINUS_SRC_COLOR) return display::BlendMode::Screen;
    return display::BlendMode::Normal;
}

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<display::Texture> texture,
                               std::shared_ptr<runtime::IRandomSource> random)
    : simulation_(std::move(config), std::move(random)) {
    setTexture(texture);
    if (texture) {
        // The floor of 1 keeps the height-to-width ratio from dividing by zero.
        textureWidth_ = std::max(1.0f, texture->width());
        textureHeight_ = std::max(1.0f, texture->height());
    }
    setBlendMode(blendModeOf(simulation_.config().blendSource, simulation_.config().blendDestination));
    setTouchable(false);
    simulation_.onComplete = [this] { dispatchEventWith(COMPLETE); };
}

void ParticleSystem::stop(bool clearParticles) {
    simulation_.stop(clearParticles);
    if (clearParticles) rebuildGeometry();
}

void ParticleSystem::clear() {
    simulation_.clear();
    rebuildGeometry();
}

void ParticleSystem::advanceTime(double seconds) {
    if (isDisposed()) return;
    simulation_.advanceTime(seconds);
    // Checked again because a COMPLETE listener may dispose the system during the step; rebuilding
    // would then refill the emptied arrays.
    if (!isDisposed()) rebuildGeometry();
}

void ParticleSystem::rebuildGeometry() {
    const auto& list = simulation_.particles();
    // At most 16383 quads are drawn, so the highest vertex index is 65531 and fits 16 bits.
    const std::size_t n = std::min<std::size_t>(list.size(), 65532 / 4);
    vertices_.resize(n * 4);
    indices_.resize(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = list[i];
        // A square of the particle's size, keeping the texture's aspect.
        const float half = static_cast<float>(p.size) / 2;
        // Size sets the width: size 32 with a 64x32 texture gives half extents 16 and 8.
        const float hw = half, hh = half * textureHeight_ / textureWidth_;
        const float c = std::cos(static_cast<float>(p.rotation)), s = std::sin(static_cast<float>(p.rotation));
        const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
        // Clamping stops a channel spilling into its neighbour; adding 0.5 rounds, so 0.5 becomes
        // 128.
        const uint32_t rgb = (static_cast<uint32_t>(std::clamp(p.color.r, 0.0, 1.0) * 255 + 0.5) << 16) |
                             (static_cast<uint32_t>(std::clamp(p.color.g, 0.0, 1.0) * 255 + 0.5) << 8) |
                             static_cast<uint32_t>(std::clamp(p.color.b, 0.0, 1.0) * 255 + 0.5);
        const float alpha = static_cast<float>(std::clamp(p.color.a, 0.0, 1.0));
        const float cx[4] = {-hw, hw, -hw, hw}, cy[4] = {-hh, -hh, hh, hh};
        for (int k = 0; k < 4; ++k) {
            display::MeshVertex& v = vertices_[i * 4 + static_cast<std::size_t>(k)];
            v.x = px + cx[k] * c - cy[k] * s;
            v.y = py + cx[k] * s + cy[k] * c;
            // Bit 0 of k picks the right edge and bit 1 the second row, matching cx and cy.
            v.u = static_cast<float>(k & 1);
            v.v = static_cast<float>(k >> 1);
            v.color = rgb;
            v.alpha = alpha;
        }
    }
    display::writeQuadIndices(indices_.data(), 0, n);
}

void ParticleSystem::dispose() {
    if (isDisposed()) return;
    // Dropped first, so nothing below can dispatch COMPLETE during disposal.
    simulation_.onComplete = nullptr;
    simulation_.stop(true);
    vertices_.clear();
    indices_.clear();
    display::Mesh::dispose();
}

}  // namespace particles
