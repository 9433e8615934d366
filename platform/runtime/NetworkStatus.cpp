#include "runtime/NetworkStatus.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace runtime {
namespace fs = std::filesystem;

std::unique_ptr<NetworkInfo> NetworkInfo::desktop() { return std::make_unique<DesktopNetworkInfo>(); }

DesktopNetworkInfo::DesktopNetworkInfo() {
    const char* v = std::getenv("VELKARO_OFFLINE");
    offline_ = v && std::strcmp(v, "1") == 0;
}

bool DesktopNetworkInfo::isWiFi() const {
    if (!isConnected()) return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        if (!fs::exists(entry.path() / "wireless", ec)) continue;
        std::ifstream state(entry.path() / "operstate");
        std::string s;
        if (state >> s && s == "up") return true;
    }
    return false;
}

void DesktopNetworkInfo::setOffline(bool offline) {
    const bool was = isConnected();
    offline_ = offline;
    changed(was);
}

void DesktopNetworkInfo::reportProbe(bool reachable) {
    const bool was = isConnected();
    probeOk_ = reachable;
    changed(was);
}

void DesktopNetworkInfo::changed(bool wasConnected) {
    if (wasConnected != isConnected()) dispatchEventWith(NETWORK_CHANGE);
}

void FakeNetworkInfo::set(bool connected, bool wifi) {
    connected_ = connected;
    wifi_ = wifi;
    dispatchEventWith(NETWORK_CHANGE);
}

}  // namespace runtime
