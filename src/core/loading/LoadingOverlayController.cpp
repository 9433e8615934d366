/*
 * Turns a set of process keys into show, hide and transparency calls on a view, and passes the
 * view's state on to listeners. The two directions are separate: adding and removing keys only
 * commands the view, while `state_` changes only in `takeViewState`, which runs on the view's own
 * notifications and once at the end of `setView`.
 */
#include "core/loading/LoadingOverlayController.h"

#include <vector>

namespace game {

// The one place that can build states, as a friend of the class with the private constructor.
struct LoadingOverlayStateValues {
    static inline const LoadingOverlayState hidden{"HIDDEN"};
    static inline const LoadingOverlayState showing{"SHOWING"};
    static inline const LoadingOverlayState shown{"SHOWN"};
    static inline const LoadingOverlayState hiding{"HIDING"};
};

const LoadingOverlayState* const LoadingOverlayState::HIDDEN = &LoadingOverlayStateValues::hidden;
const LoadingOverlayState* const LoadingOverlayState::SHOWING = &LoadingOverlayStateValues::showing;
const LoadingOverlayState* const LoadingOverlayState::SHOWN = &LoadingOverlayStateValues::shown;
const LoadingOverlayState* const LoadingOverlayState::HIDING = &LoadingOverlayStateValues::hiding;

LoadingOverlayController::LoadingOverlayController(std::shared_ptr<ILoadingOverlayView> view) {
    setView(std::move(view));
}

LoadingOverlayController::~LoadingOverlayController() {
    // The view is shared and may outlive this object, while its listener captures a bare `this`.
    if (view_) view_->removeStatusListener(viewListenerId_);
}

void LoadingOverlayController::addLoadingProcess(const void* process, bool hideEverything) {
    // A repeated key is ignored together with its `hideEverything`, so the first wish stands.
    if (processes_.count(process)) return;
    processes_[process] = 1;
    hidesEverything_[process] = hideEverything;
    ++count_;
    if (!view_) return;
    applyTransparency();
    if (count_ == 1) view_->show();
}

void LoadingOverlayController::applyTransparency() {
    // With no process left the look stays as it was, so it does not change while the overlay
    // hides.
    if (!view_ || count_ == 0) return;
    bool opaque = false;
    // Wishes of false and true give an opaque overlay; once the second process ends it turns
    // transparent again.
    for (const auto& [key, hides] : hidesEverything_) opaque = opaque || hides;
    if (view_->transparent() != !opaque) view_->setTransparent(!opaque);
}

void LoadingOverlayController::removeLoadingProcess(const void* process) {
    auto it = processes_.find(process);
    if (it == processes_.end()) return;
    if (--it->second <= 0) {
        // This erase reads the key through `it`, so it must come before `it` is erased.
        hidesEverything_.erase(it->first);
        processes_.erase(it);
        --count_;
        if (count_ == 0 && view_)
            view_->hide();
        else
            applyTransparency();
    }
}

void LoadingOverlayController::addStateListener(const std::shared_ptr<void>& owner, StateListener listener,
                                                const LoadingOverlayState* filter) {
    if (!owner) return;
    // Keyed by the owner's address, so listeners are called in address order, not in order of
    // registration.
    listeners_[owner.get()] = Listener{owner, std::move(listener), filter};
}

void LoadingOverlayController::removeStateListener(const std::shared_ptr<void>& owner) {
    if (owner) listeners_.erase(owner.get());
}

void LoadingOverlayController::setView(std::shared_ptr<ILoadingOverlayView> view) {
    if (view == view_) return;
    if (view_) view_->removeStatusListener(viewListenerId_);
    view_ = std::move(view);
    viewListenerId_ = 0;
    if (!view_) return;
    viewListenerId_ = view_->addStatusListener([this] { takeViewState(); });
    // `state_` still holds what the previous view reported, so a new view takes over its
    // visibility; a null state, before the first view, leads to hiding.
    if (state_ == LoadingOverlayState::SHOWING || state_ == LoadingOverlayState::SHOWN)
        view_->show();
    else
        view_->hide();
    takeViewState();
}

void LoadingOverlayController::takeViewState() {
    if (!view_) return;
    state_ = view_->state();
    // Calls go to copies because a listener may change `listeners_`. The owner is tested again
    // below, since an earlier call may have released it.
    std::vector<Listener> calls;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->second.owner.expired()) {
            it = listeners_.erase(it);
            continue;
        }
        if (!it->second.filter || it->second.filter == state_) calls.push_back(it->second);
        ++it;
    }
    for (const Listener& l : calls)
        if (!l.owner.expired() && l.fn) l.fn(state_);
}

}  // namespace game
