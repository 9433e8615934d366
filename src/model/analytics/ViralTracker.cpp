/*
 * Reports a prepared post's outcome once, clearing the stored type before the hub is called.
 */
#include "model/analytics/ViralTracker.h"

#include "model/analytics/IAnalyticsServices.h"

namespace game {

void ViralTracker::report(const char* result) {
    if (!postType_) return;
    const std::string type = std::move(*postType_);
    // Moving out of the optional leaves it engaged; the reset is what silences later results.
    postType_.reset();
    hub_.onPostingResult(type, result);
}

}  // namespace game
