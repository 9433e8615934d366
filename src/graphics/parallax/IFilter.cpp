/*
 * Smoothing filters that keep state between calls, so the result depends on earlier inputs.
 */
#include "graphics/parallax/IFilter.h"

#include <cmath>

namespace game {

double LowPassFilter::step(double x) {
    // With alpha 0.5 and output 0, inputs 1 and 1 give 0.5, then 0.75.
    if (!std::isnan(x)) output_ += alpha_ * (x - output_);
    return output_;
}

double Average3Filter::step(double x) {
    if (std::isnan(x)) x = last_;
    const double mean = (beforeLast_ + last_ + x) / 3;
    beforeLast_ = last_;
    last_ = x;
    return mean;
}

double FilterChain::step(double x) {
    for (auto& f : filters_) x = f->step(x);
    return x;
}

}  // namespace game
