#pragma once

#include <vector>

namespace game {

// A rising piecewise-linear function from (0, 0) to (xMax, yMax) that jumps at
// each break: at a break's x the value is the lower side of the jump (y − w/2),
// just above it the function continues from y + w/2. From xMax on it is yMax.
class PartialFunc {
public:
    PartialFunc(double xMax, double yMax);

    // Appends a break and rebuilds the pieces. A break whose x is not above the
    // previous break's (or above 0), or lies beyond xMax, is ignored with a warning.
    void addBreak(double x, double y, double w);
    double getY(double x) const;
    void destroy();

    std::size_t breakCount() const noexcept { return breaks_.size(); }

private:
    struct Break {
        double x, y, w;
    };
    struct Line {
        double xBreak, slope, offset;
    };
    void rebuild();
    void addLine(double x0, double y0, double x1, double y1);

    double xMax_, yMax_;
    std::vector<Break> breaks_;
    std::vector<Line> lines_;
};

}  // namespace game
