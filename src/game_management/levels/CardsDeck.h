#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Random.h"

namespace game {

struct SuitValue {
    uint32_t suit = 0, value = 0;
    bool operator==(const SuitValue&) const = default;
};

// The shuffled 52-card pack that field and draw deck of one round share.
// Cards are taken from the end; an emptied pack is replaced by a fresh one.
class CardsDeck {
public:
    explicit CardsDeck(runtime::IRandomSource& random);
    SuitValue nextCard();
    std::optional<SuitValue> nextCardWithValue(uint32_t value);
    std::optional<SuitValue> nextCardWithValueIn(const std::vector<uint32_t>& values);
    void moveCardBack(uint32_t suit, uint32_t value);
    size_t size() const { return cards_.size(); }
    const std::vector<SuitValue>& cards() const { return cards_; }
    runtime::IRandomSource& random() { return random_; }

private:
    void refill();
    runtime::IRandomSource& random_;
    std::vector<SuitValue> cards_;
};

}  // namespace game
