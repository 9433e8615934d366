#pragma once

#include <memory>

#include "runtime/EventDispatcher.h"

namespace runtime {

// What the device knows of its connection: whether it has one, whether it is
// over Wi-Fi, and a "networkChange" event whenever that may have changed.
class NetworkInfo : public EventDispatcher {
public:
    static constexpr const char* NETWORK_CHANGE = "networkChange";

    virtual bool isConnected() const = 0;
    virtual bool isWiFi() const = 0;

    // The desktop's: connected unless the setting says offline ($VELKARO_OFFLINE
    // set to 1, or `setOffline`) or the last probe failed.
    static std::unique_ptr<NetworkInfo> desktop();
};

class DesktopNetworkInfo final : public NetworkInfo {
public:
    DesktopNetworkInfo();
    bool isConnected() const override { return !offline_ && probeOk_; }
    // True when a wireless interface is up.
    bool isWiFi() const override;

    void setOffline(bool offline);
    // What the last attempt to reach a server found; a failure counts as
    // offline until a later probe succeeds.
    void reportProbe(bool reachable);

private:
    void changed(bool wasConnected);
    bool offline_ = false;
    bool probeOk_ = true;
};

// A connection set by hand, for tests.
class FakeNetworkInfo final : public NetworkInfo {
public:
    bool isConnected() const override { return connected_; }
    bool isWiFi() const override { return connected_ && wifi_; }
    // Sets the state and dispatches "networkChange", also when nothing changed,
    // as devices do.
    void set(bool connected, bool wifi = true);

private:
    bool connected_ = true;
    bool wifi_ = true;
};

}  // namespace runtime
