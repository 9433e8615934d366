// The connection as the browser knows it: navigator.onLine, and the window's
// online and offline events, which set the network information offline or back.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

#include "runtime/NetworkStatus.h"

namespace runtime {

namespace {
std::vector<DesktopNetworkInfo*>& followers() {
    static std::vector<DesktopNetworkInfo*> all;
    return all;
}

EM_JS(int, velkaroOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, velkaroListenOnline, (), {
    if (Module.velkaroOnlineListened) return;
    Module.velkaroOnlineListened = true;
    window.addEventListener('online', function() { Module.ccall('velkaro_connection_changed', null, [ 'number' ], [ 1 ]); });
    window.addEventListener('offline', function() { Module.ccall('velkaro_connection_changed', null, [ 'number' ], [ 0 ]); });
});
}  // namespace

bool browserOnline() { return velkaroOnline() != 0; }

void followBrowser(DesktopNetworkInfo* info) {
    velkaroListenOnline();
    followers().push_back(info);
}

void unfollowBrowser(DesktopNetworkInfo* info) {
    auto& all = followers();
    all.erase(std::remove(all.begin(), all.end(), info), all.end());
}

}  // namespace runtime

extern "C" EMSCRIPTEN_KEEPALIVE void velkaro_connection_changed(int online) {
    // A listener may remove itself (or another) while it is told.
    const auto all = runtime::followers();
    for (auto* info : all) {
        const auto& now = runtime::followers();
        if (std::find(now.begin(), now.end(), info) != now.end()) info->setOffline(online == 0);
    }
}
