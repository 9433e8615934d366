#pragma once

#include <memory>
#include <vector>

namespace game {

// One step of a signal's smoothing: a value in, a value out.
class IFilter {
public:
    virtual ~IFilter() = default;
    virtual double step(double input) = 0;
    virtual void destroy() {}
};

// Moves its output by `alpha` of the way to each input; a NaN leaves it.
class LowPassFilter : public IFilter {
public:
    LowPassFilter(double alpha, double initialValue) : alpha_(alpha), output_(initialValue) {}
    double step(double x) override;

private:
    double alpha_, output_;
};

// The mean of the input and the two before it; a NaN counts as the last input.
class Average3Filter : public IFilter {
public:
    explicit Average3Filter(double initialValue) : last_(initialValue), beforeLast_(initialValue) {}
    double step(double x) override;

private:
    double last_, beforeLast_;
};

// Filters applied one after another in the order they were added.
class FilterChain : public IFilter {
public:
    FilterChain& addFilter(std::unique_ptr<IFilter> filter) {
        filters_.push_back(std::move(filter));
        return *this;
    }
    double step(double x) override;
    void destroy() override { filters_.clear(); }

private:
    std::vector<std::unique_ptr<IFilter>> filters_;
};

}  // namespace game
