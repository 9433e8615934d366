#include "game_view/background/SceneryLayout.h"

#include <algorithm>

namespace game {

SceneryLayout::Cover SceneryLayout::cover(double width, double height, bool withParallax) {
    const double m = withParallax ? PARALLAX_RANGE : 0;
    Cover c;
    c.scale = std::max((width + 2 * m) / DESIGN_WIDTH, (height + 2 * m) / DESIGN_HEIGHT);
    c.x = (width - DESIGN_WIDTH * c.scale) / 2;
    c.y = (height - DESIGN_HEIGHT * c.scale) / 2;
    return c;
}

SceneryLayout::Point SceneryLayout::parallaxShift(const Point& base, double px, double py, bool invertY) {
    return {base.x - px * PARALLAX_RANGE, base.y + (invertY ? -py : py) * PARALLAX_RANGE};
}

std::vector<SceneryLayout::Point> SceneryLayout::shakeSteps(const Point& rest, const std::function<double()>& uniform) {
    std::vector<Point> steps;
    for (int i = 0; i < SHAKE_STEPS; ++i) {
        const double ux = uniform(), uy = uniform();
        steps.push_back({rest.x + SHAKE_AMPLITUDE - 2 * SHAKE_AMPLITUDE * ux,
                         rest.y + SHAKE_AMPLITUDE - 2 * SHAKE_AMPLITUDE * uy});
    }
    steps.push_back(rest);
    return steps;
}

}  // namespace game
