/*
 * Turns device connectivity changes into status events and runs actions only while online. An
 * offline call wraps its action in a callback for the dialog host; that callback re-enters
 * alertNoInternet, so the check repeats on each confirmation.
 */
#include "core/network/NetworkManager.h"

namespace game {

NetworkManager::NetworkManager(runtime::NetworkInfo& info, IConnectionAbortedDialogHost& dialogs)
    : info_(&info), dialogs_(dialogs), lastAvailable_(info.isConnected()) {
    listener_ = info.addEventListener(runtime::NetworkInfo::NETWORK_CHANGE, [this](runtime::Event&) { onNetworkChange(); });
}

NetworkManager::~NetworkManager() {
    *alive_ = false;
    destroy();
}

void NetworkManager::destroy() {
    if (!info_) return;
    info_->removeEventListener(listener_);
    // Null marks the manager as detached: isAvailable then answers false, and alertNoInternet goes
    // to the dialog.
    info_ = nullptr;
}

void NetworkManager::onNetworkChange() {
    const bool available = info_->isConnected();
    if (available == lastAvailable_) return;
    // Stored before dispatching, so a change arriving during a listener is compared with the new
    // state.
    lastAvailable_ = available;
    NetworkStatusEvent event(available, info_->isWiFi());
    dispatchEvent(event);
}

void NetworkManager::alertNoInternet(std::function<void()> func, bool force) {
    if (isAvailable()) {
        if (func) func();
        return;
    }
    // The callback can outlive this manager; it checks this token before touching the captured
    // this.
    std::weak_ptr<bool> alive = alive_;
    dialogs_.showConnectionAbortedDialog(
        [this, alive, func = std::move(func), force] {
            if (auto a = alive.lock(); a && *a) alertNoInternet(func, force);
        },
        force);
}

void DummyNetworkManager::alertNoInternet(std::function<void()> func, bool force) {
    if (fakeAvailable_) {
        if (func) func();
        return;
    }
    dialogs_.showConnectionAbortedDialog([this, func = std::move(func), force] { alertNoInternet(func, force); },
                                         force);
}

}  // namespace game
