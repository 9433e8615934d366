#pragma once

#include "core/notifications/AppNotifications.h"
#include <functional>
#include <string>

namespace game {

// Opens addresses in a new window of the hosting page (web builds).
class URLUtil {
public:
    // Posts "LayerManagerNotifications_OnWindowOpened" with a callback that
    // opens `url` through the page; the layer manager calls it with the new
    // full-screen state at once, or after leaving full screen, and it answers
    // false (it is not kept for later changes). When the post fails, the page
    // is asked directly.
    static void navToStringURL(const std::string& url);
    static void navToURL(const std::string& url) { navToStringURL(url); }
    // "https://x" and "http://x" become "//x"; anything else is unchanged.
    static std::string convertLinkToCurrentProtocol(const std::string& url);
};

}  // namespace game
