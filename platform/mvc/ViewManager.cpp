/*
 * Keeps the list of containers, compared by address, and calls the matching callback only after
 * the list has changed.
 */
#include "mvc/ViewManager.h"

#include <algorithm>

namespace mvc {

bool ViewManager::contains(const IViewRoot* container) const {
    return std::any_of(containers_.begin(), containers_.end(), [&](const auto& c) { return c.get() == container; });
}

void ViewManager::addContainer(std::shared_ptr<IViewRoot> container) {
    if (!container || contains(container.get())) return;
    containers_.push_back(container);
    if (onAdded) onAdded(container);
}

void ViewManager::removeContainer(const IViewRoot* container) {
    auto it = std::find_if(containers_.begin(), containers_.end(), [&](const auto& c) { return c.get() == container; });
    if (it == containers_.end()) return;
    // This copy keeps the container alive past the erase, so onRemoved still receives a valid
    // pointer.
    auto removed = *it;
    containers_.erase(it);
    if (onRemoved) onRemoved(removed);
}

}  // namespace mvc
