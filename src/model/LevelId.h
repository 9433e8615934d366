#pragma once

#include <cstdint>

#include "runtime/Json.h"

namespace game {

// Names a level: island, level number within it, and the expert variant.
class LevelId {
public:
    LevelId() = default;
    LevelId(uint32_t island, uint32_t level, bool expert = false) : island_(island), level_(level), expert_(expert) {}
    uint32_t island() const { return island_; }
    uint32_t level() const { return level_; }
    bool expert() const { return expert_; }
    // The protocol form; "expert" only when set.
    runtime::Json toObject() const {
        runtime::Json o{{"island", island_}, {"level", level_}};
        if (expert_) o["expert"] = true;
        return o;
    }
    bool isEqualTo(const LevelId& other) const { return *this == other; }
    bool operator==(const LevelId&) const = default;

private:
    uint32_t island_ = 0, level_ = 0;
    bool expert_ = false;
};

}  // namespace game
