#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/levels/LevelId.h"
#include "player/IBuyable.h"
#include "runtime/Json.h"

namespace game {

// A friend's best score on a level, as the top of a level lists it.
struct TopFriendsSlotData {
    std::string socialId;
    uint32_t score = 0;
    bool isUser = false;
};

// What the map and the start dialog know of a level before its file is loaded.
class LevelPreviewData {
public:
    using TopCallback = std::function<void(const std::vector<TopFriendsSlotData>&)>;
    LevelPreviewData(const runtime::Json& level, uint32_t islandId, bool expert, bool coinsGame);

    uint32_t id() const { return id_; }
    LevelId levelId() const { return LevelId(islandId_, id_, expert_); }
    const Price& price() const { return price_; }
    const std::vector<std::string>& availableBoosters() const { return boosters_; }
    bool hardLevel() const { return hard_; }
    // The player's score on the level, as a finished round last recorded it.
    uint32_t userScore() const { return userScore_; }
    void setUserScore(uint32_t score) { userScore_ = score; }

private:
    uint32_t id_ = 0, islandId_ = 0, userScore_ = 0;
    bool expert_ = false;
    Price price_;
    std::vector<std::string> boosters_;
    bool hard_ = false;
};
using LevelPreviewPtr = std::shared_ptr<LevelPreviewData>;

class Island {
public:
    Island(const runtime::Json& island, bool expert, bool coinsGame);
    Island(uint32_t id, bool expert, std::vector<LevelPreviewPtr> levels) : id_(id), expert_(expert), levels_(std::move(levels)) {}
    LevelPreviewPtr getLevelPreview(uint32_t id) const;
    LevelPreviewPtr getLastLevel() const;
    uint32_t getLevelsAmount() const { return uint32_t(levels_.size()); }
    uint32_t id() const { return id_; }
    bool expert() const { return expert_; }
    const std::vector<LevelPreviewPtr>& levelsData() const { return levels_; }
    std::shared_ptr<Island> clone() const { return std::make_shared<Island>(id_, expert_, levels_); }

private:
    uint32_t id_ = 0;
    bool expert_ = false;
    std::vector<LevelPreviewPtr> levels_;
};
using IslandPtr = std::shared_ptr<Island>;

// The static catalogue of the map: the normal islands and the expert packs.
class IslandsStorage {
public:
    static constexpr uint32_t LEVELS_PER_ISLAND = 18;
    static void init(const runtime::Json& islands);
    static void initExperts(const runtime::Json& packs);
    static void reset();
    static bool isExpertLevelsInited();
    static IslandPtr getIsland(uint32_t id, bool expert = false);
    static IslandPtr getLastIsland(bool expert = false);
    static const std::vector<IslandPtr>& ISLANDS();
    static const std::vector<IslandPtr>& EXPERTS();
    static LevelPreviewPtr getLevelPreview(const LevelId& levelId);
    static uint32_t getLevelOrdinal(uint32_t island, uint32_t level, bool expert = false);
    static uint32_t getLevelOrdinalLevelId(const LevelId& id) { return getLevelOrdinal(id.island(), id.level(), id.expert()); }
    static LevelId nextLevelTo(const LevelId& levelId);
    static std::optional<LevelId> lastLevelId(bool expert = false);
};

}  // namespace game
