/*
 * Tracks loading through the callbacks themselves: a held progress callback means the unit is
 * loading, and finishing, failing or destroying clears it. The delayed wrapper records a request
 * and a permission in either order. Its tryStart starts the wrapped unit once both are present and
 * relays reports under the wrapper's own pointer.
 */
#include "core/loading/BaseLoadingComponent.h"

#include <utility>

namespace game {

void BaseLoadingComponent::startLoading(LoadingProgressCallback progressCallback,
                                        LoadingErrorCallback errorCallback) {
    progressCallback_ = std::move(progressCallback);
    errorCallback_ = std::move(errorCallback);
    loadingProgress_ = 0;
}

void BaseLoadingComponent::setLoadingProgress(double value) {
    if (!progressCallback_) return;
    // Snapping matters because fullyLoaded compares with exactly 1. Ten increments of 0.1 add up
    // to 0.9999999999999999, which becomes 1 here.
    if (value > 1.0 || 1.0 - value < 1e-8) value = 1.0;
    loadingProgress_ = value;
    // The report may end in code that destroys or restarts this unit: work on a copy.
    LoadingProgressCallback report = progressCallback_;
    // Clear before reporting: if the report calls startLoading again, the new callbacks must not
    // be wiped afterwards.
    if (value == 1.0) {
        progressCallback_ = nullptr;
        errorCallback_ = nullptr;
    }
    report(this, value);
}

void BaseLoadingComponent::incrementLoadingProgress(double increment) {
    if (progressCallback_ && loadingProgress_ + increment <= 1.0)
        setLoadingProgress(loadingProgress_ + increment);
}

void BaseLoadingComponent::onLoaded() {
    loadingProgress_ = 1.0;
    progressCallback_ = nullptr;
    errorCallback_ = nullptr;
}

void BaseLoadingComponent::errorOccurred(const OptionalLoadingError& error) {
    // The handler is moved out and the state reset before the call, so a handler that restarts the
    // unit keeps its new callbacks and progress.
    LoadingErrorCallback report = std::move(errorCallback_);
    errorCallback_ = nullptr;
    progressCallback_ = nullptr;
    loadingProgress_ = 0;
    if (report) report(error);
}

void BaseLoadingComponent::destroy() {
    progressCallback_ = nullptr;
    errorCallback_ = nullptr;
}

DelayedLoadingComponent::DelayedLoadingComponent(std::shared_ptr<ILoadableComponent> component)
    : component_(std::move(component)) {}

void DelayedLoadingComponent::startLoading(LoadingProgressCallback progressCallback,
                                           LoadingErrorCallback errorCallback) {
    progressCallback_ = std::move(progressCallback);
    errorCallback_ = std::move(errorCallback);
    askedToStart_ = true;
    tryStart();
}

void DelayedLoadingComponent::delayedStart() {
    couldStart_ = true;
    tryStart();
}

void DelayedLoadingComponent::tryStart() {
    if (!couldStart_ || !askedToStart_ || started_ || !component_) return;
    // Set before the call, so that a report arriving during startLoading cannot start the wrapped
    // unit a second time.
    started_ = true;
    // The lambdas read the callback members at report time, so a repeated startLoading on the
    // wrapper redirects later reports without restarting the unit.
    component_->startLoading(
        [this](ILoadableComponent*, double progress) {
            if (progressCallback_) progressCallback_(this, progress);
        },
        [this](const OptionalLoadingError& error) {
            if (errorCallback_) errorCallback_(error);
        });
}

double DelayedLoadingComponent::loadingProgress() const {
    // Stays 0 until delayedStart, whatever progress the wrapped unit has by then.
    return couldStart_ && component_ ? component_->loadingProgress() : 0.0;
}

bool DelayedLoadingComponent::fullyLoaded() const {
    return couldStart_ && component_ && component_->fullyLoaded();
}

}  // namespace game
