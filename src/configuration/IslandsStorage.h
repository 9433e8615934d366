#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/notifications/NotificationObserver.h"
#include "model/LevelId.h"
#include "model/IBuyable.h"
#include "runtime/Json.h"

namespace game {

// A friend's best score on a level, as the top of a level lists it.
struct TopFriendsSlotData {
    std::string socialId;
    uint32_t score = 0;
    bool isUser = false;
};

// Where the friends' tops of levels come from: the player's friends progress and
// the backend's friends proxy (which drops a request made while one is pending).
class ILevelTopSource {
public:
    virtual ~ILevelTopSource() = default;
    virtual bool isFriendsProgressFetched() const = 0;
    virtual std::string playerSocialId() const = 0;
    // Answers the list of {socialId, score}, or nothing.
    virtual void requestLevelTop(const LevelId& levelId, std::function<void(const runtime::Json&)> callback) = 0;
};

// What the map and the start dialog know of a level before its file is loaded,
// and the friends' best scores on it.
class LevelPreviewData : public NotificationObserver {
public:
    using TopCallback = std::function<void(const std::vector<TopFriendsSlotData>&)>;
    using CallbackId = uint64_t;
    LevelPreviewData(const runtime::Json& level, uint32_t islandId, bool expert, bool coinsGame);
    ~LevelPreviewData() override;

    uint32_t id() const { return id_; }
    LevelId levelId() const { return LevelId(islandId_, id_, expert_); }
    const Price& price() const { return price_; }
    const std::vector<std::string>& availableBoosters() const { return boosters_; }
    bool hardLevel() const { return hard_; }
    // The player's score on the level, as a finished round last recorded it.
    uint32_t userScore() const { return userScore_; }
    void setUserScore(uint32_t score) { userScore_ = score; }

    // A missing callback is not added (0 is answered).
    CallbackId addTopReceivedCallback(TopCallback callback);
    void removeTopReceivedCallback(CallbackId id);
    void requestTop(TopCallback callback = nullptr);
    // After a won round: raises the player's slot in the top (or adds it).
    void updateUserScore(uint32_t total);
    const std::optional<std::vector<TopFriendsSlotData>>& top() const { return top_; }
    bool isTopRequested() const { return topRequested_; }
    bool isTopFetched() const { return topFetched_; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onFriendsProgressFetched();
    void onTopReceived(const runtime::Json& list);
    void deliver();
    void sortTop();
    std::vector<std::pair<CallbackId, TopCallback>> callbacks_;
    CallbackId nextCallbackId_ = 1;
    std::optional<std::vector<TopFriendsSlotData>> top_;
    bool topRequested_ = false, topFetched_ = false, waitingForFriends_ = false;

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
    // The source the previews ask for friends' tops (kept by the caller).
    static void setTopSource(ILevelTopSource* source);
    static ILevelTopSource* topSource();
};

}  // namespace game
