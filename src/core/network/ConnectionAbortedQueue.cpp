/*
 * Gathers retry callbacks behind one open/forced state and releases them as a batch, on
 * confirmation or when a network event arrives while open.
 */
#include "core/network/ConnectionAbortedQueue.h"

namespace game {

ConnectionAbortedQueue::ConnectionAbortedQueue(INetworkManager* network) : network_(network) {
    if (network_)
        listener_ = network_->addEventListener(NetworkStatusEvent::CHANGE, [this](runtime::Event&) {
            if (open_) confirm();
        });
}

ConnectionAbortedQueue::~ConnectionAbortedQueue() {
    if (network_) network_->removeEventListener(listener_);
}

bool ConnectionAbortedQueue::add(std::function<void()> retry, bool force) {
    const bool opens = !open_;
    open_ = true;
    // Force is sticky: add(a, true) followed by add(b, false) keeps forced_ true until confirm
    // resets it.
    forced_ = forced_ || force;
    if (retry) queue_.push_back(std::move(retry));
    return opens;
}

void ConnectionAbortedQueue::confirm() {
    // Closed first: a retry that is still offline opens the dialog anew.
    std::vector<std::function<void()>> run;
    // The swap empties queue_, so a retry that calls add fills the next batch, not the vector
    // being iterated.
    run.swap(queue_);
    open_ = forced_ = false;
    for (auto& fn : run) fn();
}

bool ConnectionAbortedQueue::dismiss() {
    if (forced_) return false;
    queue_.clear();
    open_ = false;
    return true;
}

}  // namespace game
