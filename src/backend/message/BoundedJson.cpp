/*
 * Parses JSON text under a nesting limit.
 */
#include "backend/message/BoundedJson.h"

namespace game {

std::optional<runtime::Json> parseBoundedJson(std::string_view text, int maxDepth) {
    runtime::JsonLimits limits;
    // A negative depth would turn huge as size_t, so anything below 1 counts as 1.
    limits.maxDepth = maxDepth > 0 ? std::size_t(maxDepth) : 1;
    return runtime::parseJson(text, nullptr, limits);
}

}  // namespace game
