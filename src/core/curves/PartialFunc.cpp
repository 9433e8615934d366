/*
 * Evaluates a piecewise-linear function with jumps. The breaks are the source data: each accepted
 * one rebuilds the whole list of lines, which getY then searches from the left.
 */
#include "core/curves/PartialFunc.h"

#include <string>

#include "core/logger/Log.h"
#include "core/utils/JSONToString.h"

namespace game {

PartialFunc::PartialFunc(double xMax, double yMax) : xMax_(xMax), yMax_(yMax) { rebuild(); }

void PartialFunc::addBreak(double x, double y, double w) {
    const double after = breaks_.empty() ? 0 : breaks_.back().x;
    // Written as a negation so that a NaN x, which fails every comparison, is rejected too.
    if (!(x > after) || x > xMax_) {
        Log::w("PartialFunc", "break at x " + JSONToString::numberToString(x) + " ignored: breaks need rising x in (" +
                                  JSONToString::numberToString(after) + ", " + JSONToString::numberToString(xMax_) + "]");
        return;
    }
    breaks_.push_back(Break{x, y, w});
    rebuild();
}

void PartialFunc::addLine(double x0, double y0, double x1, double y1) {
    // A break exactly at xMax leaves a last piece of zero width; slope 0 avoids the division by
    // zero.
    const double slope = x1 == x0 ? 0 : (y1 - y0) / (x1 - x0);
    lines_.push_back(Line{x1, slope, y0 - slope * x0});
}

void PartialFunc::rebuild() {
    lines_.clear();
    double x = 0, y = 0;
    for (const Break& b : breaks_) {
        addLine(x, y, b.x, b.y - b.w / 2);
        x = b.x;
        y = b.y + b.w / 2;
    }
    addLine(x, y, xMax_, yMax_);
}

double PartialFunc::getY(double x) const {
    if (x >= xMax_) return yMax_;
    // Lines are in rising xBreak order, so the first match is the right piece. With maxima 10, 10
    // and a break at x 4, y 5, w 2, getY(4) uses the left line and gives 4.
    for (const Line& line : lines_)
        if (line.xBreak >= x) return line.slope * x + line.offset;
    return yMax_;
}

void PartialFunc::destroy() {
    lines_.clear();
    breaks_.clear();
}

}  // namespace game
