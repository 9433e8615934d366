#pragma once

#include <functional>
#include <string>

namespace game {

// Opens addresses in a new window of the hosting page (web builds).
class URLUtil {
public:
    static constexpr const char* WINDOW_OPENED = "LayerManagerNotifications_OnWindowOpened";
    // The data of WINDOW_OPENED: called with the new full-screen state once the
    // game may open a window; answers false (it is not kept for later changes).
    using OpenWindowFn = std::function<bool(bool fullScreen)>;

    // Posts WINDOW_OPENED with a callback that opens `url` through the page;
    // the layer manager calls it at once, or after leaving full screen. When
    // the post fails, the page is asked directly.
    static void navToStringURL(const std::string& url);
    static void navToURL(const std::string& url) { navToStringURL(url); }
    // "https://x" and "http://x" become "//x"; anything else is unchanged.
    static std::string convertLinkToCurrentProtocol(const std::string& url);
};

}  // namespace game
