/*
 * Passes web addresses to the native opener after checking their scheme.
 */
#include "core/services/VAirUtils.h"

#include "core/logger/Log.h"
#include "native/UrlOpener.h"

namespace game {

VAirUtils& VAirUtils::getInstance() {
    static VAirUtils utils;
    return utils;
}

bool VAirUtils::openURLRestricted(const std::string& url) {
    // Checked before the opener is reached; the log message leaves out the refused address.
    if (!native::UrlOpener::isOpenable(url)) {
        Log::w("VAirUtils", "not an http or https address; not opened");
        return false;
    }
    return native::UrlOpener::instance().open(url);
}

}  // namespace game
