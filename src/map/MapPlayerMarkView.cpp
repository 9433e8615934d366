/*
 * Shows the player's framed picture around an anchor and hops it from place to place. moveTo hands
 * over to the animator, which drives position and orientation through three frame-based tweens, or
 * sets them at once without a tween manager. setPhotoSource waits for pixels and then puts an
 * image over the hidden thumb, or brings the thumb back when none come. The view owns its
 * animator, source, image and texture, while callbacks and tween setters hold it weakly. dispose
 * first cuts off late callbacks and then releases these in order.
 */
#include "map/MapPlayerMarkView.h"

#include <cmath>
#include <stdexcept>

#include "anim/MovieClip.h"
#include "screen/stage3d/SMovieClip.h"
#include "core/logger/Log.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/Mesh.h"
#include "display/Texture.h"
#include "tween/TweenManager.h"

namespace game {

namespace {
constexpr double PI = 3.141592653589793;

// The turn from `from` to `to` the shorter way round.
double shortestTurn(double from, double to) {
    // fmod keeps the sign of its first argument, so d lies between -2 PI and 2 PI and one
    // correction is enough. From 0 to 4.712 gives 4.712 - 6.283 = -1.571, a quarter turn back
    // instead of three forward.
    double d = std::fmod(to - from, 2 * PI);
    if (d > PI) d -= 2 * PI;
    if (d < -PI) d += 2 * PI;
    return d;
}
}  // namespace

display::Point PlayerMarkAnimatorDefault::curvePoint(const display::Point& s, const display::Point& position,
                                                     double yShift, double t) {
    // The curve ends CROUCH below the target, where the settle takes over. From (0, 0) to (100, 0)
    // with yShift 37, t = 0.5 gives x = 50 and y = -13.41 - 12.47 + 0.63 = -25.25, above the line
    // because y grows downward.
    const double tx = position.x, ty = position.y + CROUCH;
    const double c1x = 0.75 * s.x + 0.25 * tx, c1y = 0.75 * s.y + 0.25 * ty - yShift;
    const double c2x = 0.25 * s.x + 0.75 * tx, c2y = 0.25 * s.y + 0.75 * ty - yShift;
    const double u = 1 - t;
    const double x = u * u * u * s.x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * tx;
    const double y = u * u * u * s.y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ty;
    return {float(x), float(y)};
}

void PlayerMarkAnimatorDefault::moveTo(const display::Point& position, double orientation,
                                       std::function<void()> callback) {
    MapPlayerMarkView* mark = mark_;
    auto tweens = StarlingEnv::tweens();
    // On this path the callback runs before moveTo returns, and it runs even when no mark is set.
    if (!mark || !tweens) {
        if (mark) {
            mark->setX(position.x);
            mark->setY(position.y);
            mark->setOrientation(orientation);
        }
        if (callback) callback();
        return;
    }
    auto self = std::static_pointer_cast<MapPlayerMarkView>(mark->sharedSelf());
    const display::Point start{mark->x(), mark->y()};
    const double fromOrientation = mark->orientation();
    // Fixed at the start, so the flight turns evenly whatever the angle: at t = 0.5 half of the
    // turn is done.
    const double turn = shortestTurn(fromOrientation, orientation);
    const double yShift = yShift_;
    std::weak_ptr<MapPlayerMarkView> weak = self;
    // The crouch.
    tweens->to(self, CROUCH_FRAMES)
        .useFrames()
        .fromTo("y", [weak](double v) { if (auto m = weak.lock()) m->setY(float(v)); }, start.y, start.y + CROUCH);
    // The flight, turning on the way.
    tweens->to(self, FLIGHT_FRAMES)
        .useFrames()
        .delay(CROUCH_FRAMES)
        .fromTo("flight",
                [weak, start, position, yShift, fromOrientation, turn](double t) {
                    auto m = weak.lock();
                    if (!m) return;
                    const display::Point p = curvePoint(start, position, yShift, t);
                    m->setX(p.x);
                    m->setY(p.y);
                    m->setOrientation(fromOrientation + turn * t);
                },
                0, 1);
    // The settle, then the callback.
    tweens->to(self, SETTLE_FRAMES)
        .useFrames()
        .delay(CROUCH_FRAMES + FLIGHT_FRAMES)
        .fromTo("y", [weak](double v) { if (auto m = weak.lock()) m->setY(float(v)); }, position.y + CROUCH, position.y)
        .onComplete([weak, orientation, callback] {
            // The flight may end a full turn away from the requested value, as -1.571 does for
            // 4.712. Storing the exact value keeps orientation() equal to what the caller asked
            // for. The callback runs even if the mark has gone.
            if (auto m = weak.lock()) m->setOrientation(orientation);
            if (callback) callback();
        });
}

MapPlayerMarkView::MapPlayerMarkView(std::unique_ptr<IPlayerMarkAnimator> animator)
    : animator_(animator ? std::move(animator) : std::make_unique<PlayerMarkAnimatorDefault>()) {
    mc_ = SMovieClip::create(TIMELINE, false);
    if (mc_) {
        addChild(mc_);
        // The distance of the content from the anchor as the timeline places it, used as the
        // radius in setOrientation. It stays 0 without the clip or the part.
        if (auto* content = mc_->part("content")) contentDistance_ = std::fabs(content->y());
    }
    animator_->setMark(this);
}

MapPlayerMarkView::~MapPlayerMarkView() { alive_.reset(); }

display::DisplayObject* MapPlayerMarkView::contentPart() const { return mc_ ? mc_->part("content") : nullptr; }

display::DisplayObject* MapPlayerMarkView::tailPart() const {
    auto* content = mc_ ? mc_->clip("content") : nullptr;
    return content ? content->part("tail") : nullptr;
}

void MapPlayerMarkView::setOrientation(double value) {
    orientation_ = value;
    if (auto* content = contentPart()) {
        // Moves the content round a circle without rotating it, so the picture stays upright and
        // just the tail turns. With radius d, 0 gives (0, -d), straight up, and a quarter turn
        // gives (d, 0).
        content->setX(float(std::sin(value) * contentDistance_));
        content->setY(float(-std::cos(value) * contentDistance_));
    }
    if (auto* tail = tailPart()) tail->setRotation(float(value));
}

void MapPlayerMarkView::moveTo(const display::Point& position, double orientation, std::function<void()> callback) {
    animator_->moveTo(position, orientation, std::move(callback));
}

void MapPlayerMarkView::setPhotoSource(std::unique_ptr<IPhotoSource> source) {
    // Destroyed before it is replaced, so that the old source cannot deliver its picture over the
    // new one's.
    if (photoSource_) photoSource_->destroy();
    photoSource_ = std::move(source);
    if (!photoSource_) {
        showThumb();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    IPhotoSource* current = photoSource_.get();
    // The callback may outlive the view, so the weak flag has to be tested before any member is
    // read through this.
    photoSource_->whenInited([this, alive, current](const IPhotoSource::Pixels& pixels) {
        // A source replaced meanwhile has been destroyed and calls nothing; the check keeps it so.
        if (alive.expired() || photoSource_.get() != current) return;
        if (pixels)
            showPixels(pixels);
        else
            showThumb();
    });
    photoSource_->init();
}

display::DisplayObjectContainer* MapPlayerMarkView::photoPart() const {
    auto* content = mc_ ? mc_->clip("content") : nullptr;
    return content ? content->clip("photo") : nullptr;
}

display::DisplayObject* MapPlayerMarkView::thumbPart() const {
    auto* photo = dynamic_cast<anim::MovieClip*>(photoPart());
    return photo ? photo->part("thumb") : nullptr;
}

void MapPlayerMarkView::showPixels(const IPhotoSource::Pixels& pixels) {
    auto* photo = photoPart();
    auto* thumb = thumbPart();
    // Without both parts there is nowhere to put the photo, and the pixels are dropped with the
    // present picture unchanged.
    if (!photo || !thumb) return;
    auto texture = display::Texture::fromBitmap(*pixels);
    if (!texture) {
        Log::w("MapPlayerMarkView", "the player's photo makes no texture; the thumb shows");
        showThumb();
        return;
    }
    // The photo takes the thumb's place and size; the thumb waits, hidden, for its return.
    thumb->setVisible(false);
    if (photo_) {
        photo_->setTexture(texture);
    } else {
        photo_ = std::make_shared<display::Image>(texture);
        photo_->setTouchable(false);
        photo->addChild(photo_);
    }
    // The image already uses the new texture here; disposing of the old one earlier would leave
    // the image on a dead texture.
    if (photoTexture_) photoTexture_->dispose();
    photoTexture_ = texture;
    // Measured in the coordinates of the photo part, the image's parent, so the values can be set
    // on the image directly.
    const display::Rectangle area = thumb->getBounds(photo);
    photo_->setX(area.x);
    photo_->setY(area.y);
    photo_->setSize(area.width, area.height);
}

void MapPlayerMarkView::showThumb() {
    if (photo_) {
        // The image leaves the display list before its texture is disposed of. With no photo
        // shown, this method just makes the thumb visible.
        photo_->removeFromParent(true);
        photo_.reset();
    }
    if (photoTexture_) {
        photoTexture_->dispose();
        photoTexture_.reset();
    }
    if (auto* thumb = thumbPart()) thumb->setVisible(true);
}

void MapPlayerMarkView::dispose() {
    // Comes first, so that a callback fired while the source is being destroyed finds the flag
    // expired.
    alive_.reset();
    if (photoSource_) photoSource_->destroy();
    photoSource_.reset();
    // Has to run while mc_ is still set, since thumbPart looks the thumb up through it.
    showThumb();
    if (auto tweens = StarlingEnv::tweens()) tweens->killTweensOf(this);
    mc_.reset();
    display::Sprite::dispose();
}

}  // namespace game
