#pragma once

#include <cstdint>
#include <map>

namespace game {

// The side of a level on which the friends' marks stand, where the route
// leaves no room above it: island → level → side (see MapPlayerMark).
class MapIslandsInfoStorage {
public:
    static const std::map<uint32_t, std::map<uint32_t, int>>& FRIENDS_MARKS_DIRECTIONS();
    // The side for a level; on top for every level not listed.
    static int getFriendMarkDirection(uint32_t island, uint32_t level);
};

}  // namespace game
