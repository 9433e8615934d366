#pragma once

#include <functional>
#include <map>
#include <memory>

#include "core/loading/LoadingOverlayState.h"

namespace game {

// Counts the processes that want the loading overlay: it is shown when the
// first one begins and hidden when the last one ends. Each waiting party passes
// a key of its own (usually itself) and removes exactly that key.
class LoadingOverlayController {
public:
    using StateListener = std::function<void(const LoadingOverlayState*)>;

    explicit LoadingOverlayController(std::shared_ptr<ILoadingOverlayView> view = nullptr);
    ~LoadingOverlayController();
    LoadingOverlayController(const LoadingOverlayController&) = delete;
    LoadingOverlayController& operator=(const LoadingOverlayController&) = delete;

    // A key added twice counts once. The screen beneath shows through only
    // while every running process allows it (`hideEverything` false): between
    // overlapping processes the opaque wish wins.
    void addLoadingProcess(const void* process, bool hideEverything = true);
    void removeLoadingProcess(const void* process);
    bool hasProcess(const void* process) const { return processes_.count(process) != 0; }
    unsigned processCount() const { return count_; }

    const LoadingOverlayState* state() const { return state_; }

    // Listeners are held weakly: an expired owner is skipped and forgotten. A
    // filter limits the calls to changes into that state; registering the same
    // owner again replaces its listener and filter.
    void addStateListener(const std::shared_ptr<void>& owner, StateListener listener,
                          const LoadingOverlayState* filter = nullptr);
    void removeStateListener(const std::shared_ptr<void>& owner);

    const std::shared_ptr<ILoadingOverlayView>& view() const { return view_; }
    void setView(std::shared_ptr<ILoadingOverlayView> view);

private:
    struct Listener {
        std::weak_ptr<void> owner;
        StateListener fn;
        const LoadingOverlayState* filter = nullptr;
    };

    void takeViewState();

    void applyTransparency();

    std::map<const void*, int> processes_;
    std::map<const void*, bool> hidesEverything_;
    unsigned count_ = 0;
    const LoadingOverlayState* state_ = nullptr;
    std::shared_ptr<ILoadingOverlayView> view_;
    int viewListenerId_ = 0;
    std::map<const void*, Listener> listeners_;
};

}  // namespace game
