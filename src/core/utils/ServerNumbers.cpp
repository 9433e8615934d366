/*
 * Reads counts and key numbers from server data without letting a bad value through. `serverCount`
 * handles the unsigned, signed, floating-point and text forms in turn and clamps what is out of
 * range, while `serverKeyNumber` refuses instead of clamping. Both log the field and the offending
 * value.
 */
#include "core/utils/ServerNumbers.h"

#include <cmath>
#include <cstdlib>

#include "core/logger/Log.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "ServerNumbers";

std::string shown(const runtime::Json& value) {
    // Cut to 40 bytes so that a large object in the wrong place cannot flood the log.
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}
}  // namespace

std::optional<uint64_t> serverCount(const runtime::Json& value, uint64_t max, const std::string& field) {
    if (value.is_null()) return std::nullopt;
    // Must come before the signed test: the library's `is_number_integer` is true for unsigned
    // numbers too, and reading those above 2^63 - 1 as int64_t would make them negative.
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n <= max) return n;
        Log::w(LOG_TITLE, field + ": " + shown(value) + " is more than " + std::to_string(max) + ", taken as " +
                              std::to_string(max));
        return max;
    }
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= 0 && uint64_t(n) <= max) return uint64_t(n);
        const uint64_t mended = n < 0 ? 0 : max;
        Log::w(LOG_TITLE, field + ": " + shown(value) + " is out of range 0.." + std::to_string(max) + ", taken as " +
                              std::to_string(mended));
        return mended;
    }
    double d = 0;
    if (value.is_number_float()) {
        d = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // `strtod` must consume the whole text: "1e3" gives 1000, but "12abc" stops early and
        // becomes not-a-number. Empty or over-long texts are never parsed.
        d = text.empty() || text.size() > 64 ? NAN : std::strtod(text.c_str(), &end);
        if (!text.empty() && text.size() <= 64 && end != text.c_str() + text.size()) d = NAN;
    } else {
        d = NAN;
    }
    if (!std::isfinite(d)) {
        Log::w(LOG_TITLE, field + ": " + shown(value) + " is no number, ignored");
        return std::nullopt;
    }
    // Cutting the fraction before the range test lets -0.5 count as 0 and, with max 100, 100.7 as
    // 100, both without a warning.
    d = std::trunc(d);
    if (d >= 0 && d <= double(max)) {
        // Beyond 2^53 a double may round above `max`; the comparison above already kept it inside.
        const uint64_t n = d >= 18446744073709549568.0 ? max : uint64_t(d);
        // double(max) may round up: for max = 2^53 + 3 it is 2^53 + 4, so that value passes the
        // range test and is brought back here.
        return n > max ? max : n;
    }
    const uint64_t mended = d < 0 ? 0 : max;
    Log::w(LOG_TITLE, field + ": " + shown(value) + " is out of range 0.." + std::to_string(max) + ", taken as " +
                          std::to_string(mended));
    return mended;
}

std::optional<uint32_t> serverKeyNumber(const std::string& key, uint32_t max, const std::string& field) {
    // Ten digits suffice for any uint32_t, and the limit keeps n below 10^10, so the sum cannot
    // overflow. Leading zeros are accepted: "007" gives 7, while "0" is refused.
    bool digits = !key.empty() && key.size() <= 10;
    uint64_t n = 0;
    for (char c : key) {
        if (!digits) break;
        if (c < '0' || c > '9') digits = false;
        else n = n * 10 + uint64_t(c - '0');
    }
    if (digits && n >= 1 && n <= max) return uint32_t(n);
    Log::w(LOG_TITLE, field + ": key \"" + key.substr(0, 40) + "\" is no number in 1.." + std::to_string(max) +
                          ", ignored");
    return std::nullopt;
}

}  // namespace game
