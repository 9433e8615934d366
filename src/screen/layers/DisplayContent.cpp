/*
 * Builds the node list from ready nodes or from GPU objects wrapped one by one, and refuses an
 * empty list.
 */
#include "screen/layers/DisplayContent.h"

#include <stdexcept>

namespace game {

DisplayContent::DisplayContent(std::vector<DisplayNode> objects) : objects_(std::move(objects)) {
    if (objects_.empty()) throw std::invalid_argument("DisplayContent is empty");
}

DisplayContent::DisplayContent(std::initializer_list<std::shared_ptr<display::DisplayObject>> objects) {
    for (const auto& o : objects) objects_.push_back(starlingNode(o));
    // Counts entries only; a null pointer is wrapped like the others.
    if (objects_.empty()) throw std::invalid_argument("DisplayContent is empty");
}

}  // namespace game
