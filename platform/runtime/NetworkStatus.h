#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace runtime {

class HttpClient;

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

    // Learns from every request of `http` whether the network carries it, and
    // while that says offline, asks `probeUrl` every `intervalMs` until an
    // answer comes. `http` and `timers` must outlive this object.
    void probeWith(HttpClient& http, Timers& timers, std::string probeUrl, int64_t intervalMs = 10'000);
    ~DesktopNetworkInfo() override;

private:
    void changed(bool wasConnected);
    void updateProbing();
    bool offline_ = false;
    bool probeOk_ = true;
    HttpClient* http_ = nullptr;
    Timers* timers_ = nullptr;
    std::string probeUrl_;
    int64_t intervalMs_ = 0;
    TimerId probeTimer_ = 0;
    bool probing_ = false;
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
