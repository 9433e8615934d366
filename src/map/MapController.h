#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/parallax/Parallax.h"
#include "map/IntermediateObjectsView.h"
#include "map/IslandTitleView.h"
#include "map/MapIslandController.h"
#include "map/StarlingMapView.h"
#include "model/LevelId.h"
#include "model/LevelStars.h"

namespace anim {
class MovieClip;
}

namespace game {

// The three constants of the swipe rule.
struct SwipeConstants {
    static constexpr double MIN_SLOW_SWIPE_OFFSET_MULTIPLIER = 0.3333333333333333;
    static constexpr double MIN_FAST_SWIPE_OFFSET = 16;
    static constexpr double MIN_FAST_SWIPE_VELOCITY = 90;

    // The island a pan selects when it ends: a fast swipe (top speed of the last
    // three steps at least 90, moved at least 16) changes the island by one in
    // its direction; a slow pan changes it once it has moved the strip a third
    // of an indent past the selected island's resting place. `target` and
    // `start` are strip positions; direction -1 goes to later islands. The
    // answer is clamped to 1..numIslands.
    static int islandAfterPan(int selected, double target, double start, double indent, double topSpeed, int direction,
                              int numIslands);
};

// Runs the strip of island screens on the main layer: one island controller
// per screen, the selected island, the swipe rule, scrolls, the totem mark, the
// map's part of a level's end, the device-motion parallax and the title plate.
class MapController {
public:
    static constexpr uint32_t PRELOADED_ISLANDS = 2;
    static constexpr double PARALLAX_RANGE = 1300;
    static constexpr double SCROLL_TIME_PER_INDENT = 0.7;

    // `title` is the menu clip's title plate (may be null in tests).
    explicit MapController(std::shared_ptr<anim::MovieClip> title);
    ~MapController();
    MapController(const MapController&) = delete;
    MapController& operator=(const MapController&) = delete;

    // Makes the map view. `viewInitedCallback` runs after each island view is
    // built; `mapReadyCallback` once the selected island is built and shown and
    // the strip takes input (the other islands go on being built behind it).
    void createView(std::function<void()> viewInitedCallback, std::function<void()> mapReadyCallback);
    // The strip stands on the selected island and takes input.
    bool mapReady() const { return view_ && view_->ready(); }
    StarlingMapView* view() const { return view_.get(); }
    const std::shared_ptr<StarlingMapView>& sharedView() const { return view_; }
    void selectIsland(uint32_t island, std::function<void()> callback = {});
    void moveLeft() { selectIsland(selectedIslandId_ - 1); }
    void moveRight() { selectIsland(selectedIslandId_ + 1); }
    uint32_t selectedIsland() const { return selectedIslandId_; }
    bool isMoveLeftAvailable() const { return selectedIslandId_ > 1; }
    bool isMoveRightAvailable() const { return selectedIslandId_ < uint32_t(numIslands_); }
    void setIslandSelectedHandler(std::function<void()> handler) { islandSelectedHandler_ = std::move(handler); }
    void unlockLevel(const LevelId& levelId, std::function<void()> callback = {});
    void showPassedLevelStars(const LevelId& levelId, const LevelStars& levelStars, std::function<void()> callback);
    void showTotem(std::function<void()> callback = {});
    void hideTotem();
    void showAnimationStartMiniGame(const LevelId& levelId);
    void updateProgress();
    void updateLockedLabels();
    void pause();
    void play();
    void setMapVisibility(bool value);
    void pauseParallax();
    void resumeParallax();
    int parallaxPauseCount() const { return parallaxCount_; }
    bool parallaxRunning() const { return parallaxRunning_; }
    Parallax* parallax() const { return parallax_.get(); }
    // A device-motion reading (each in -1..1) reaching the camera.
    void onParallaxChange(double x, double y);

    // The pan handlers the map view calls.
    void onOffsetStart();
    void onOffsetChanged(double dx);
    void onOffsetEnd(int direction);

    MapIslandController* islandController(uint32_t island) const;
    int numIslands() const { return numIslands_; }
    IslandTitleView* titleView() const { return islandTitleView_.get(); }
    double targetX() const { return viewTweenTargetX_; }
    double maxLastVelocity() const { return maxLastVelocity_; }

private:
    void onMapReady();
    void onAllViewsInited();
    void setTitle();
    bool allowedByDownload(uint32_t island) const;

    std::vector<std::unique_ptr<MapIslandController>> islandControllers_;
    int numIslands_ = 0;
    uint32_t selectedIslandId_ = 1;
    std::shared_ptr<StarlingMapView> view_;
    std::unique_ptr<IslandTitleView> islandTitleView_;
    std::function<void()> islandSelectedHandler_;
    double viewTweenTargetX_ = 0, viewStartOffsetX_ = 0;
    bool shiftWasStarted_ = false;
    std::array<double, 3> lastVelocities_{0, 0, 0};
    double maxLastVelocity_ = 0;
    std::function<void()> mapReadyCallback_;
    std::unique_ptr<Parallax> parallax_;
    int parallaxCount_ = 0;
    bool parallaxRunning_ = false;
    std::optional<LevelId> totemLevel_;
    IntermediateObjectFactory intermediateObjectFactory_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
