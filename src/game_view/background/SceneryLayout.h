#pragma once

#include <functional>
#include <vector>

namespace game {

// Where the scenery clip stands: scaled to cover the content area with a
// margin for the parallax on each side, centred, and moved against the
// parallax; the shake's random steps around the resting point.
struct SceneryLayout {
    static constexpr double DESIGN_WIDTH = 870;
    static constexpr double DESIGN_HEIGHT = 670;
    static constexpr double PARALLAX_RANGE = 55;
    static constexpr int SHAKE_STEPS = 10;
    static constexpr double SHAKE_STEP_SECONDS = 0.06;
    static constexpr double SHAKE_AMPLITUDE = 10;

    struct Cover {
        double scale = 1;
        double x = 0;
        double y = 0;
    };
    struct Point {
        double x = 0;
        double y = 0;
    };

    // Content size in design units; the margin is the parallax range when the
    // round has a parallax, else none.
    static Cover cover(double width, double height, bool withParallax);
    // The resting point for a parallax at (px, py), each in [-1, 1].
    static Point parallaxShift(const Point& base, double px, double py, bool invertY = false);
    // The ten random steps within the amplitude of `rest` on each axis, then
    // `rest` itself; `uniform` draws from [0, 1).
    static std::vector<Point> shakeSteps(const Point& rest, const std::function<double()>& uniform);
    static double shakeSeconds() { return (SHAKE_STEPS + 1) * SHAKE_STEP_SECONDS; }
};

}  // namespace game
