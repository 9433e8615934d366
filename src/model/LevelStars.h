/*
 * Keeps three star flags in one integer, so that merging two results is a bitwise OR that can only
 * add stars, and gives them out as a count or as a JSON array of three booleans.
 */
#pragma once

#include <cstdint>

#include "runtime/Json.h"

namespace game {

// The three stars of a level as a bit mask: 1 first, 2 second, 4 third.
class LevelStars {
public:
    static constexpr uint32_t MAX_AMOUNT = 3;
    LevelStars() = default;
    // The mask is kept as given: bits above the third show in `mask()` and matter to `compare` and
    // `==`, but not to `amount()` or `toObject()`.
    static LevelStars createFromMask(uint32_t mask) {
        LevelStars s;
        s.mask_ = mask;
        return s;
    }
    static uint32_t createMask(bool first, bool second, bool third) { return (first ? 1u : 0u) | (second ? 2u : 0u) | (third ? 4u : 0u); }
    static LevelStars createFromValues(bool first, bool second, bool third) { return createFromMask(createMask(first, second, third)); }

    bool compare(uint32_t mask) const { return mask_ == mask; }
    void mergeWith(const LevelStars& other) { mask_ |= other.mask_; }
    LevelStars clone() const { return *this; }
    bool first() const { return mask_ & 1u; }
    bool second() const { return mask_ & 2u; }
    bool third() const { return mask_ & 4u; }
    uint32_t mask() const { return mask_; }
    uint32_t amount() const { return uint32_t(first()) + second() + third(); }
    runtime::Json toObject() const { return runtime::Json::array({first(), second(), third()}); }
    bool operator==(const LevelStars&) const = default;

private:
    uint32_t mask_ = 0;
};

}  // namespace game
