#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Json.h"

// Reading numbers, texts and flags out of untrusted JSON without throwing.
namespace game::json {

// A whole number in 0..2^32-1 (a number or a text of digits), else none.
inline std::optional<uint32_t> unsignedOf(const runtime::Json& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<uint64_t>();
        return n <= 0xFFFFFFFFull ? std::optional<uint32_t>(uint32_t(n)) : std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        return n >= 0 && n <= 0xFFFFFFFFll ? std::optional<uint32_t>(uint32_t(n)) : std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > 4294967295.0) return std::nullopt;
        return uint32_t(d);
    }
    return std::nullopt;
}
inline uint32_t unsignedOr(const runtime::Json& v, uint32_t fallback) { return unsignedOf(v).value_or(fallback); }

// A whole number within the signed 32-bit range, else none.
inline std::optional<int32_t> signedOf(const runtime::Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return int32_t(d);
}
inline int32_t signedOr(const runtime::Json& v, int32_t fallback) { return signedOf(v).value_or(fallback); }

inline std::optional<uint32_t> unsignedKey(std::string_view key) {
    if (key.empty() || key.size() > 10) return std::nullopt;
    uint64_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    return n <= 0xFFFFFFFFull ? std::optional<uint32_t>(uint32_t(n)) : std::nullopt;
}

inline bool isTrue(const runtime::Json& v) {
    return v.is_boolean() ? v.get<bool>() : (v.is_number() ? v.get<double>() != 0 : false);
}

inline runtime::Json member(const runtime::Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? runtime::Json() : *it;
}

inline std::string textOr(const runtime::Json& v, std::string fallback = {}) {
    return v.is_string() ? v.get<std::string>() : std::move(fallback);
}

}  // namespace game::json
