#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/ILoadableComponent.h"

namespace game {

// Runs the units of start-up loading and shows their weighted mean progress.
//
// "high" units run one at a time in registration order; when none is left every
// remaining unit starts at once. The next "high" unit is started before the
// finished one's own callback runs, and the complete callback runs before the
// callback of the unit that finished last. The first error ends the controller;
// later reports of any unit are ignored.
class LoadingController {
public:
    static constexpr const char* PRIORITY_LOW = "low";
    static constexpr const char* PRIORITY_HIGH = "high";

    explicit LoadingController(std::shared_ptr<ILoadingView> view = nullptr);
    ~LoadingController();
    LoadingController(const LoadingController&) = delete;
    LoadingController& operator=(const LoadingController&) = delete;

    // All registrations come before `startLoading`.
    void registerLoadableComponent(std::shared_ptr<ILoadableComponent> component, double weight,
                                   std::function<void()> loadedCallback = {},
                                   const std::string& priority = PRIORITY_LOW);
    void startLoading();

    void setLoadingCompleteCallback(std::function<void()> callback) { completeCallback_ = std::move(callback); }
    void setLoadingErrorCallback(LoadingErrorCallback callback) { errorCallback_ = std::move(callback); }

    // The progress callback given to every unit.
    void componentProgressUpdateHandler(ILoadableComponent* component, double progress);

    double progress() const { return progress_; }
    // The units whose recorded progress is below 1, in registration order; none once finished.
    std::optional<std::vector<std::shared_ptr<ILoadableComponent>>> notLoadedComponents() const;
    bool finished() const { return finished_; }

private:
    struct Record {
        std::shared_ptr<ILoadableComponent> component;
        double progress = 0;
        double weight = 0;
        std::function<void()> callback;
        bool high = false;
        bool started = false;
    };

    void startNext();
    void start(std::size_t index);
    void errorHandler(const OptionalLoadingError& error);
    // Ends the controller; answers the released records so callers keep them
    // alive until they return from the unit that reported.
    std::vector<Record> finish();

    std::vector<Record> records_;
    double sum_ = 0;
    double progress_ = 0;
    bool finished_ = false;
    std::shared_ptr<ILoadingView> view_;
    std::function<void()> completeCallback_;
    LoadingErrorCallback errorCallback_;
    std::shared_ptr<LoadingController*> self_;
};

}  // namespace game
