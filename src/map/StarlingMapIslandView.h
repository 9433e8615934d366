#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "screen/layers/ResizeComponent.h"
#include "core/notifications/NotificationObserver.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "map/IntermediateObjectsView.h"
#include "map/MapIslandLevelItemView.h"
#include "map/MapPlayerMarkView.h"
#include "map/StarlingMapIslandBgView.h"
#include "model/LevelStars.h"
#include "runtime/Json.h"

namespace anim {
class MovieClip;
}

namespace game {

// One island screen of the map strip: the background, the route clip with one
// level mark per level, the player's mark at the current level, the decor
// between this island and the next, and, while locked, a lock over everything
// and a sepia tint on the route, the player's mark and the decor.
class StarlingMapIslandView : public display::Sprite, public NotificationObserver {
public:
    static constexpr int BTN_CURRENT_LEVEL_FRAME = 3;
    static const std::array<float, 20> SEPIA_FILTER_MATRIX;
    static constexpr float CENTER_X = 435, CENTER_Y = 335;

    StarlingMapIslandView(const runtime::Json& viewData, uint32_t islandId, std::function<void(uint32_t)> onLevelSelected,
                          std::function<void()> onTotemSelected, bool locked);
    ~StarlingMapIslandView() override;

    void setIdleState(bool isTarget);
    void setScrollingState(bool isTarget, bool isCurrent);
    void setScrolling(bool value) { isScrolling_ = value; }
    bool isScrolling() const { return isScrolling_; }
    void setScrollingVisible(bool value) { setVisible(value); }
    void play();
    void pause();
    bool paused() const { return paused_; }
    void lock();
    void unlock(bool animate = false, std::function<void()> callback = {});
    void lockLevel(uint32_t id);
    void setLevelAsCurrent(uint32_t id, bool unlock, std::function<void()> callback = {}, const LevelStars& stars = {});
    void setLevelAsPassed(uint32_t id, const LevelStars& levelStars, bool animate, std::function<void()> callback = {});
    void setLevelData(uint32_t id, uint32_t ordinalId, bool hardLevel);
    void unlockLevel(uint32_t levelId, std::function<void()> callback = {});
    void removePlayerMark();
    void showTotem(uint32_t levelId, std::function<void()> callback);
    void activateTotem(uint32_t levelId, std::function<void()> callback);
    void hideTotem(uint32_t levelId);
    void showLockedLabel();
    void showWillBeAddedSoonLabel();
    void hideLockedLabel();
    bool isLocked() const { return locked_; }
    IntermediateObjectsView* getIntermediateObjectsView(const IntermediateObjectFactory& factory, const runtime::Json& config);
    IntermediateObjectsView* intermediateObjectsView() const { return intermediateObjectsView_.get(); }
    void updateOffset(double dx, double dy);
    void dispose() override;

    // What the map and the tests read.
    uint32_t islandId() const { return islandId_; }
    std::size_t levelCount() const { return levels_.size(); }
    MapIslandLevelItemView* level(uint32_t id) const;
    MapPlayerMarkView* playerMark() const { return playerMark_.get(); }
    const std::shared_ptr<anim::MovieClip>& routeView() const { return routeView_; }
    StarlingMapIslandBgView* background() const { return bg_.get(); }
    anim::MovieClip* lockClip() const { return lockMC_.get(); }
    bool lockedLabelShown() const;
    // Where the player's mark stands for a level and orientation, in the marks container.
    display::Point anchorOf(uint32_t levelId, double orientation) const;

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void placeNewPlayerMark(uint32_t levelId);
    void movePlayerMark(uint32_t levelId, std::function<void()> callback);
    double orientationOf(uint32_t levelId) const;
    // The orientation the player's mark takes at a level: `orientationOf`,
    // unless its picture above the level would rise past the window's top.
    double markOrientationAt(uint32_t levelId) const;
    void setLockedText();
    void onSocialDataUpdate();
    void onSocialDisconnect();
    std::unique_ptr<IPhotoSource> makePhotoSource() const;

    uint32_t islandId_;
    runtime::Json viewData_;
    std::function<void(uint32_t)> onLevelSelectedCallback_;
    std::function<void()> onTotemSelectedCallback_;
    std::shared_ptr<display::Sprite> bgLayer_, routeLayer_, topLayer_, marksContainer_;
    std::shared_ptr<StarlingMapIslandBgView> bg_;
    std::shared_ptr<anim::MovieClip> routeView_;
    std::vector<std::unique_ptr<MapIslandLevelItemView>> levels_;
    std::shared_ptr<MapPlayerMarkView> playerMark_;
    std::shared_ptr<anim::MovieClip> lockMC_;
    std::shared_ptr<IntermediateObjectsView> intermediateObjectsView_;
    std::unique_ptr<ResizeIslandComponent> resize_;
    // The holder the route is lifted out of while the island is aligned again.
    display::DisplayObjectContainer* routeHolder_ = nullptr;
    int routeIndex_ = 0;
    uint32_t playerMarkLevel_ = 0;  // the level the player's mark stands at
    bool paused_ = false, locked_ = false, isScrolling_ = false, isAvailable_ = true, labelShown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
