#pragma once

#include <memory>

#include "core/network/IConnectionAbortedDialogHost.h"
#include "core/network/INetworkManager.h"
#include "runtime/NetworkStatus.h"

namespace game {

// The network status over the device's network information. `isAvailable` and
// `isWiFi` ask the device on every call; "change" is dispatched only when the
// availability differs from the last one reported (Wi-Fi to mobile data while
// connected is not announced).
class NetworkManager final : public INetworkManager {
public:
    // Both must outlive the manager (or its `destroy`).
    NetworkManager(runtime::NetworkInfo& info, IConnectionAbortedDialogHost& dialogs);
    ~NetworkManager() override;

    void alertNoInternet(std::function<void()> func = {}, bool force = false) override;
    bool isAvailable() const override { return info_ && info_->isConnected(); }
    bool isWiFi() const override { return info_ && info_->isWiFi(); }
    // Stops listening to the device; idempotent.
    void destroy() override;

private:
    void onNetworkChange();

    runtime::NetworkInfo* info_;
    IConnectionAbortedDialogHost& dialogs_;
    runtime::ListenerId listener_ = 0;
    bool lastAvailable_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The debugging stand-in: always online for `isAvailable`, with a fake flag
// that a console command toggles and that `alertNoInternet` obeys. It never
// dispatches "change".
class DummyNetworkManager final : public INetworkManager {
public:
    explicit DummyNetworkManager(IConnectionAbortedDialogHost& dialogs) : dialogs_(dialogs) {}

    void alertNoInternet(std::function<void()> func = {}, bool force = false) override;
    bool isAvailable() const override { return true; }
    bool isWiFi() const override { return true; }
    void destroy() override {}

    bool fakeIsAvailable() const { return fakeAvailable_; }
    void toggleFakeAvailable() { fakeAvailable_ = !fakeAvailable_; }

private:
    IConnectionAbortedDialogHost& dialogs_;
    bool fakeAvailable_ = true;
};

}  // namespace game
