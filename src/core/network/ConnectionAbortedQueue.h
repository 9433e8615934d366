#pragma once

#include <functional>
#include <vector>

#include "core/network/INetworkManager.h"

namespace game {

// What the connection-lost dialog does with the retry callbacks: one dialog
// serves them all. `add` while the dialog is open only queues; confirming, or
// a "change" of the network while open, closes it and runs every queued
// callback once, oldest first; dismissing (allowed only when no request was
// forced) drops them. The dialog view calls `confirm` and `dismiss` and shows
// itself when `add` answers true.
class ConnectionAbortedQueue {
public:
    explicit ConnectionAbortedQueue(INetworkManager* network = nullptr);
    ~ConnectionAbortedQueue();
    ConnectionAbortedQueue(const ConnectionAbortedQueue&) = delete;
    ConnectionAbortedQueue& operator=(const ConnectionAbortedQueue&) = delete;

    // Queues a retry; true when this opened the dialog.
    bool add(std::function<void()> retry, bool force);
    bool isOpen() const noexcept { return open_; }
    // Whether the player may close the dialog without confirming.
    bool closable() const noexcept { return open_ && !forced_; }
    std::size_t size() const noexcept { return queue_.size(); }

    void confirm();
    // False (and nothing happens) when the dialog is forced.
    bool dismiss();

private:
    INetworkManager* network_;
    runtime::ListenerId listener_ = 0;
    std::vector<std::function<void()>> queue_;
    bool open_ = false;
    bool forced_ = false;
};

}  // namespace game
