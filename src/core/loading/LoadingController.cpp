/*
 * Starts loading units in two phases and folds their progress reports into one weighted percentage
 * for the view. The reports drive the control flow: `start` hands a unit its two callbacks, a 1
 * from a high unit leads `componentProgressUpdateHandler` back into `startNext`, and the last 1 or
 * the first error goes through `finish`, after which reports return early. A unit may report from
 * inside its own `startLoading`, so these methods can nest.
 */
#include "core/loading/LoadingController.h"

#include <algorithm>
#include <utility>

namespace game {

LoadingController::LoadingController(std::shared_ptr<ILoadingView> view)
    : view_(std::move(view)), self_(std::make_shared<LoadingController*>(this)) {
    if (view_) view_->setPercent(0);
}

// Clearing the cell matters besides dropping it: a report still on the stack holds it locked, so a
// nested report would find the weak pointer alive although the controller is gone.
LoadingController::~LoadingController() { *self_ = nullptr; }

void LoadingController::registerLoadableComponent(std::shared_ptr<ILoadableComponent> component, double weight,
                                                  std::function<void()> loadedCallback,
                                                  const std::string& priority) {
    if (finished_ || !component) return;
    Record record;
    record.component = std::move(component);
    record.weight = weight;
    record.callback = std::move(loadedCallback);
    // Any other text than "high" counts as low.
    record.high = priority == PRIORITY_HIGH;
    records_.push_back(std::move(record));
    sum_ += weight;
}

void LoadingController::startLoading() {
    if (finished_) return;
    if (records_.empty()) {
        // Nothing to wait for.
        auto complete = completeCallback_;
        // `finish` clears the stored callback, hence the copy above.
        auto released = finish();
        if (complete) complete();
        return;
    }
    startNext();
}

void LoadingController::start(std::size_t index) {
    // A unit is started once, even when a unit reports 1 twice.
    records_[index].started = true;
    // A unit that reports from within `startLoading` can empty `records_`; this copy keeps it
    // alive until the call returns.
    std::shared_ptr<ILoadableComponent> component = records_[index].component;
    // Units may outlive the controller: their reports then reach nothing.
    std::weak_ptr<LoadingController*> self = self_;
    component->startLoading(
        [self](ILoadableComponent* unit, double value) {
            if (auto owner = self.lock(); owner && *owner) (*owner)->componentProgressUpdateHandler(unit, value);
        },
        [self](const OptionalLoadingError& error) {
            if (auto owner = self.lock(); owner && *owner) (*owner)->errorHandler(error);
        });
}

void LoadingController::startNext() {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].high && records_[i].progress == 0 && !records_[i].started) {
            start(i);
            return;
        }
    }
    // Low phase: everything not yet started starts now, in registration order.
    // A report that finishes the controller ends the walk.
    for (std::size_t i = 0; !finished_ && i < records_.size(); ++i)
        if (records_[i].progress == 0 && !records_[i].started) start(i);
}

void LoadingController::componentProgressUpdateHandler(ILoadableComponent* component, double value) {
    if (finished_) return;
    auto it = std::find_if(records_.begin(), records_.end(),
                           [component](const Record& r) { return r.component.get() == component; });
    if (it == records_.end()) return;
    // Keep the unit alive while its report is handled, whatever the callbacks do.
    std::shared_ptr<ILoadableComponent> keep = it->component;
    it->progress = value;
    double weighted = 0;
    for (const Record& r : records_) weighted += r.progress * r.weight;
    // With weights 1 and 3 and progress 1 and 0.5 this is 2.5 / 4 = 0.625. Weights that sum to 0
    // give 1 instead of a division by zero.
    progress_ = sum_ > 0 ? std::min(1.0, weighted / sum_) : 1.0;
    if (view_) view_->setPercent(progress_);
    if (value != 1.0) return;

    // Copied now because the callbacks below may destroy the controller; from there on only locals
    // are used.
    std::function<void()> ownCallback = it->callback;
    const bool high = it->high;
    // Exact comparison: a unit at 0.999 still counts as loading.
    const bool all = std::all_of(records_.begin(), records_.end(), [](const Record& r) { return r.progress == 1.0; });
    std::vector<Record> released;
    if (all) {
        // The application may drop the controller in its complete callback.
        auto complete = completeCallback_;
        released = finish();
        if (complete) complete();
    } else if (high) {
        startNext();
    }
    if (ownCallback) ownCallback();
}

void LoadingController::errorHandler(const OptionalLoadingError& error) {
    if (finished_) return;
    auto callback = errorCallback_;
    auto released = finish();  // the failing unit stays alive until its report returns
    if (callback) callback(error);
}

// The records are handed out instead of destroyed here, since this usually runs inside a call made
// by one of the units. `progress_` keeps its last value.
std::vector<LoadingController::Record> LoadingController::finish() {
    finished_ = true;
    std::vector<Record> dropped;
    dropped.swap(records_);
    view_ = nullptr;
    completeCallback_ = nullptr;
    errorCallback_ = nullptr;
    return dropped;
}

std::optional<std::vector<std::shared_ptr<ILoadableComponent>>> LoadingController::notLoadedComponents() const {
    // No list at all means finished; an empty list means that no registered unit is below 1.
    if (finished_) return std::nullopt;
    std::vector<std::shared_ptr<ILoadableComponent>> list;
    for (const Record& r : records_)
        if (r.progress < 1.0) list.push_back(r.component);
    return list;
}

}  // namespace game
