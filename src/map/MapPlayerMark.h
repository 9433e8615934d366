#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "display/Bitmap.h"
#include "display/Point.h"

namespace display {
class Texture;
}

namespace game {

class RemotePhotoSource;

// A stack of avatar marks standing at one level of the classic island view:
// the player's mark first and on top, friends' marks after it and beneath.
// The stack stands on one side of the level, and spreads out while hovered.
class MapPlayerMark : public display::Sprite, public IDestroyable {
public:
    // Sides; side 2 stands below the level and has no name.
    static constexpr int TOP = 0, RIGHT = 1, LEFT = 3;
    // The vertical step between stacked marks, at rest and while hovered.
    static constexpr float OFFSET_OUT = 6, OFFSET_OVER = 30;
    static constexpr float AVATAR_SIZE = 46, AVATAR_Y = -42;
    static constexpr double SPREAD_SECONDS = 0.15;
    static constexpr const char* TIMELINE = "PlayerMark";

    MapPlayerMark(int levelId, bool haveStars, int side = TOP);
    ~MapPlayerMark() override;

    // The player's mark with the photo at the address.
    void addPlayer(const std::string& photoURL);
    // A friend's mark with the friend's photo (the map services' address for
    // the id, through their image loader).
    void addFriend(const std::string& friendId);
    void setLevelId(int value) { levelId_ = value; }
    int levelId() const { return levelId_; }
    int side() const { return side_; }
    bool haveStars() const { return haveStars_; }
    const std::vector<std::shared_ptr<display::Sprite>>& marks() const { return marks_; }
    const std::vector<std::string>& friendIds() const { return friendIds_; }
    bool hasPlayer() const { return hasPlayer_; }

    // Where mark `index` stands at a step.
    static display::Point placeOf(int side, bool haveStars, int index, float step);
    // The GPU list reports no hovering: the owner calls these when the pointer
    // comes over the stack and leaves it.
    void rollOver() { spread(OFFSET_OVER); }
    void rollOut() { spread(OFFSET_OUT); }

    void destroy() override;

    // Whether mark `index` shows a photo rather than the default avatar.
    bool showsPhoto(std::size_t index) const;

private:
    // A mark's avatar: the default picture until its photo has come.
    struct Avatar {
        std::shared_ptr<display::Sprite> holder;
        std::shared_ptr<display::DisplayObject> picture;
        std::shared_ptr<display::Texture> texture;
        std::unique_ptr<RemotePhotoSource> source;
    };
    std::shared_ptr<display::Sprite> makeMark(const std::string& photoURL, bool atFront);
    void showPhoto(Avatar& avatar, const std::shared_ptr<const display::Bitmap>& pixels);
    void arrange();
    void spread(float step);

    int levelId_, side_;
    bool haveStars_, hasPlayer_ = false, destroyed_ = false;
    std::vector<std::shared_ptr<display::Sprite>> marks_;
    std::vector<std::unique_ptr<Avatar>> avatars_;  // in the order of `marks_`
    std::vector<std::string> friendIds_;
};

}  // namespace game
