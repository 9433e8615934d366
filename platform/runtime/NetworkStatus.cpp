/*
 * Merges an offline setting and the outcome of HTTP requests into one connection state, and
 * dispatches an event when that merged value flips. Each setter notes the state before its change
 * and passes it to `changed`, which compares it with the state afterwards. Once `probeWith` has
 * run, request outcomes come back through the client's observer, and a timer repeats a request for
 * as long as the latest outcome is a failure.
 */
#include "runtime/NetworkStatus.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "runtime/Http.h"

namespace runtime {
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// In the browser the page's online and offline events say it (NetworkStatusWeb.cpp).
bool browserOnline();
void followBrowser(DesktopNetworkInfo* info);
void unfollowBrowser(DesktopNetworkInfo* info);
#endif

std::unique_ptr<NetworkInfo> NetworkInfo::desktop() { return std::make_unique<DesktopNetworkInfo>(); }

DesktopNetworkInfo::DesktopNetworkInfo() {
    const char* v = std::getenv("VELKARO_OFFLINE");
    offline_ = v && std::strcmp(v, "1") == 0;
#ifdef __EMSCRIPTEN__
    offline_ = !browserOnline();
    followBrowser(this);
#endif
}

bool DesktopNetworkInfo::isWiFi() const {
    if (!isConnected()) return false;
    std::error_code ec;
    // If the directory cannot be opened, the error code leaves an end iterator, so the loop is
    // skipped and the answer is false.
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
    updateProbing();
    changed(was);
}

DesktopNetworkInfo::~DesktopNetworkInfo() {
#ifdef __EMSCRIPTEN__
    unfollowBrowser(this);
#endif
    // The observer and the timer callback both capture `this`, so both must be gone before the
    // object is.
    if (http_) http_->setReachabilityObserver({});
    if (timers_ && probing_) timers_->clear(probeTimer_);
}

void DesktopNetworkInfo::probeWith(HttpClient& http, Timers& timers, std::string probeUrl, int64_t intervalMs) {
    http_ = &http;
    timers_ = &timers;
    probeUrl_ = std::move(probeUrl);
    intervalMs_ = intervalMs;
    http.setReachabilityObserver([this](bool reachable) { reportProbe(reachable); });
    // A failure reported before this call has already cleared `probeOk_`, in which case probing
    // starts here at once.
    updateProbing();
}

void DesktopNetworkInfo::updateProbing() {
    if (!timers_) return;
    const bool want = !probeOk_;
    // Outcomes arrive for repeated failures too: the first starts the interval, the second finds
    // `probing_` already true and leaves that timer running.
    if (want == probing_) return;
    probing_ = want;
    if (!want) {
        timers_->clear(probeTimer_);
        return;
    }
    // The answer (or its failure) reaches reportProbe through the observer.
    probeTimer_ = timers_->setInterval([this] { http_->get(probeUrl_, [](const HttpResponse&) {}); }, intervalMs_);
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
