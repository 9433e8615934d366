#pragma once

#include <optional>

#include "display/DisplayObject.h"
#include "display/Matrix.h"
#include "display/Point.h"
#include "display/Rectangle.h"

namespace game {

// Where a display object stood on the screen when it was taken: its
// transformation to the stage, its bounds there, its rotation and scale, and
// for field cards the parallax layer they live in. Views hand snapshots to
// each other so that one can put or fly an object of its own onto the place
// of an object of another, whatever containers either lives in. A snapshot is
// taken once and never follows its object; every reader answers a copy.
//
// An object off the stage is measured against the root of its own tree.
class ViewComponentData {
public:
    static ViewComponentData create(const display::DisplayObject& object);
    static ViewComponentData createWithParallax(const display::DisplayObject& object, int parallaxLayer);
    // A bare position: `point` in `container`'s space, with the optional
    // rectangle (same space) spanned by its two converted corners as bounds.
    static ViewComponentData createFromPoint(const display::Point& point, const display::DisplayObject& container,
                                             const std::optional<display::Rectangle>& rect = std::nullopt);
    // The snapshot of an object taken elsewhere as its stage matrix and stage
    // bounds (a dialog's card slot): the same as `create` of that object then.
    static ViewComponentData fromStage(const display::Matrix& matrix, const display::Rectangle& bounds);

    display::Matrix matrix() const { return matrix_; }
    display::Rectangle bounds() const { return bounds_; }
    // Where the object's own origin stood on the stage.
    display::Point pivot() const { return {matrix_.tx, matrix_.ty}; }
    double rotationRad() const { return rotation_; }
    double rotationDeg() const;
    // Decomposed afresh from the stored matrix.
    double scale() const;
    int parallaxLayer() const { return parallaxLayer_; }
    bool useParallax() const { return useParallax_; }

    // The snapshot's stage matrix in `container`'s space: assigned to an object
    // placed in the container, it puts that object where the snapshot's stood.
    // A container whose own transformation cannot be inverted (scaled to
    // nothing) is logged and the stage matrix is answered unchanged.
    display::Matrix getLocalMatrix(const display::DisplayObject& container) const;
    // The bounds in `container`'s space (the two corners converted).
    display::Rectangle getLocalBounds(const display::DisplayObject& container) const;

    // The decomposition the snapshots use: skews from atan (not atan2), so a
    // turn beyond ±90° reads as the opposite angle with a negative scale.
    struct Decomposition {
        double rotation = 0;
        double scale = 1;
    };
    static Decomposition decompose(const display::Matrix& m);

private:
    ViewComponentData() = default;
    display::Matrix matrix_;
    display::Rectangle bounds_;
    double rotation_ = 0;
    double scale_ = 1;
    int parallaxLayer_ = 0;
    bool useParallax_ = false;
};

}  // namespace game
