/*
 * Looks up, by island and then by level, the side on which friends' marks stand; a miss at either
 * step answers TOP, so the table holds just the exceptions.
 */
#include "map/MapIslandsInfoStorage.h"

#include "map/MapPlayerMark.h"

namespace game {

const std::map<uint32_t, std::map<uint32_t, int>>& MapIslandsInfoStorage::FRIENDS_MARKS_DIRECTIONS() {
    constexpr int L = MapPlayerMark::LEFT, R = MapPlayerMark::RIGHT;
    static const std::map<uint32_t, std::map<uint32_t, int>> directions = {
        {6, {{3, L}, {4, L}, {17, L}, {11, R}, {12, R}}},
        {7, {{9, L}, {13, L}, {17, L}}},
        {8, {{4, L}, {5, L}}},
        {9, {{2, L}, {5, L}, {14, L}, {9, R}, {11, R}}},
    };
    return directions;
}

int MapIslandsInfoStorage::getFriendMarkDirection(uint32_t island, uint32_t level) {
    const auto& all = FRIENDS_MARKS_DIRECTIONS();
    const auto onIsland = all.find(island);
    if (onIsland == all.end()) return MapPlayerMark::TOP;
    // Island 6, level 11 gives RIGHT; island 6, level 5 has no entry and gives TOP.
    const auto side = onIsland->second.find(level);
    return side == onIsland->second.end() ? MapPlayerMark::TOP : side->second;
}

}  // namespace game
