/*
 * Opens addresses by way of a window notification, with a direct page call as the fallback, and
 * strips schemes from links.
 */
#include "core/services/URLUtil.h"

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "runtime/HostingPage.h"

namespace game {
namespace {
void openThroughPage(const std::string& url) {
    runtime::HostingPage::instance().call("window.open", runtime::Json::array({url}));
}
}  // namespace

void URLUtil::navToStringURL(const std::string& url) {
    // Captures a copy of the address, since the callback may run after this function has returned.
    OpenWindowFn open = [url](bool) {
        openThroughPage(url);
        return false;
    };
    try {
        NotificationCenter::post(LayerManagerNotifications::ON_WINDOW_OPENED, open);
    } catch (const std::exception& e) {
        Log::w("URLUtil", std::string("window notification failed: ") + e.what());
        openThroughPage(url);
    }
}

std::string URLUtil::convertLinkToCurrentProtocol(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return url.substr(6);
    if (url.rfind("http://", 0) == 0) return url.substr(5);
    return url;
}

}  // namespace game
