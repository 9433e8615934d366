#pragma once

#include <vector>

#include "runtime/Json.h"

namespace game {

// Shallow helpers for untyped data objects.
class ObjectUtils {
public:
    // A new object with the members of `object` (null for null; other values as they are).
    static runtime::Json copy(const runtime::Json& object);
    // True when both values give the same JSON text.
    static bool compare(const runtime::Json& a, const runtime::Json& b);
    // A new object with the members of the given objects; the first object that
    // has a key wins. Values that are not objects are skipped.
    static runtime::Json merge(const std::vector<runtime::Json>& objects);
};

}  // namespace game
