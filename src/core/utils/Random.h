#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Random.h"

namespace game {

// Random numbers for the game, drawn from one installed runtime::IRandomSource so
// that a seed replays a game. Until a source is installed an entropy-seeded one
// is used.
class Random {
public:
    // Installs `source` (the caller keeps it alive while installed); nullptr
    // restores the entropy-seeded default.
    static void setSource(runtime::IRandomSource* source);
    static runtime::IRandomSource& source();

    // Uniform in [0, supremum); for supremum 0, 0 or 1 at random (0 when nextBoolean is true).
    static uint32_t nextInt(uint32_t supremum = 1);
    static bool nextBoolean();
    // supremum × u with u uniform in [0, 1); for supremum 0 or not-a-number, u.
    static double nextDouble(double supremum = 1);

    // A uniformly chosen element; nothing for an empty list.
    template <typename T>
    static std::optional<T> getRandomElement(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[nextInt(uint32_t(list.size()))];
    }

    // Up to `count` distinct elements in random order. A list of at most `count`
    // elements comes back whole, in its own order. A list with fewer distinct
    // values than `count` gives every distinct value once.
    template <typename T>
    static std::vector<T> getRandomElements(const std::vector<T>& list, std::size_t count = 1) {
        if (list.size() <= count) return list;
        std::vector<T> distinct;
        for (const T& item : list)
            if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) distinct.push_back(item);
        // A partial Fisher–Yates draw: each pick is uniform among the values not yet picked.
        const std::size_t picks = std::min(count, distinct.size());
        for (std::size_t i = 0; i < picks; ++i) {
            const std::size_t j = i + nextInt(uint32_t(distinct.size() - i));
            using std::swap;
            swap(distinct[i], distinct[j]);
        }
        distinct.resize(picks);
        return distinct;
    }

    // Picks one element with probability proportional to `weight(element)`;
    // elements of weight 0 or less are never picked; nothing when no weight is
    // positive. With `removeFromList` the picked element leaves the list.
    template <typename T, typename Weight>
    static std::optional<T> measuredRandom(std::vector<T>& list, Weight weight, bool removeFromList = false) {
        double total = 0;
        for (const T& item : list) total += std::max(0.0, double(weight(item)));
        double r = nextDouble() * total;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const double w = std::max(0.0, double(weight(list[i])));
            if (r < w) {
                T picked = list[i];
                if (removeFromList) list.erase(list.begin() + std::ptrdiff_t(i));
                return picked;
            }
            r -= w;
        }
        return std::nullopt;
    }
};

}  // namespace game
