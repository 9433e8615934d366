/*
 * Draws blur, glow, drop shadow and chains of filters from a picture already rendered to a
 * texture. padding() tells how far an effect spreads past the object, and process() draws the
 * result through the painter. Blur, glow and shadow share BlurFilter::blur, which works in
 * temporary targets; a target is released only after the draw that reads it, and the input stays
 * the caller's.
 */
#include "display/BlurFilter.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {
// Nine taps spaced `step` pixels apart, weighted by a gaussian two taps wide.
void blurWeights(float out[5]) {
    // Only the centre and one side are stored. Taps 1 to 4 count twice in the sum because they are
    // used on both sides, so the nine weights add up to 1 and brightness is kept.
    float sum = 0;
    for (int k = 0; k < 5; ++k) {
        out[k] = std::exp(-k * k / 8.0f);
        sum += k == 0 ? out[k] : 2 * out[k];
    }
    for (int k = 0; k < 5; ++k) out[k] /= sum;
}

// Sigma is half the radius, so 1.5 radii is three sigmas, past which a gaussian is almost nothing.
// Radius 4 pads by 6.
float blurPadding(float radius) { return std::ceil(radius * 1.5f); }
}  // namespace

Rectangle BlurFilter::padding() const {
    const float px = blurPadding(blurX_), py = blurPadding(blurY_);
    return {px, py, px, py};
}

TemporaryTarget BlurFilter::blur(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds, float blurX,
                                 float blurY) {
    const float scale = painter.targetScale();
    float w[5];
    blurWeights(w);
    TemporaryTarget current = input;
    bool owned = false;
    for (int dir = 0; dir < 2; ++dir) {
        // Radii come in points; the target scale turns them into pixels. A zero or negative radius
        // skips that direction.
        const float radius = (dir == 0 ? blurX : blurY) * scale;
        if (radius <= 0) continue;
        const float sigma = radius / 2;
        // Variances of repeated blurs add up, so n passes of sigma/√n equal one of sigma. Radius
        // 24 gives sigma 12, 144/36 = 4 passes of sigma 6 and a step of 3 pixels, the widest
        // spacing the taps ever get.
        const int passes = std::max(1, static_cast<int>(std::ceil(sigma * sigma / 36)));
        const float step = sigma / std::sqrt(static_cast<float>(passes)) / 2;
        for (int p = 0; p < passes; ++p) {
            TemporaryTarget out = painter.acquireTarget(input.pixelWidth, input.pixelHeight);
            // The result so far is returned, which may be the input itself; callers compare
            // textures before releasing it.
            if (!out.framebuffer) return current;
            painter.beginTarget(out, bounds);
            float params[20] = {dir == 0 ? step / input.pixelWidth : 0, dir == 1 ? step / input.pixelHeight : 0,
                                w[0], w[1], w[2], w[3], w[4]};
            painter.drawTexturedRect(current.texture, bounds, Program::Blur, params, BlendMode::Normal, 1);
            painter.endTarget();
            if (owned) painter.releaseTarget(current);
            current = out;
            owned = true;
        }
    }
    // With no blur in either direction the input is copied, so the caller still gets a target of
    // its own.
    if (!owned) {
        TemporaryTarget out = painter.acquireTarget(input.pixelWidth, input.pixelHeight);
        painter.beginTarget(out, bounds);
        painter.drawTexturedRect(input.texture, bounds, Program::Textured, nullptr, BlendMode::Normal, 1);
        painter.endTarget();
        current = out;
    }
    return current;
}

void BlurFilter::process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) {
    TemporaryTarget blurred = blur(painter, input, bounds, blurX_, blurY_);
    painter.drawTexturedRect(blurred.texture, bounds, Program::Textured, nullptr, painter.blendMode(),
                             painter.alpha());
    if (blurred.texture != input.texture) painter.releaseTarget(blurred);
}

Rectangle GlowFilter::padding() const {
    const float p = blurPadding(blur_);
    return {p, p, p, p};
}

void GlowFilter::drawWithSilhouette(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds, float dx,
                                    float dy) {
    // Blur first, then colour the blurred alpha with the strength: a strong glow stays wide.
    TemporaryTarget blurred = BlurFilter::blur(painter, input, bounds, blur_, blur_);
    // The colour is split into 0…1 channels, so 0xFFFF00 becomes 1, 1, 0. Alpha is clamped,
    // strength is not.
    float params[20] = {((color_ >> 16) & 255) / 255.f, ((color_ >> 8) & 255) / 255.f, (color_ & 255) / 255.f,
                        std::clamp(alpha_, 0.0f, 1.0f), strength_};
    const Rectangle shifted(bounds.x + dx, bounds.y + dy, bounds.width, bounds.height);
    painter.drawTexturedRect(blurred.texture, shifted, Program::Tinted, params, painter.blendMode(), painter.alpha());
    // The object is drawn second so that it covers the silhouette.
    painter.drawTexturedRect(input.texture, bounds, Program::Textured, nullptr, painter.blendMode(), painter.alpha());
    if (blurred.texture != input.texture) painter.releaseTarget(blurred);
}

void GlowFilter::process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) {
    drawWithSilhouette(painter, input, bounds, 0, 0);
}

Rectangle DropShadowFilter::padding() const {
    const float p = blurPadding(blur_);
    const float dx = std::cos(angle_) * distance_, dy = std::sin(angle_) * distance_;
    // The offset widens only the side the shadow moves to. With distance 4, angle 0.785 and blur
    // 4, left and top get 6, right and bottom about 8.8.
    return {p + std::max(0.0f, -dx), p + std::max(0.0f, -dy), p + std::max(0.0f, dx), p + std::max(0.0f, dy)};
}

void DropShadowFilter::process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) {
    drawWithSilhouette(painter, input, bounds, std::cos(angle_) * distance_, std::sin(angle_) * distance_);
}

Rectangle FilterChain::padding() const {
    Rectangle sum;
    for (const auto& f : filters_) {
        const Rectangle p = f->padding();
        sum = Rectangle(sum.x + p.x, sum.y + p.y, sum.width + p.width, sum.height + p.height);
    }
    return sum;
}

void FilterChain::process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) {
    if (filters_.empty()) {
        painter.drawTexturedRect(input.texture, bounds, Program::Textured, nullptr, painter.blendMode(),
                                 painter.alpha());
        return;
    }
    TemporaryTarget current = input;
    bool owned = false;
    // Every filter but the last draws into a temporary target that feeds the next one. The
    // previous target is released after each step, so the chain itself holds at most two.
    for (std::size_t i = 0; i + 1 < filters_.size(); ++i) {
        TemporaryTarget out = painter.acquireTarget(input.pixelWidth, input.pixelHeight);
        // Without a target the remaining middle filters are skipped, and the last one still draws
        // what is ready.
        if (!out.framebuffer) break;
        painter.beginTarget(out, bounds);
        filters_[i]->process(painter, current, bounds);
        painter.endTarget();
        if (owned) painter.releaseTarget(current);
        current = out;
        owned = true;
    }
    filters_.back()->process(painter, current, bounds);
    if (owned) painter.releaseTarget(current);
}

}  // namespace display
