/*
 * Prints both sides through the JSON number writer, so whole numbers appear without a decimal
 * point.
 */
#include "core/utils/Size.h"

#include "core/utils/JSONToString.h"

namespace game {

std::string Size::toString() const {
    return "Size " + JSONToString::numberToString(width_) + " x " + JSONToString::numberToString(height_);
}

}  // namespace game
