// The browser build's opener: window.open with the address in a new window,
// never sharing this page's context with it.
#include <emscripten/emscripten.h>

#include "native/UrlOpener.h"

namespace native {

namespace {
EM_JS(int, velkaroOpenWindow, (const char* url), {
    try {
        var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        // With noopener the browser answers null even when it opened the window.
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

UrlOpener& UrlOpener::platformOpener() {
    static BrowserUrlOpener browser;
    return browser;
}

bool BrowserUrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) return false;
    return velkaroOpenWindow(url.c_str()) != 0;
}

}  // namespace native
