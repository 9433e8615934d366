/*
 * Builds an island screen from its route clip and moves its level marks between locked, passed and
 * current. The constructor collects the numbered level clips into levels_, later calls find their
 * level there by number, and a click hands that level's id to the owner's callback. Making a level
 * current also redraws the friends' marks, moves the player's mark there and then runs the
 * caller's callback. unlockLevel ends in that same path once the lock has faded out. The click,
 * hop and fade callbacks can fire late, so they check alive_, which the destructor drops before it
 * takes anything down.
 */
#include "map/MapIslandView.h"

#include <algorithm>

#include "screen/audio/AudioEngine.h"
#include "screen/display/MovieClipUtils.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/StarlingEnv.h"
#include "map/MapIslandViewBg.h"
#include "map/MapIslandsInfoStorage.h"
#include "map/MapPlayerMark.h"
#include "map/MapServices.h"
#include "map/MapTotemView.h"
#include "player/PlayerProgress.h"
#include "tween/TweenManager.h"
#include "vector/ColorMatrixFilter.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {
// One title per island: this and the island's number.
constexpr const char* TITLE_KEY_PREFIX = "mobile_island_title_";

// Never returns null: a missing clip is logged and replaced by an empty one, so callers can place,
// filter and attach the result without a check. An island whose route is missing this way simply
// has no levels.
std::shared_ptr<vector::MovieClip> clipOrEmpty(IDisplayObjectFactory& factory, const std::string& linkage) {
    auto clip = linkage.empty() ? nullptr : factory.createMovieClip(linkage);
    if (!clip) {
        Log::w("MapIslandView", "no classic clip " + linkage);
        clip = std::make_shared<vector::MovieClip>();
    }
    return clip;
}

// Gives null for a null parent, a missing child and a child of another type alike, so one check at
// the call site covers all three.
template <class T>
std::shared_ptr<T> childOf(const vector::DisplayObjectContainer* parent, const std::string& name) {
    return parent ? std::dynamic_pointer_cast<T>(parent->getChildByName(name)) : nullptr;
}

std::shared_ptr<vector::TextField> lockLabelOf(const std::shared_ptr<vector::MovieClip>& lock) {
    return childOf<vector::TextField>(lock.get(), MapIslandView::LOCK_LABEL);
}
}  // namespace

MapIslandView::MapIslandView(const runtime::Json& viewData, uint32_t islandId,
                             std::function<void(uint32_t)> onLevelSelected, IDisplayObjectFactory& factory,
                             AudioEngine* audio)
    : islandId_(islandId),
      viewData_(viewData),
      onLevelSelectedCallback_(std::move(onLevelSelected)),
      factory_(factory),
      audio_(audio) {
    bg_ = MapIslandViewBg::create(viewData_);

    routeView_ = clipOrEmpty(factory_, viewData_.value("route", std::string()));
    addChild(routeView_);
    // Stops at the first gap in the numbers: with level_1, level_2 and level_4 only two levels are
    // kept. This keeps level n at levels_[n - 1], which levelAt and listen count on. The list does
    // not change after the constructor, so pointers into it stay valid.
    for (uint32_t n = 1;; ++n) {
        auto clip = childOf<vector::MovieClip>(routeView_.get(), "level_" + std::to_string(n));
        if (!clip) break;
        // A mark shows its looks by frame: it never runs through them by itself.
        clip->stop();
        for (int k = 1; k <= 3; ++k)
            if (auto star = childOf<vector::MovieClip>(clip.get(), "star_" + std::to_string(k))) star->stop();
        Level level;
        level.clip = clip;
        level.id = n;
        level.ordinalId = n;
        levels_.push_back(level);
    }
    marksContainer_ = std::make_shared<vector::Sprite>();
    addChild(marksContainer_);
    // The layer is not added to this view. It has to exist before drawFriendsMarks below, which
    // puts marks into it and also needs levels_ filled for their places.
    marksLayer_ = std::make_shared<display::Sprite>();

    drawFriendsMarks();
    // If the friends' progress is already there, the call above has drawn the marks and no
    // observer is needed. Otherwise they are drawn when the notification comes.
    auto* progress = MapServices::instance().progress;
    if (!progress || !progress->isFriendsProgressFetched())
        NotificationCenter::addObserver(PlayerNotifications::FRIENDS_PROGRESS_FETCHED, *this, "onFriendsProgressFetched");
    // The view starts paused, with the button clips stopped until play(). No totem is set yet, so
    // the sounds are left alone.
    pause();

    titleMC_ = clipOrEmpty(factory_, TITLE_CLIP);
    titleMC_->setX(TITLE_X);
    titleMC_->setY(TITLE_Y);
    // The star and its count stay hidden until setStars has numbers for them.
    if (auto star = titleMC_->getChildByName("star")) star->setVisible(false);
    if (auto starsText = titleMC_->getChildByName("stars_tf")) starsText->setVisible(false);
    const std::string title = loc(TITLE_KEY_PREFIX + std::to_string(islandId_));
    if (auto label = childOf<vector::TextField>(titleMC_.get(), "label")) label->setText(title);
    // An empty title hides the whole plate, and with it the star count that setStars writes there.
    titleMC_->setVisible(!title.empty());
    titleMC_->setCacheAsBitmap(true);
    addChild(titleMC_);
}

MapIslandView::~MapIslandView() {
    // Goes first, so that a callback firing during the teardown sees an expired pointer and does
    // not touch the view.
    alive_.reset();
    destroy();
}

NotificationHandler MapIslandView::notificationHandler(std::string_view method) {
    // The key must match the method name passed to addObserver and removeObserver.
    static const NotificationHandlers<MapIslandView> handlers{
        {"onFriendsProgressFetched", &MapIslandView::onFriendsProgressFetched},
    };
    return handlers.bind(*this, method);
}

// Writes the count as, for example, "12 / 45" for 12 stars of 45, and reveals the parts the
// constructor hid.
void MapIslandView::setStars(uint32_t haveStars, uint32_t maxStars) {
    if (auto star = titleMC_->getChildByName("star")) star->setVisible(true);
    if (auto text = childOf<vector::TextField>(titleMC_.get(), "stars_tf")) {
        text->setText(std::to_string(haveStars) + " / " + std::to_string(maxStars));
        text->setVisible(true);
    }
}

// Level numbers count from 1. Zero or a number past the route gives null, which makes lockLevel,
// setLevelAsPassed and setLevelId do nothing.
MapIslandView::Level* MapIslandView::levelAt(uint32_t n) {
    return n >= 1 && n <= levels_.size() ? &levels_[n - 1] : nullptr;
}

vector::MovieClip* MapIslandView::levelClip(uint32_t n) const {
    return n >= 1 && n <= levels_.size() ? levels_[n - 1].clip.get() : nullptr;
}

// Adds the route's own offset and the mark offset to the clip's place: a clip at (100, 50) in a
// route at (0, 0) gives (121, 64). An unknown level gives a default point.
display::Point MapIslandView::markPosition(uint32_t n) const {
    const vector::MovieClip* clip = levelClip(n);
    if (!clip) return {};
    return {clip->x() + routeView_->x() + MARK_DX, clip->y() + routeView_->y() + MARK_DY};
}

std::shared_ptr<vector::SimpleButton> MapIslandView::buttonOf(const Level& level) {
    return childOf<vector::SimpleButton>(level.clip.get(), "btn");
}

// Makes the level's button clickable. The button is looked up again on each call because a frame
// change can bring another one. The same button keeps its listener, so a click is not reported
// twice, while a new button takes the listener over from the old one.
void MapIslandView::listen(Level& level) {
    auto button = buttonOf(level);
    if (!button) return;
    button->setEnabled(true);
    ButtonUtils::addButtonSounds(button);
    if (level.click && level.listened.lock() == button) return;
    unlisten(level);
    std::weak_ptr<bool> alive = alive_;
    // The handler keeps the level's number and looks the level up at click time, so it reports the
    // id held then.
    const uint32_t n = static_cast<uint32_t>(&level - levels_.data()) + 1;
    level.click = button->addEventListener(vector::MouseEvent::CLICK, [this, alive, n](runtime::Event&) {
        if (alive.expired()) return;
        if (Level* l = levelAt(n); l && onLevelSelectedCallback_) onLevelSelectedCallback_(l->id);
    });
    level.listened = button;
}

// The button is held weakly: if it is already gone there is nothing to remove, and the record is
// cleared either way. Calling this twice does no harm.
void MapIslandView::unlisten(Level& level) {
    if (auto old = level.listened.lock(); old && level.click) old->removeEventListener(level.click);
    level.click = 0;
    level.listened.reset();
}

void MapIslandView::writeOrdinal(const Level& level) {
    if (auto button = buttonOf(level)) ButtonUtils::setSimpleButtonText(*button, "level", std::to_string(level.ordinalId));
}

// A null `stars` hides the three stars, as for a locked level. Otherwise all three show, won or
// empty: with the first and second won, the frames are 2, 2 and 1.
void MapIslandView::showStars(const Level& level, const LevelStars* stars) {
    const bool won[3] = {stars && stars->first(), stars && stars->second(), stars && stars->third()};
    for (int k = 0; k < 3; ++k) {
        auto star = childOf<vector::MovieClip>(level.clip.get(), "star_" + std::to_string(k + 1));
        if (!star) continue;
        star->setVisible(stars != nullptr);
        if (stars)
            star->gotoAndStop(won[k] ? 2 : 1);
        else
            star->stop();
    }
}

void MapIslandView::lockLevel(uint32_t id) {
    Level* l = levelAt(id);
    if (!l) return;
    // A locked level loses its click listener as well as having its button disabled below.
    // listen() restores both when the level is passed or becomes current.
    unlisten(*l);
    l->clip->gotoAndStop(BTN_LOCKED_LEVEL_FRAME);
    showStars(*l, nullptr);
    auto button = buttonOf(*l);
    if (button) button->setEnabled(false);
    writeOrdinal(*l);
    ButtonUtils::removeButtonSounds(button);
    l->clip->setCacheAsBitmap(true);
}

void MapIslandView::setLevelAsPassed(uint32_t id, const LevelStars& levelStars) {
    Level* l = levelAt(id);
    if (!l) return;
    // A level already on the passed frame keeps its button and listener; only its stars and number
    // are refreshed.
    if (l->clip->currentFrame() != BTN_PASSED_LEVEL_FRAME) {
        l->clip->gotoAndStop(BTN_PASSED_LEVEL_FRAME);
        listen(*l);
    }
    showStars(*l, &levelStars);
    // Written after the frame change, so the number goes to the button that is now on show.
    writeOrdinal(*l);
    l->clip->setCacheAsBitmap(true);
}

// Shows the level as current and brings the player's mark to it. The callback runs before this
// returns when the level is unknown, when the mark is first made or when there is no tween
// manager; otherwise it runs at the end of the hop.
void MapIslandView::setLevelAsCurrent(uint32_t id, std::function<void()> callback, const LevelStars& stars) {
    Level* l = levelAt(id);
    if (!l) {
        // A level the route has no clip for: nothing to show, and the caller goes on.
        Log::w("MapIslandView", "no level clip level_" + std::to_string(id) + " on island " + std::to_string(islandId_));
        if (callback) callback();
        return;
    }
    // Set before drawFriendsMarks, which reads it to decide which friends' marks have stars.
    lastCurrentLevelId_ = id;
    if (l->clip->currentFrame() != BTN_CURRENT_LEVEL_FRAME) {
        l->clip->gotoAndStop(BTN_CURRENT_LEVEL_FRAME);
        listen(*l);
    }
    showStars(*l, &stars);
    writeOrdinal(*l);
    auto button = buttonOf(*l);
    // listen() may just have added the sounds, so they are taken off before being added again.
    ButtonUtils::removeButtonSounds(button);
    ButtonUtils::addButtonSounds(button);
    drawFriendsMarks();
    // Turns off the bitmap cache that lockLevel or setLevelAsPassed may have switched on for this
    // clip.
    l->clip->setCacheAsBitmap(false);

    const display::Point target = markPosition(id);
    // The first time there is no earlier place to hop from, so the mark is put straight on its
    // level.
    if (!playerMark_) {
        playerMark_ = std::make_shared<MapPlayerMark>(static_cast<int>(id), true);
        playerMark_->addPlayer(photoURL());
        playerMark_->setX(target.x);
        playerMark_->setY(target.y);
        restackMarks();
        joinPlayerMark();
        if (callback) callback();
        return;
    }
    // The new level is set before the hop because joinPlayerMark compares it with the friends'
    // marks. The mark is shown again since an earlier join may have hidden it.
    playerMark_->setLevelId(static_cast<int>(id));
    playerMark_->setVisible(true);
    std::weak_ptr<bool> alive = alive_;
    hopPlayerMark(target, [this, alive, callback] {
        if (alive.expired()) return;
        joinPlayerMark();
        if (callback) callback();
    });
}

void MapIslandView::hopPlayerMark(const display::Point& target, std::function<void()> done) {
    auto mark = playerMark_;
    auto tweens = StarlingEnv::tweens();
    // Without a tween manager the mark jumps to its place and `done` runs at once. The scale is
    // reset in case an earlier hop left it stretched.
    if (!tweens) {
        mark->setX(target.x);
        mark->setY(target.y);
        mark->setScaleY(1);
        done();
        return;
    }
    // Ends a hop still under way, so that two do not pull at the mark. The new one starts from
    // wherever the mark is now.
    tweens->killTweensOf(mark.get());
    MapPlayerMark* m = mark.get();
    auto x = [m] { return double(m->x()); };
    auto y = [m] { return double(m->y()); };
    auto sy = [m] { return double(m->scaleY()); };
    auto setXf = [m](double v) { m->setX(float(v)); };
    auto setYf = [m](double v) { m->setY(float(v)); };
    auto setSy = [m](double v) { m->setScaleY(float(v)); };
    // The top of the hop lies halfway along and 20 above the middle: from (100, 200) to (140, 180)
    // it is (120, 170).
    const float midX = (m->x() + target.x) / 2, midY = (m->y() + target.y) / 2 - HOP_RISE;
    std::weak_ptr<tween::TweenManager> weakTweens = tweens;
    std::weak_ptr<MapPlayerMark> weakMark = mark;
    // The hop has two legs of 0.5 seconds each: up to the midpoint while stretching to 1.1, then
    // down to the target and back to scale 1. `done` runs only after the second.
    tweens->to(mark, HOP_SECONDS)
        .prop("x", x, setXf, midX)
        .prop("y", y, setYf, midY)
        .prop("scaleY", sy, setSy, HOP_SCALE_Y)
        .ease(tween::Ease::cubicIn())
        .tieTo(mark)
        .onComplete([=] {
            // The accessors hold a plain pointer to the mark, so the second leg starts only if the
            // mark still exists. `target` was copied into this lambda, so it does not depend on
            // the caller's variable.
            auto manager = weakTweens.lock();
            auto owner = weakMark.lock();
            if (!manager || !owner) return;
            manager->to(owner, HOP_SECONDS)
                .prop("x", x, setXf, target.x)
                .prop("y", y, setYf, target.y)
                .prop("scaleY", sy, setSy, 1)
                .ease(tween::Ease::cubicOut())
                .tieTo(owner)
                .onComplete(done);
        });
}

// The ordinal is the number written on the button. It shows at the next lockLevel,
// setLevelAsPassed or setLevelAsCurrent, so call this before them.
void MapIslandView::setLevelId(uint32_t id, uint32_t ordinalId) {
    if (Level* l = levelAt(id)) {
        l->id = id;
        l->ordinalId = ordinalId;
    }
}

// Clears the totem's place in the route, if it has one, and keeps the totem for play() and
// pause(). A second call replaces the first totem.
void MapIslandView::addTotem(int id, std::shared_ptr<MapTotemView> totem) {
    if (auto place = childOf<vector::DisplayObjectContainer>(routeView_.get(), "totem_" + std::to_string(id))) {
        place->setVisible(true);
        place->removeChildren();
    }
    totemView_ = std::move(totem);
}

// Turning the tint off sets an empty filter list, which clears the earlier one.
void MapIslandView::setFiltered(bool on) {
    std::vector<std::shared_ptr<const vector::BitmapFilter>> filters;
    if (on)
        filters.push_back(std::make_shared<vector::ColorMatrixFilter>(SEPIA_FILTER_MATRIX));
    routeView_->setFilters(filters);
    titleMC_->setFilters(filters);
    marksContainer_->setFilters(filters);
}

void MapIslandView::lock() {
    setFiltered(true);
    if (bg_) bg_->lock();
    // A repeated lock() reuses the lock clip. Its label stays hidden until one of the show...Label
    // methods gives it a text.
    if (!lockMC_) {
        lockMC_ = clipOrEmpty(factory_, LOCK_CLIP);
        if (auto label = lockLabelOf(lockMC_)) label->setVisible(false);
        addChild(lockMC_);
    }
    // Set before the redraw, because friends' marks on a locked island are made without stars.
    locked_ = true;
    drawFriendsMarks();
}

void MapIslandView::unlockLevel(uint32_t levelId, std::function<void()> callback) {
    // With no lock on show there is nothing to fade, and the level becomes current at once.
    if (!lockMC_) {
        setLevelAsCurrent(levelId, std::move(callback));
        return;
    }
    setFiltered(false);
    locked_ = false;
    if (bg_) bg_->unlock();
    // Moving the clip out empties lockMC_ before the fade starts, so a lock() during the fade
    // makes a new clip. The callback holds the old one until it has been removed.
    auto lockClip = std::move(lockMC_);
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive, levelId, callback, lockClip] {
        lockClip->removeFromParent();
        if (!alive.expired()) setLevelAsCurrent(levelId, callback);
    };
    auto tweens = StarlingEnv::tweens();
    if (!tweens) {
        done();
        return;
    }
    vector::MovieClip* clip = lockClip.get();
    tweens->to(lockClip, LOCK_FADE_SECONDS)
        .prop("alpha", [clip] { return double(clip->alpha()); }, [clip](double v) { clip->setAlpha(float(v)); }, 0)
        .tieTo(alive_)
        .onComplete(done);
}

void MapIslandView::showWillBeAddedSoonLabel() {
    if (auto label = lockLabelOf(lockMC_)) {
        label->setText(loc("island_is_not_available_label"));
        label->setVisible(true);
    }
}

void MapIslandView::showLockedLabel() {
    if (auto label = lockLabelOf(lockMC_)) {
        label->setText(loc("tooltip_map_island_locked"));
        label->setVisible(true);
    }
}

// A state that is not a movie clip arrives as null, so `each` has to accept null.
void MapIslandView::forEachLevelButtonState(void (*each)(vector::MovieClip*)) const {
    for (const Level& l : levels_)
        if (auto button = buttonOf(l))
            ButtonUtils::forEachState(*button, [each](const std::shared_ptr<vector::DisplayObject>& state) {
                each(dynamic_cast<vector::MovieClip*>(state.get()));
            });
}

void MapIslandView::play() {
    paused_ = false;
    forEachLevelButtonState(playMovieClipRecursively);
    if (totemView_) {
        totemView_->play();
        if (audio_) audio_->resumePausableChannels();
    }
}

void MapIslandView::pause() {
    paused_ = true;
    forEachLevelButtonState(stopMovieClipRecursively);
    if (totemView_) {
        totemView_->pause();
        if (audio_) audio_->pausePausableChannels();
    }
}

std::string MapIslandView::photoURL() const {
    const auto& services = MapServices::instance();
    return services.photoURL ? services.photoURL() : std::string();
}

void MapIslandView::destroyFriendsMarks() {
    for (const auto& mark : friendsMarks_) {
        mark->destroy();
        mark->removeFromParent();
    }
    friendsMarks_.clear();
}

// Rebuilds the friends' marks from nothing, one for each level where friends stand. While the
// progress is not fetched there are none, and only the player's mark is put back.
void MapIslandView::drawFriendsMarks() {
    destroyFriendsMarks();
    const PlayerProgress* progress = MapServices::instance().progress;
    if (progress && progress->isFriendsProgressFetched()) {
        for (uint32_t n = 1; n <= levels_.size(); ++n) {
            const auto friends = progress->getFriendIdsAtLevel(islandId_, n);
            if (friends.empty()) continue;
            // With level 5 current, marks on levels 1 to 5 have stars and those from 6 on do not.
            // Zero means no level has been made current yet, and then all have them unless the
            // island is locked.
            const bool haveStars = !locked_ && (n <= lastCurrentLevelId_ || lastCurrentLevelId_ == 0);
            auto mark = std::make_shared<MapPlayerMark>(static_cast<int>(n), haveStars,
                                                        MapIslandsInfoStorage::getFriendMarkDirection(islandId_, n));
            for (const auto& id : friends) mark->addFriend(id);
            const display::Point p = markPosition(n);
            mark->setX(p.x);
            mark->setY(p.y);
            friendsMarks_.push_back(mark);
        }
        // Marks with a smaller y come first, so those lower on the screen are drawn over them.
        // Marks at equal height keep their level order.
        std::stable_sort(friendsMarks_.begin(), friendsMarks_.end(),
                         [](const auto& a, const auto& b) { return depthSort(*a, *b) < 0; });
    }
    restackMarks();
    // The rebuilt marks no longer hold the player's photo, so the join has to be made again.
    if (playerMark_) joinPlayerMark();
}

void MapIslandView::restackMarks() {
    for (const auto& mark : friendsMarks_) marksLayer_->addChild(mark);
    // Added last, to stand above the friends' marks.
    if (playerMark_) marksLayer_->addChild(playerMark_);
}

// When friends have a mark on the TOP side at the player's level, the player's photo goes into it
// and the separate mark is hidden, so the two do not cover each other.
void MapIslandView::joinPlayerMark() {
    if (!playerMark_) return;
    for (const auto& mark : friendsMarks_)
        if (mark->levelId() == playerMark_->levelId() && mark->side() == MapPlayerMark::TOP) {
            mark->addPlayer(photoURL());
            playerMark_->setVisible(false);
            return;
        }
}

void MapIslandView::onFriendsProgressFetched() { drawFriendsMarks(); }

void MapIslandView::removePlayerMark() {
    if (playerMark_) {
        if (auto tweens = StarlingEnv::tweens()) tweens->killTweensOf(playerMark_.get());
        playerMark_->destroy();
        playerMark_->removeFromParent();
        playerMark_.reset();
    }
    // Rebuilding also drops the player's photo from a friends' mark it had joined.
    drawFriendsMarks();
}

void MapIslandView::setX(float v) {
    vector::Sprite::setX(v);
    // The background is not a child of this view, so it has to be moved separately.
    if (bg_) bg_->setX(v);
}

// Runs once, whether the owner calls it or the destructor does.
void MapIslandView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    NotificationCenter::removeObserver(PlayerNotifications::FRIENDS_PROGRESS_FETCHED, *this, "onFriendsProgressFetched");
    for (Level& l : levels_) unlisten(l);
    destroyFriendsMarks();
    if (playerMark_) {
        if (auto tweens = StarlingEnv::tweens()) tweens->killTweensOf(playerMark_.get());
        playerMark_->destroy();
        playerMark_->removeFromParent();
        playerMark_.reset();
    }
    // The background stands on the GPU root: it goes with the view.
    if (bg_) bg_->destroy();
    bg_.reset();
    totemView_.reset();
}

}  // namespace game
