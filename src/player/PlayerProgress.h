/*
 * Offers the progress read by init() and kept up by updateLevelScore(), with friends' positions
 * loaded on their own. On a fresh object currentLevel() answers 1/1 and lookups find no record, so
 * isInited() tells real progress from these defaults.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/LevelId.h"
#include "model/LevelStars.h"
#include "runtime/Json.h"

namespace game {

// For one level series (normal islands or expert packs): the best record of each
// level, the level the player stands on, and the friends' positions.
class PlayerProgress {
public:
    struct Record {
        uint32_t score = 0;
        LevelStars stars;
    };
    struct FriendProgress {
        std::string id;
        LevelId lastLevel;
    };

    explicit PlayerProgress(bool expert = false) : expert_(expert) {}

    void init(const runtime::Json& progress);
    void initFriendsProgress(const runtime::Json& list);
    void updateLevelScore(const LevelId& levelId, uint32_t score, const LevelStars& stars);
    LevelStars levelStars(const LevelId& levelId) const;
    uint32_t levelScore(const LevelId& levelId) const;
    std::vector<std::string> getFriendIdsAtLevel(uint32_t island, uint32_t level) const;

    bool isFriendsProgressFetched() const { return friends_.has_value(); }
    const LevelId& currentLevel() const { return currentLevel_; }
    bool isInited() const { return inited_; }
    bool expert() const { return expert_; }

private:
    const Record* find(const LevelId& id) const;
    bool expert_;
    bool inited_ = false;
    // Island key, then level key, as text. Keys that are not numbers are kept too, but they never
    // decide the current level.
    std::map<std::string, std::map<std::string, Record>> table_;
    LevelId currentLevel_{1, 1};
    // Has no value until the first initFriendsProgress(); an empty list inside still counts as
    // fetched.
    std::optional<std::vector<FriendProgress>> friends_;
};

}  // namespace game
