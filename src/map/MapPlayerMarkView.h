#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "map/IPhotoSource.h"

namespace anim {
class MovieClip;
}
namespace display {
class Image;
class Texture;
}

namespace game {

class MapPlayerMarkView;

// The directions from the player's mark's anchor to its picture, in radians
// clockwise from straight up.
struct MapPlayerMarkOrientation {
    static constexpr double TOP = 0;
    static constexpr double RIGHT = 1.5707963267948966;
    static constexpr double BOTTOM = 3.141592653589793;
    static constexpr double LEFT = 4.71238898038469;
};

// Moves a player's mark to a place and turns it.
class IPlayerMarkAnimator {
public:
    virtual ~IPlayerMarkAnimator() = default;
    virtual void moveTo(const display::Point& position, double orientation, std::function<void()> callback) = 0;
    virtual void setMark(MapPlayerMarkView* mark) = 0;
};

// The hop from level to level: a crouch of 5 in 5 frames, 27 frames along a
// curve whose two control points stand `yShift` above the straight line, and
// 10 frames settling the 5 back up; then the callback.
class PlayerMarkAnimatorDefault : public IPlayerMarkAnimator {
public:
    static constexpr double Y_SHIFT_DEFAULT = 37;
    static constexpr int CROUCH_FRAMES = 5, FLIGHT_FRAMES = 27, SETTLE_FRAMES = 10;
    static constexpr double CROUCH = 5;

    explicit PlayerMarkAnimatorDefault(double yShift = Y_SHIFT_DEFAULT) : yShift_(yShift) {}
    void moveTo(const display::Point& position, double orientation, std::function<void()> callback) override;
    void setMark(MapPlayerMarkView* mark) override { mark_ = mark; }

    // The flight's point at curve parameter t (0..1) from s to t + 5 lower.
    static display::Point curvePoint(const display::Point& start, const display::Point& target, double yShift, double t);

private:
    double yShift_;
    MapPlayerMarkView* mark_ = nullptr;
};

// The player's mark: the framed picture of the player with a tail toward the
// level, standing on its anchor (its origin).
class MapPlayerMarkView : public display::Sprite {
public:
    static constexpr const char* TIMELINE = "PlayerMark";

    explicit MapPlayerMarkView(std::unique_ptr<IPlayerMarkAnimator> animator = nullptr);
    ~MapPlayerMarkView() override;

    // None shows the thumb; while a new source loads, the picture shown before stays.
    void setPhotoSource(std::unique_ptr<IPhotoSource> source);
    double orientation() const { return orientation_; }
    void setOrientation(double value);
    void moveTo(const display::Point& position, double orientation, std::function<void()> callback);
    void dispose() override;

    double contentDistance() const { return contentDistance_; }
    display::DisplayObject* contentPart() const;
    display::DisplayObject* tailPart() const;
    bool showsThumb() const { return !photo_; }
    // The image showing the photo's pixels in place of the thumb, or null.
    display::Image* photoImage() const { return photo_.get(); }
    IPhotoSource* photoSource() const { return photoSource_.get(); }

private:
    void showPixels(const IPhotoSource::Pixels& pixels);
    void showThumb();
    display::DisplayObjectContainer* photoPart() const;
    display::DisplayObject* thumbPart() const;

    std::shared_ptr<anim::MovieClip> mc_;
    std::unique_ptr<IPlayerMarkAnimator> animator_;
    std::unique_ptr<IPhotoSource> photoSource_;
    double orientation_ = MapPlayerMarkOrientation::TOP;
    double contentDistance_ = 0;
    // The photo's image and the texture the mark made for it; both are the mark's.
    std::shared_ptr<display::Image> photo_;
    std::shared_ptr<display::Texture> photoTexture_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
