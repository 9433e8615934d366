/*
 * Copies, compares and merges JSON objects one level at a time, giving results that are
 * independent of their inputs.
 */
#include "core/utils/ObjectUtils.h"

namespace game {

runtime::Json ObjectUtils::copy(const runtime::Json& object) {
    if (!object.is_object()) return object;
    runtime::Json result = runtime::Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) result[it.key()] = it.value();
    return result;
}

bool ObjectUtils::compare(const runtime::Json& a, const runtime::Json& b) {
    constexpr auto replace = runtime::Json::error_handler_t::replace;
    // Comparing text makes the number's kind count: integer 1 and floating-point 1.0 differ. The
    // replace handler keeps broken UTF-8 from throwing.
    return a.dump(-1, ' ', false, replace) == b.dump(-1, ' ', false, replace);
}

runtime::Json ObjectUtils::merge(const std::vector<runtime::Json>& objects) {
    runtime::Json result = runtime::Json::object();
    for (const runtime::Json& object : objects) {
        if (!object.is_object()) continue;
        // A key counts as taken even when its first value is null, so later objects cannot fill it
        // in.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!result.contains(it.key())) result[it.key()] = it.value();
    }
    return result;
}

}  // namespace game
