#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/FragmentFilter.h"

namespace display {

// A gaussian blur; `blurX`/`blurY` are the radii in points.
class BlurFilter : public FragmentFilter {
public:
    explicit BlurFilter(float blurX = 4, float blurY = 4) : blurX_(blurX), blurY_(blurY) {}
    float blurX() const { return blurX_; }
    float blurY() const { return blurY_; }
    void setBlur(float x, float y) {
        blurX_ = x;
        blurY_ = y;
    }
    Rectangle padding() const override;

    // Blurs `input` (covering `bounds`) into a target of the same size, which the caller releases.
    static TemporaryTarget blur(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds, float blurX,
                                float blurY);

    void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) override;

private:
    float blurX_, blurY_;
};

// A blurred, coloured silhouette around the object (`strength` thickens it).
class GlowFilter : public FragmentFilter {
public:
    GlowFilter(uint32_t color = 0xFFFF00, float alpha = 1, float blur = 6, float strength = 2)
        : color_(color), alpha_(alpha), blur_(blur), strength_(strength) {}
    Rectangle padding() const override;
    uint32_t color() const { return color_; }
    float strength() const { return strength_; }

    void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) override;

protected:
    // Draws the silhouette at (dx, dy), then the object.
    void drawWithSilhouette(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds, float dx,
                            float dy);
    uint32_t color_;
    float alpha_, blur_, strength_;
};

// A blurred silhouette under the object, `distance` points away at `angle` radians.
class DropShadowFilter : public GlowFilter {
public:
    DropShadowFilter(float distance = 4, float angle = 0.785f, uint32_t color = 0, float alpha = 0.5f, float blur = 4,
                     float strength = 1)
        : GlowFilter(color, alpha, blur, strength), distance_(distance), angle_(angle) {}
    Rectangle padding() const override;

    void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) override;

private:
    float distance_, angle_;
};

// Filters applied one after another.
class FilterChain : public FragmentFilter {
public:
    explicit FilterChain(std::vector<std::shared_ptr<FragmentFilter>> filters = {}) : filters_(std::move(filters)) {}
    void add(std::shared_ptr<FragmentFilter> f) {
        if (f) filters_.push_back(std::move(f));
    }
    const std::vector<std::shared_ptr<FragmentFilter>>& filters() const { return filters_; }
    Rectangle padding() const override;

    void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) override;

private:
    std::vector<std::shared_ptr<FragmentFilter>> filters_;
};

}  // namespace display
