#pragma once

#include <memory>

#include "core/loading/ILoadableComponent.h"

namespace game {

// A loadable unit that keeps its callbacks while it loads. Writing the progress
// reports it; at 1 the unit is loaded and lets go of both callbacks, so later
// writes change nothing.
class BaseLoadingComponent : public ILoadableComponent {
public:
    void startLoading(LoadingProgressCallback progressCallback = {},
                      LoadingErrorCallback errorCallback = {}) override;
    double loadingProgress() const override { return loadingProgress_; }
    // Reports `value` (values above 1, or within 1e-8 of it, become exactly 1);
    // does nothing unless the unit is loading.
    void setLoadingProgress(double value);
    bool fullyLoaded() const override { return loadingProgress_ == 1.0; }
    virtual void destroy();

protected:
    // Adds `increment` when the sum stays at most 1; an increment that would pass 1 is dropped.
    void incrementLoadingProgress(double increment);
    // Loaded without a report.
    void onLoaded();
    // Reports the failure, returns the progress to 0 and lets go of both callbacks.
    void errorOccurred(const OptionalLoadingError& error = std::nullopt);
    bool hasProgressCallback() const { return static_cast<bool>(progressCallback_); }

private:
    LoadingProgressCallback progressCallback_;
    LoadingErrorCallback errorCallback_;
    double loadingProgress_ = 0;
};

// Holds a unit back until the application allows it to start. The wrapped unit
// starts exactly once, at whichever of `startLoading` and `delayedStart` comes
// second; its progress is passed on as the wrapper's own.
class DelayedLoadingComponent : public ILoadableComponent {
public:
    explicit DelayedLoadingComponent(std::shared_ptr<ILoadableComponent> component);

    void startLoading(LoadingProgressCallback progressCallback = {},
                      LoadingErrorCallback errorCallback = {}) override;
    void delayedStart();
    double loadingProgress() const override;
    bool fullyLoaded() const override;
    const std::shared_ptr<ILoadableComponent>& component() const { return component_; }

protected:
    bool couldStart() const { return couldStart_; }

private:
    void tryStart();

    std::shared_ptr<ILoadableComponent> component_;
    bool couldStart_ = false;
    bool askedToStart_ = false;
    bool started_ = false;
    LoadingProgressCallback progressCallback_;
    LoadingErrorCallback errorCallback_;
};

}  // namespace game
