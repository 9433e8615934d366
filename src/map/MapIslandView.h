#pragma once

#include "core/notifications/AppNotifications.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "graphics/vector/SepiaFilterMatrix.h"
#include "model/LevelStars.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Json.h"
#include "vector/MovieClip.h"
#include "vector/SimpleButton.h"
#include "vector/Sprite.h"

namespace game {

class AudioEngine;
class IDisplayObjectFactory;
class MapIslandViewBg;
class MapPlayerMark;
class MapTotemView;

// One island screen on the classic vector display list: the route clip with
// its level marks, the title plate with the island's stars, the lock with a
// sepia tint while the island is locked, and marks at the levels where the
// player and the player's friends stand. The map's GPU island view is the one
// the game shows; this one is made by nothing by default.
//
// The route holds "level_" + n clips (frame 1 locked, 2 passed, 3 current),
// each with a four-state button "btn" whose up, over and down states hold a
// text field "level", and the stars "star_1" to "star_3" (frame 1 empty, 2
// won); and the totem places "totem_" + n.
//
// The marks are GPU sprites: they stand in `marksLayer()`, in the coordinates
// of the view, for the owner to put over the view on the GPU tree.
class MapIslandView : public vector::Sprite, public NotificationObserver, public IDestroyable {
public:
    static constexpr int BTN_CURRENT_LEVEL_FRAME = 3;
    static constexpr int BTN_PASSED_LEVEL_FRAME = 2;
    static constexpr int BTN_LOCKED_LEVEL_FRAME = 1;
    static constexpr const std::array<float, 25>& SEPIA_FILTER_MATRIX = ::game::SEPIA_FILTER_MATRIX;
    static constexpr float TITLE_X = -205, TITLE_Y = 255;
    // From a level clip's place to where its marks stand.
    static constexpr float MARK_DX = 21, MARK_DY = 14;
    static constexpr double HOP_SECONDS = 0.5, LOCK_FADE_SECONDS = 0.5;
    static constexpr float HOP_RISE = 20, HOP_SCALE_Y = 1.1f;
    static constexpr const char* TITLE_CLIP = "MapIslandTitle";
    static constexpr const char* LOCK_CLIP = "MapIslandLock";
    static constexpr const char* LOCK_LABEL = "tf__island_is_not_available_label";

    // The clips come from `factory`; `audio`, when given, pauses and resumes the
    // pausable sounds with a totem on the island.
    MapIslandView(const runtime::Json& viewData, uint32_t islandId, std::function<void(uint32_t)> onLevelSelected,
                  IDisplayObjectFactory& factory, AudioEngine* audio = nullptr);
    ~MapIslandView() override;

    void setStars(uint32_t haveStars, uint32_t maxStars);
    void lockLevel(uint32_t id);
    void setLevelAsPassed(uint32_t id, const LevelStars& levelStars);
    void setLevelAsCurrent(uint32_t id, std::function<void()> callback = {}, const LevelStars& stars = {});
    void setLevelId(uint32_t id, uint32_t ordinalId);
    void addTotem(int id, std::shared_ptr<MapTotemView> totem);
    void lock();
    void unlockLevel(uint32_t levelId, std::function<void()> callback = {});
    void showWillBeAddedSoonLabel();
    void showLockedLabel();
    void play();
    void pause();
    void removePlayerMark();
    void onFriendsProgressFetched();
    bool isLocked() const { return locked_; }
    bool paused() const { return paused_; }
    MapIslandViewBg* bg() const { return bg_.get(); }
    // The background follows the view across.
    void setX(float v);
    void destroy() override;

    static float depthSort(const display::DisplayObject& a, const display::DisplayObject& b) { return a.y() - b.y(); }

    // What tests and the owner read.
    uint32_t islandId() const { return islandId_; }
    uint32_t lastCurrentLevelId() const { return lastCurrentLevelId_; }
    const std::shared_ptr<vector::MovieClip>& routeView() const { return routeView_; }
    const std::shared_ptr<vector::MovieClip>& titleMC() const { return titleMC_; }
    const std::shared_ptr<vector::MovieClip>& lockMC() const { return lockMC_; }
    const std::shared_ptr<vector::Sprite>& marksContainer() const { return marksContainer_; }
    const std::shared_ptr<display::Sprite>& marksLayer() const { return marksLayer_; }
    const std::vector<std::shared_ptr<MapPlayerMark>>& friendsMarks() const { return friendsMarks_; }
    const std::shared_ptr<MapPlayerMark>& playerMark() const { return playerMark_; }
    vector::MovieClip* levelClip(uint32_t n) const;
    // Where the marks of level `n` stand, in the view's coordinates.
    display::Point markPosition(uint32_t n) const;

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    struct Level {
        std::shared_ptr<vector::MovieClip> clip;
        uint32_t id = 0, ordinalId = 0;
        runtime::ListenerId click = 0;
        std::weak_ptr<vector::SimpleButton> listened;
    };
    Level* levelAt(uint32_t n);
    static std::shared_ptr<vector::SimpleButton> buttonOf(const Level& level);
    void listen(Level& level);
    void unlisten(Level& level);
    void writeOrdinal(const Level& level);
    void showStars(const Level& level, const LevelStars* stars);
    void drawFriendsMarks();
    void destroyFriendsMarks();
    void joinPlayerMark();
    void hopPlayerMark(const display::Point& target, std::function<void()> done);
    void restackMarks();
    std::string photoURL() const;
    void setFiltered(bool on);
    // Runs `each` on the clip of every state of every level's button.
    void forEachLevelButtonState(void (*each)(vector::MovieClip*)) const;

    uint32_t islandId_;
    runtime::Json viewData_;
    std::function<void(uint32_t)> onLevelSelectedCallback_;
    IDisplayObjectFactory& factory_;
    AudioEngine* audio_;
    std::shared_ptr<vector::MovieClip> routeView_, titleMC_, lockMC_;
    std::shared_ptr<vector::Sprite> marksContainer_;
    std::shared_ptr<display::Sprite> marksLayer_;
    std::vector<Level> levels_;
    std::vector<std::shared_ptr<MapPlayerMark>> friendsMarks_;
    std::shared_ptr<MapPlayerMark> playerMark_;
    std::shared_ptr<MapTotemView> totemView_;
    std::shared_ptr<MapIslandViewBg> bg_;
    bool paused_ = false, locked_ = false, destroyed_ = false;
    uint32_t lastCurrentLevelId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
