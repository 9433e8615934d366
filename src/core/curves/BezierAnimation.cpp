/*
 * Evaluates Bézier curves and moves an object along one with a tween. The tween runs a parameter
 * from 0 to 1 and passes each value to pointAt, whose result goes to the caller's position setter.
 * The control points live in a shared vector that the step function keeps alive.
 */
#include "core/curves/BezierAnimation.h"

#include <cmath>
#include <stdexcept>

namespace game {

BezierPoint BezierAnimation::pointAt(const std::vector<BezierPoint>& path, double t) {
    if (path.empty()) return {};
    std::vector<BezierPoint> points = path;
    // Each round replaces n points with the n - 1 interpolated between neighbours. Working in
    // place is fine because points[i + 1] is read before it is overwritten. For x values 0, 10, 20
    // at t 0.5 the rounds give 5, 15 and then 10.
    for (std::size_t n = points.size(); n > 1; --n)
        for (std::size_t i = 0; i + 1 < n; ++i)
            points[i] = {interpolateNumber(points[i].x, points[i + 1].x, t),
                         interpolateNumber(points[i].y, points[i + 1].y, t)};
    return points.front();
}

double BezierAnimation::countPathLength(const std::vector<BezierPoint>& path) {
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return length;
}

tween::Tween BezierAnimation::tween(tween::TweenManager& manager, std::weak_ptr<void> owner,
                                    std::function<void(const BezierPoint&)> setPosition,
                                    std::vector<BezierPoint> path, double time, std::function<void()> callback) {
    if (path.size() < 2) throw std::invalid_argument("Bezier path must have at least 2 points.");
    auto shared = std::make_shared<std::vector<BezierPoint>>(std::move(path));
    // Keyed by the moved object, so a new flight of it takes over from an old one.
    const auto locked = owner.lock();
    // When the owner is already gone, the address of the shared path serves as the key instead.
    const tween::TargetKey key = locked ? static_cast<tween::TargetKey>(locked.get()) : shared.get();
    tween::Tween motion = manager.to(key, time);
    motion.fromTo(
              "bezier",
              [shared, setPosition = std::move(setPosition)](double t) { setPosition(pointAt(*shared, t)); }, 0.0,
              1.0)
        .ease(tween::Ease::linear())
        .tieTo(std::move(owner));
    if (callback) motion.onComplete(std::move(callback));
    return motion;
}

}  // namespace game
