/*
 * Builds a copy of a payload for the log by walking objects and arrays recursively, swapping the
 * values of secret keys for a marker and leaving the input unchanged.
 */
#include "backend/connection/BackendLogRedaction.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

namespace {
bool secretKey(std::string key) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key == "receipt" || key == "email" || key == "session_key" || key.find("password") != std::string::npos ||
           key.find("token") != std::string::npos;
}

runtime::Json redact(const runtime::Json& data, int depth) {
    // The root is depth 0 and objects and arrays both add a level, so the recursion ends at depth
    // 65 whatever the input.
    if (depth > 64) return "<too deep>";
    if (data.is_object()) {
        runtime::Json out = runtime::Json::object();
        for (auto it = data.begin(); it != data.end(); ++it)
            out[it.key()] = secretKey(it.key()) ? runtime::Json("<redacted>") : redact(it.value(), depth + 1);
        return out;
    }
    if (data.is_array()) {
        runtime::Json out = runtime::Json::array();
        for (const auto& item : data) out.push_back(redact(item, depth + 1));
        return out;
    }
    return data;
}
}  // namespace

runtime::Json redactForLog(const runtime::Json& data) { return redact(data, 0); }

}  // namespace game
