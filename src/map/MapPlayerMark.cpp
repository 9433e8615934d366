/*
 * Builds the avatar marks of one level and stacks them by index, keeping marks_, avatars_ and the
 * child order in step. addPlayer and addFriend go through makeMark, which starts a photo load
 * behind a plain quad, and then call arrange to put the stack at rest. spread later tweens the
 * same marks to another step; both take their targets from placeOf. A loaded photo swaps the quad
 * for an image in showPhoto. Once destroy has run, adding and spreading do nothing.
 */
#include "map/MapPlayerMark.h"

#include "anim/MovieClip.h"
#include "display/Texture.h"
#include "map/MapServices.h"
#include "map/RemotePhotoSource.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/Mesh.h"
#include "tween/TweenManager.h"

namespace game {

namespace {
constexpr float kQuarterTurn = 1.5707963267948966f;
// The default avatar: the plain picture of a player without a photo, shown
// until the photo has come and when it cannot come.
constexpr uint32_t kDefaultAvatarColor = 0xC8B48C;
}  // namespace

MapPlayerMark::MapPlayerMark(int levelId, bool haveStars, int side)
    : levelId_(levelId), side_(side), haveStars_(haveStars) {}

MapPlayerMark::~MapPlayerMark() { destroy(); }

display::Point MapPlayerMark::placeOf(int side, bool haveStars, int index, float step) {
    display::Point p(6, 0);
    switch (side) {
        case TOP: p.y -= haveStars ? 32 : 20; break;
        case RIGHT:
            p.x += 24;
            // Beside the level, the marks after the first form a column of their own, further out
            // and lower. For RIGHT, index 1, step 6: x is 6 + 24 + 32 = 62 and y is 40 - 6 = 34.
            if (index > 0) p.x += 32, p.y += 40;
            break;
        case 2: p.y += 30; break;
        case LEFT:
            p.x -= 29;
            if (index > 0) p.x -= 32, p.y += 40;
            break;
        default: break;
    }
    // Negative y is up, so a higher index stands higher. For TOP with stars, index 2, step 30: -32
    // - 60 = -92.
    p.y -= step * static_cast<float>(index);
    return p;
}

std::shared_ptr<display::Sprite> MapPlayerMark::makeMark(const std::string& photoURL, bool atFront) {
    auto mark = std::make_shared<display::Sprite>();
    auto avatar = std::make_shared<display::Sprite>();
    avatar->setY(AVATAR_Y);
    auto picture = std::make_shared<display::Quad>(AVATAR_SIZE, AVATAR_SIZE, kDefaultAvatarColor);
    picture->setX(-AVATAR_SIZE / 2);
    picture->setY(-AVATAR_SIZE / 2);
    avatar->addChild(picture);
    auto entry = std::make_unique<Avatar>();
    entry->holder = avatar;
    entry->picture = picture;
    // The callback below keeps this pointer. It stays good when avatars_ shifts or grows, because
    // the vector moves unique_ptrs and not the Avatar objects.
    Avatar* shown = entry.get();
    if (atFront)
        avatars_.insert(avatars_.begin(), std::move(entry));
    else
        avatars_.push_back(std::move(entry));
    // Without an address or a loader the default stays; a photo that cannot be
    // shown leaves it too (the source has said why).
    if (ImageLoader* loader = MapServices::instance().imageLoader; loader && !photoURL.empty()) {
        shown->source = std::make_unique<RemotePhotoSource>(photoURL, nullptr, loader);
        RemotePhotoSource* source = shown->source.get();
        source->whenInited([this, shown](const IPhotoSource::Pixels& pixels) {
            if (!destroyed_ && pixels) showPhoto(*shown, pixels);
        });
        source->init();
    }
    auto clip = SMovieClip::create(TIMELINE, false);
    if (clip) mark->addChild(clip);
    // Just beneath the mark's mask part, so that the picture shows through its frame.
    display::DisplayObject* maskPart = clip ? clip->part("maskAvatar") : nullptr;
    if (auto* parent = maskPart ? maskPart->parent() : nullptr)
        parent->addChildAt(avatar, parent->getChildIndex(maskPart));
    else
        mark->addChild(avatar);
    // Callers add to marks_ after this returns, so the list is empty just for the first mark
    // built.
    if (marks_.empty() && side_ != TOP) {
        // The first mark of a stack leans to its side; its picture stays upright.
        mark->setRotation(static_cast<float>(side_) * kQuarterTurn);
        // The holder is a descendant of the mark, so the opposite turn cancels the mark's own.
        avatar->setRotation(-static_cast<float>(side_) * kQuarterTurn);
    }
    return mark;
}

void MapPlayerMark::showPhoto(Avatar& avatar, const std::shared_ptr<const display::Bitmap>& pixels) {
    // The new texture is made before the old picture is touched; if that fails, the mark keeps
    // what it shows.
    auto texture = display::Texture::fromBitmap(*pixels);
    if (!texture) return;
    auto image = std::make_shared<display::Image>(texture);
    image->setTouchable(false);
    image->setX(-AVATAR_SIZE / 2);
    image->setY(-AVATAR_SIZE / 2);
    image->setSize(AVATAR_SIZE, AVATAR_SIZE);
    if (avatar.picture) avatar.picture->removeFromParent(true);
    if (avatar.texture) avatar.texture->dispose();
    avatar.picture = image;
    avatar.texture = texture;
    avatar.holder->addChild(image);
}

bool MapPlayerMark::showsPhoto(std::size_t index) const { return index < avatars_.size() && avatars_[index]->texture; }

void MapPlayerMark::addPlayer(const std::string& photoURL) {
    if (destroyed_ || hasPlayer_) return;
    hasPlayer_ = true;
    auto mark = makeMark(photoURL, true);
    // Front insertion here matches atFront = true in makeMark. showsPhoto(index) relies on both
    // lists having the same order.
    marks_.insert(marks_.begin(), mark);
    addChild(mark);  // on top of the friends' marks
    arrange();
}

void MapPlayerMark::addFriend(const std::string& friendId) {
    if (destroyed_) return;
    friendIds_.push_back(friendId);
    const MapServices& services = MapServices::instance();
    auto mark = makeMark(services.friendPhotoURL ? services.friendPhotoURL(friendId) : std::string(), false);
    marks_.push_back(mark);
    // Child order runs opposite to marks_: index 0 of the list is drawn last, on top.
    addChildAt(mark, 0);  // beneath the others
    arrange();
}

void MapPlayerMark::arrange() {
    // Adding the player shifts the friends' indices by one, so a spread still running would pull
    // marks to places that are no longer theirs.
    if (auto tweens = StarlingEnv::tweens())
        for (const auto& mark : marks_) tweens->killTweensOf(mark.get());
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const display::Point p = placeOf(side_, haveStars_, static_cast<int>(i), OFFSET_OUT);
        marks_[i]->setX(p.x);
        marks_[i]->setY(p.y);
    }
}

void MapPlayerMark::spread(float step) {
    if (destroyed_) return;
    auto tweens = StarlingEnv::tweens();
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const auto& mark = marks_[i];
        const display::Point p = placeOf(side_, haveStars_, static_cast<int>(i), step);
        if (!tweens) {
            mark->setX(p.x);
            mark->setY(p.y);
            continue;
        }
        // A quick change from hover to rest would otherwise leave two tweens writing the same x
        // and y.
        tweens->killTweensOf(mark.get());
        display::Sprite* m = mark.get();
        tweens->to(mark, SPREAD_SECONDS)
            .prop("x", [m] { return double(m->x()); }, [m](double v) { m->setX(float(v)); }, p.x)
            .prop("y", [m] { return double(m->y()); }, [m](double v) { m->setY(float(v)); }, p.y)
            .tieTo(mark);
    }
}

// Reached from the destructor too, so the flag makes a second call harmless. It is set before the
// sources are destroyed, which makes a photo callback arriving from then on do nothing.
void MapPlayerMark::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (const auto& avatar : avatars_) {
        if (avatar->source) avatar->source->destroy();
        if (avatar->texture) avatar->texture->dispose();
    }
    if (auto tweens = StarlingEnv::tweens())
        for (const auto& mark : marks_) tweens->killTweensOf(mark.get());
}

}  // namespace game
