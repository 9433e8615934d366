#pragma once

#include <vector>

#include "backend/mobile/save/BackendProperty.h"
#include "model/LevelId.h"

namespace game {

// The player's level results (best score and star mask per island and level)
// and the results won offline since they were last sent to the server. The
// expert flag is not part of a level's key: the expert results are a second
// record of their own, under other save keys.
class ServerEmulatorProgressData {
public:
    static constexpr const char* KEY = "progress";
    static constexpr const char* CHANGES_KEY = "progress_changes";
    static constexpr const char* EXPERT_KEY = "expert_progress";
    static constexpr const char* EXPERT_CHANGES_KEY = "expert_progress_changes";
    explicit ServerEmulatorProgressData(ISaveManager& save, const char* key = KEY, const char* changesKey = CHANGES_KEY);
    // The number of levels with at least one star.
    uint32_t passedLevelsCount() const;

    // Merges every level record of a server progress object into the stored one.
    void parse(const runtime::Json& data);
    // A fresh copy holding only `score` and `stars` of each level.
    runtime::Json toObject() const;
    // The changes since the last call; they are emptied.
    runtime::Json getChanges();
    void completeLevel(const LevelId& levelId, uint32_t score, const std::vector<bool>& stars);
    void fillLevels(const std::vector<LevelId>& levels, uint32_t score, const std::vector<bool>& stars);
    void clear();

    // Merges one result into a progress object: the higher score, the stars ORed.
    static void merge(runtime::Json& progress, uint32_t island, uint32_t level, uint32_t score, uint32_t stars);

private:
    BackendProperty progress_, changes_;
};

}  // namespace game
