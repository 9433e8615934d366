/*
 * Captures a display object's stage matrix and bounds as a plain value and converts them into
 * another container's space on request. The factories fill the matrix and bounds, and those that
 * start from an object or a matrix also derive the rotation through `decompose`. The local getters
 * use the container's transformation at the time of the call, so their results change if the
 * container moves in between.
 */
#include "game_view/field/ViewComponentData.h"

#include <cmath>

#include "core/logger/Log.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A matrix axis collapsed to nothing gives 0/0, which is read as angle 0 instead of spreading NaN.
// A nonzero value over 0 is infinite, and its arctangent is a quarter turn as wanted.
double atanOrZero(double numerator, double denominator) {
    const double q = numerator / denominator;
    return std::isnan(q) ? 0.0 : std::atan(q);
}

// From the object's space to the stage, or to the root of its tree off the stage.
display::Matrix toRoot(const display::DisplayObject& object) { return object.getTransformationMatrix(nullptr); }

// Corners are taken in the given order, so the size is signed: from (10, 0) to (4, 5) the width is
// -6.
display::Rectangle spanned(const display::Point& a, const display::Point& b) {
    return display::Rectangle(a.x, a.y, b.x - a.x, b.y - a.y);
}

}  // namespace

ViewComponentData::Decomposition ViewComponentData::decompose(const display::Matrix& m) {
    const double skewX = atanOrZero(-m.c, m.d);
    const double skewY = atanOrZero(m.b, m.a);
    Decomposition out;
    // Divides by whichever of cosine and sine is not near 0. For a quarter turn at double size, a
    // = 0 and b = 2, so skewY is π/2 and the scale is 2 / sin(π/2) = 2.
    out.scale = (skewY > -kPi / 4 && skewY < kPi / 4) ? m.a / std::cos(skewY) : m.b / std::sin(skewY);
    // Differing skews mean the matrix is sheared or mirrored between its axes, so no single angle
    // describes it and 0 is reported.
    out.rotation = std::fabs(skewX - skewY) < 0.0001 ? skewY : 0.0;
    return out;
}

ViewComponentData ViewComponentData::create(const display::DisplayObject& object) {
    return fromStage(toRoot(object), object.getBounds(nullptr));
}

ViewComponentData ViewComponentData::fromStage(const display::Matrix& matrix, const display::Rectangle& bounds) {
    ViewComponentData data;
    data.matrix_ = matrix;
    data.bounds_ = bounds;
    const Decomposition d = decompose(matrix);
    data.rotation_ = d.rotation;
    data.scale_ = d.scale;
    return data;
}

ViewComponentData ViewComponentData::createWithParallax(const display::DisplayObject& object, int parallaxLayer) {
    ViewComponentData data = create(object);
    data.parallaxLayer_ = parallaxLayer;
    data.useParallax_ = true;
    return data;
}

ViewComponentData ViewComponentData::createFromPoint(const display::Point& point, const display::DisplayObject& container,
                                                     const std::optional<display::Rectangle>& rect) {
    ViewComponentData data;
    const display::Point global = container.localToGlobal(point);
    // A pure translation, so the container's own rotation and scale affect where the point lands
    // but are not carried into the snapshot.
    data.matrix_ = display::Matrix::translation(global.x, global.y);
    if (rect) {
        const display::Point topLeft = container.localToGlobal({rect->x, rect->y});
        const display::Point bottomRight = container.localToGlobal({rect->x + rect->width, rect->y + rect->height});
        data.bounds_ = spanned(topLeft, bottomRight);
    } else {
        data.bounds_ = display::Rectangle(global.x, global.y, 0, 0);
    }
    return data;
}

double ViewComponentData::rotationDeg() const { return rotation_ * 180.0 / kPi; }

double ViewComponentData::scale() const { return decompose(matrix_).scale; }

display::Matrix ViewComponentData::getLocalMatrix(const display::DisplayObject& container) const {
    const display::Matrix m = toRoot(container);
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (det == 0 || !std::isfinite(det)) {
        Log::w("ViewComponentData", "the container's transformation cannot be inverted; the stage matrix is kept");
        return matrix_;
    }
    return matrix_.concat(m.inverted());
}

display::Rectangle ViewComponentData::getLocalBounds(const display::DisplayObject& container) const {
    const display::Point topLeft = container.globalToLocal({bounds_.x, bounds_.y});
    const display::Point bottomRight = container.globalToLocal({bounds_.x + bounds_.width, bounds_.y + bounds_.height});
    return spanned(topLeft, bottomRight);
}

}  // namespace game
