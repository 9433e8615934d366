#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// A saved state of the player on the server that a social connect offers to
// bring back: whose it is, its coins and the running number of its current level.
struct ProgressRecoveryPoint {
    static constexpr std::size_t MAX_USER_ID_LENGTH = 256;

    std::string userId;
    uint32_t coins = 0;
    uint32_t progress = 0;

    runtime::Json toObject() const { return {{"userId", userId}, {"coins", coins}, {"progress", progress}}; }

    // Reads the server's record; none, with `error` saying what is wrong,
    // when it is not an object, its user id is not a short text or number,
    // or its counts are not whole numbers in 0..2^32-1.
    static std::optional<ProgressRecoveryPoint> fromBackendData(const runtime::Json& data, std::string& error) {
        if (!data.is_object()) {
            error = "a recovery point is not an object";
            return std::nullopt;
        }
        ProgressRecoveryPoint point;
        const auto userId = data.find("userId");
        if (userId != data.end() && userId->is_string())
            point.userId = userId->get<std::string>();
        else if (userId != data.end() && userId->is_number_integer())
            point.userId = userId->dump();
        else {
            error = "a recovery point's userId is not a text";
            return std::nullopt;
        }
        if (point.userId.size() > MAX_USER_ID_LENGTH) {
            error = "a recovery point's userId is longer than " + std::to_string(MAX_USER_ID_LENGTH);
            return std::nullopt;
        }
        for (auto [key, field] : {std::pair<const char*, uint32_t*>{"coins", &point.coins}, {"progress", &point.progress}}) {
            const auto it = data.find(key);
            const double n = it != data.end() && it->is_number() ? it->get<double>() : -1;
            if (!std::isfinite(n) || n < 0 || n > 4294967295.0 || n != std::floor(n)) {
                error = std::string("a recovery point's ") + key + " is not a whole number in range";
                return std::nullopt;
            }
            *field = uint32_t(n);
        }
        return point;
    }
};

}  // namespace game
