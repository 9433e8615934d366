#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tween/Tween.h"
#include "tween/TweenManager.h"

namespace game {

struct BezierPoint {
    double x = 0;
    double y = 0;
};

// Moves an object along a Bézier curve given by its control points, in a set
// time at constant speed of the curve parameter (linear easing).
class BezierAnimation {
public:
    // Starts the motion on `manager`: each step sets the position through
    // `setPosition`; `callback` follows the end. The motion stops, without the
    // callback, once `owner` is gone or the returned tween is killed. Throws
    // std::invalid_argument "Bezier path must have at least 2 points." for a
    // shorter path.
    static tween::Tween tween(tween::TweenManager& manager, std::weak_ptr<void> owner,
                              std::function<void(const BezierPoint&)> setPosition, std::vector<BezierPoint> path,
                              double time, std::function<void()> callback = {});

    // The same for a shared object with `x` and `y` fields or `setX`/`setY` setters.
    template <typename Target>
    static tween::Tween tween(tween::TweenManager& manager, const std::shared_ptr<Target>& target,
                              std::vector<BezierPoint> path, double time, std::function<void()> callback = {}) {
        Target* raw = target.get();
        return tween(
            manager, target,
            [raw](const BezierPoint& p) {
                if constexpr (requires(Target& t) { t.setX(1.0); t.setY(1.0); }) {
                    raw->setX(p.x);
                    raw->setY(p.y);
                } else {
                    raw->x = p.x;
                    raw->y = p.y;
                }
            },
            std::move(path), time, std::move(callback));
    }

    // The curve point at t by de Casteljau's construction (the first point at 0, the last at 1).
    static BezierPoint pointAt(const std::vector<BezierPoint>& path, double t);
    // The length of the polyline through the points; 0 for fewer than two.
    static double countPathLength(const std::vector<BezierPoint>& path);
    static double interpolateNumber(double from, double to, double fraction) { return from + (to - from) * fraction; }
};

}  // namespace game
