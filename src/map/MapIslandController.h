#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "configuration/IslandsStorage.h"
#include "map/IntermediateObjectsView.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/StarlingMapIslandView.h"
#include "model/LevelId.h"
#include "model/LevelStars.h"
#include "runtime/Json.h"

namespace game {

// One island screen of the strip: from the player's progress it decides
// whether the island is locked and how each level mark looks, counts the
// island's stars, picks the text under the lock, turns taps on marks and on the
// totem into notifications, and plays the map's animations on its view (made
// on first demand).
class MapIslandController {
public:
    MapIslandController(IslandPtr island, bool last, const IntermediateObjectFactory* intermediateObjectFactory);
    // A screen beyond the server's islands.
    MapIslandController(std::shared_ptr<NotAvailableIsland> placeholder, bool last,
                        const IntermediateObjectFactory* intermediateObjectFactory);
    ~MapIslandController();
    MapIslandController(const MapIslandController&) = delete;
    MapIslandController& operator=(const MapIslandController&) = delete;

    StarlingMapIslandView& getView();
    bool hasView() const { return view_ != nullptr; }
    void updateProgress();
    void updateLockedLabel(const std::optional<LevelId>& lastLevelId);
    void unlockLevel(uint32_t levelId, std::function<void()> callback = {});
    void lockLevel(uint32_t levelId);
    void showPassedLevelStars(uint32_t levelId, const LevelStars& levelStars, std::function<void()> callback);
    void showTotem(uint32_t id, std::function<void()> callback = {});
    void hideTotem(uint32_t level);
    void showAnimationStartMiniGame(uint32_t level);
    void removePlayerMark();
    IntermediateObjectsView* getIntermediateObjectsView();

    bool isAvailable() const { return placeholder_ == nullptr; }
    const std::shared_ptr<NotAvailableIsland>& placeholder() const { return placeholder_; }
    bool isLocked() const { return isLocked_; }
    int currentStars() const { return currentStars_; }
    int maxStars() const { return maxStars_; }
    bool isLast() const { return isLast_; }
    const IslandPtr& island() const { return island_; }
    uint32_t levelIdOffset() const { return levelIdOffset_; }

private:
    void applyLockRule();
    void countStars();

    IslandPtr island_;
    std::shared_ptr<NotAvailableIsland> placeholder_;
    runtime::Json viewData_;
    bool isLocked_ = true;
    uint32_t levelIdOffset_ = 0;
    int currentStars_ = 0, maxStars_ = 0;
    bool isLast_;
    const IntermediateObjectFactory* intermediateObjectFactory_;
    std::shared_ptr<StarlingMapIslandView> view_;
};

}  // namespace game
