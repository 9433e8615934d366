/*
 * Keeps the records of one level series and works out from them the level the player stands on.
 * init() rebuilds the table from the server's answer and sets the current level to the one after
 * the last starred; updateLevelScore() then moves it on. Records sit under the server's own text
 * keys, so find() turns a LevelId back into text. Friends' positions are a separate list, which
 * initFriendsProgress() replaces whole.
 */
#include "player/PlayerProgress.h"

#include <cmath>

#include "core/notifications/NotificationCenter.h"
#include "core/utils/ServerNumbers.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"

namespace game {

namespace {
// A value that is not a number, numeric text included, counts as 0.
uint32_t numberOf(const runtime::Json& v, const char* field = "progress") {
    return v.is_number() ? uint32_t(serverCount(v, 4294967295u, field).value_or(0)) : 0;
}
// An island or level key; one out of range is refused (0), never wrapped onto another level.
uint32_t keyNumber(const std::string& key) {
    return serverKeyNumber(key, 4294967295u, "progress").value_or(0);
}
}  // namespace

void PlayerProgress::init(const runtime::Json& progress) {
    table_.clear();
    uint32_t lastIsland = 1, lastLevel = 0;
    bool found = false;
    if (progress.is_object()) {
        for (const auto& [islandKey, levels] : progress.items()) {
            if (!levels.is_object()) continue;
            for (const auto& [levelKey, record] : levels.items()) {
                Record r;
                if (record.is_object()) {
                    r.score = numberOf(record.value("score", runtime::Json()), "progress.score");
                    r.stars = LevelStars::createFromMask(numberOf(record.value("stars", runtime::Json()), "progress.stars"));
                }
                table_[islandKey][levelKey] = r;
            }
        }
        // The last passed level: the highest island with a starred level, then its highest starred level.
        for (const auto& [islandKey, levels] : table_) {
            for (const auto& [levelKey, r] : levels) {
                if (r.stars.mask() == 0) continue;
                const uint32_t island = keyNumber(islandKey);
                // A key that names no level (not a number, or out of range) passes nothing.
                if (island == 0 || keyNumber(levelKey) == 0) continue;
                // The keys are sorted as text, "10" before "2", so their numbers have to be
                // compared. With starred levels 1/18, 2/3 and 2/10, island 2 is chosen here and
                // level 10 below.
                if (!found || island > lastIsland) {
                    lastIsland = island;
                    lastLevel = 0;
                    found = true;
                }
            }
        }
        if (found)
            for (const auto& [levelKey, r] : table_[std::to_string(lastIsland)])
                if (r.stars.mask() != 0) lastLevel = std::max(lastLevel, keyNumber(levelKey));
    }
    // With no starred level this is the level after 1/0. An answer that is not an object also ends
    // here, with an empty table, and still counts as inited.
    currentLevel_ = IslandsStorage::nextLevelTo(LevelId(lastIsland, lastLevel, expert_));
    inited_ = true;
}

void PlayerProgress::initFriendsProgress(const runtime::Json& list) {
    std::vector<FriendProgress> friends;
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            FriendProgress f;
            const auto id = entry.value("id", runtime::Json());
            f.id = id.is_string() ? id.get<std::string>() : id.dump();
            const auto last = entry.value("lastLevel", runtime::Json::object());
            uint32_t island = numberOf(last.value("island", runtime::Json())), level = numberOf(last.value("level", runtime::Json()));
            // The position kept is one level further than the one sent: with more than 3 islands,
            // 3/5 becomes 3/6 and 3/18 becomes 4/1. On the last island it stays as sent.
            if (island < Constants::ISLANDS_COUNT()) {
                if (level < 18) ++level;
                else if (level == 18) {
                    level = 1;
                    ++island;
                }
            }
            f.lastLevel = LevelId(island, level);
            friends.push_back(f);
        }
    }
    // Even an empty list is stored, so isFriendsProgressFetched() is true from here on.
    friends_ = friends;
}

// The pointer leads into table_, so it must not be kept across init(), which clears the table.
// Null means the level has no record; the callers turn that into default stars or a score of 0.
const PlayerProgress::Record* PlayerProgress::find(const LevelId& id) const {
    auto island = table_.find(std::to_string(id.island()));
    if (island == table_.end()) return nullptr;
    auto level = island->second.find(std::to_string(id.level()));
    return level == island->second.end() ? nullptr : &level->second;
}

void PlayerProgress::updateLevelScore(const LevelId& levelId, uint32_t score, const LevelStars& stars) {
    Record& r = table_[std::to_string(levelId.island())][std::to_string(levelId.level())];
    r.score = score;
    r.stars.mergeWith(stars);
    // Only the current level moves the player on; a replay of an earlier one changes its record
    // alone. The move comes before the notification, so listeners read the new level.
    if (levelId == currentLevel_) {
        currentLevel_ = IslandsStorage::nextLevelTo(currentLevel_);
        NotificationCenter::post(PlayerNotifications::PROGRESS_UPDATE);
    }
}

LevelStars PlayerProgress::levelStars(const LevelId& levelId) const {
    auto r = find(levelId);
    return r ? r->stars : LevelStars();
}

uint32_t PlayerProgress::levelScore(const LevelId& levelId) const {
    auto r = find(levelId);
    return r ? r->score : 0;
}

std::vector<std::string> PlayerProgress::getFriendIdsAtLevel(uint32_t island, uint32_t level) const {
    std::vector<std::string> ids;
    if (!friends_) return ids;
    // Matches the position after the step made in initFriendsProgress(), not the level the server
    // sent.
    for (const auto& f : *friends_)
        if (f.lastLevel.island() == island && f.lastLevel.level() == level) ids.push_back(f.id);
    return ids;
}

}  // namespace game
