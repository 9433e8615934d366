#pragma once

#include <functional>

#include "core/loading/LoadingError.h"

namespace game {

class ILoadableComponent;

// (the unit itself, its progress from 0 to 1)
using LoadingProgressCallback = std::function<void(ILoadableComponent* component, double progress)>;
using LoadingErrorCallback = std::function<void(const OptionalLoadingError& error)>;

// One unit of start-up loading: it reports its progress from 0 to 1 and its
// failure through the callbacks given to `startLoading`.
class ILoadableComponent {
public:
    virtual ~ILoadableComponent() = default;
    virtual void startLoading(LoadingProgressCallback progressCallback = {},
                              LoadingErrorCallback errorCallback = {}) = 0;
    virtual double loadingProgress() const = 0;
    virtual bool fullyLoaded() const = 0;
};

// Shows the total start-up progress from 0 to 1.
class ILoadingView {
public:
    virtual ~ILoadingView() = default;
    virtual void setPercent(double percent) = 0;
};

}  // namespace game
