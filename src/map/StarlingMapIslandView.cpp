#include "map/StarlingMapIslandView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "anim/MovieClip.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "screen/stage3d/StarlingUtil.h"
#include "display/ColorMatrixFilter.h"
#include "map/MapClipUtils.h"
#include "map/MapServices.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/RemotePhotoSource.h"
#include "tween/TweenManager.h"

namespace game {

const std::array<float, 20> StarlingMapIslandView::SEPIA_FILTER_MATRIX = {
    0.4f, 0.4f, 0.4f, 0, 0, 0.35f, 0.35f, 0.35f, 0, 0, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0, 1, 0};

namespace {
constexpr const char* LOCK_TIMELINE = "MapIslandLock";
constexpr const char* LOCK_LABEL = "tf__island_is_not_available_label";

std::shared_ptr<display::ColorMatrixFilter> sepia() {
    return std::make_shared<display::ColorMatrixFilter>(StarlingMapIslandView::SEPIA_FILTER_MATRIX);
}

bool isRouteMark(const std::string& name) {
    return name.find("level_") != std::string::npos || name.find("totem_") != std::string::npos;
}
}  // namespace

StarlingMapIslandView::StarlingMapIslandView(const runtime::Json& viewData, uint32_t islandId,
                                             std::function<void(uint32_t)> onLevelSelected,
                                             std::function<void()> onTotemSelected, bool locked)
    : islandId_(islandId),
      viewData_(viewData),
      onLevelSelectedCallback_(std::move(onLevelSelected)),
      onTotemSelectedCallback_(std::move(onTotemSelected)) {
    bgLayer_ = std::make_shared<display::Sprite>();
    routeLayer_ = std::make_shared<display::Sprite>();
    topLayer_ = std::make_shared<display::Sprite>();
    addChild(bgLayer_);
    addChild(routeLayer_);
    addChild(topLayer_);
    resize_ = std::make_unique<ResizeIslandComponent>();

    bg_ = std::make_shared<StarlingMapIslandBgView>(viewData_, locked);
    bg_->setPivotX(CENTER_X);
    bg_->setPivotY(CENTER_Y);
    bg_->setX(CENTER_X);
    bg_->setY(CENTER_Y);
    std::weak_ptr<bool> alive = alive_;
    bg_->onRoutesContainerCreated = [this, alive](const std::shared_ptr<display::DisplayObjectContainer>& container) {
        if (alive.expired() || !routeView_) return;
        StarlingUtil::addInSamePlace(routeView_, *container, 0);
    };
    bg_->onRoutesContainerRemoving = [this, alive](const std::shared_ptr<display::DisplayObjectContainer>& container) {
        if (alive.expired() || !routeView_ || routeView_->parent() != container.get()) return;
        StarlingUtil::addInSamePlace(routeView_, *routeLayer_);
    };
    bgLayer_->addChild(bg_);

    routeView_ = SMovieClip::create(viewData_.value("route", std::string()), false);
    if (routeView_) {
        routeView_->setX(CENTER_X);
        routeView_->setY(CENTER_Y);
        if (auto* path = routeView_->part("path")) path->setTouchable(false);
        routeLayer_->addChild(routeView_);
        for (uint32_t n = 1;; ++n) {
            auto levelClip = sharedClipOf(routeView_.get(), "level_" + std::to_string(n));
            if (!levelClip) break;
            if (auto* totem = routeView_->part("totem_" + std::to_string(n))) totem->setVisible(false);
            levels_.push_back(std::make_unique<MapIslandLevelItemView>(
                levelClip, n,
                [this, alive](uint32_t id) {
                    if (alive.expired() || isScrolling_) return;
                    if (onLevelSelectedCallback_) onLevelSelectedCallback_(id);
                },
                [this, alive] {
                    if (!alive.expired() && onTotemSelectedCallback_) onTotemSelectedCallback_();
                }));
        }
        // Marks lower on the screen are drawn over those above them; other parts keep their places.
        std::vector<int> slots;
        std::vector<std::shared_ptr<display::DisplayObject>> marks;
        for (int i = 0; i < routeView_->numChildren(); ++i) {
            auto child = routeView_->getChildAt(i);
            if (isRouteMark(child->name())) {
                slots.push_back(i);
                marks.push_back(child);
            }
        }
        std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
        for (std::size_t k = 0; k < marks.size(); ++k) routeView_->setChildIndex(marks[k].get(), slots[k]);
        routeView_->setVisible(false);
    }
    marksContainer_ = std::make_shared<display::Sprite>();
    addChild(marksContainer_);

    resize_->addItemAlign(bg_, ResizeComponent::CENTER);
    if (routeView_) resize_->addItemAlign(routeView_, ResizeComponent::CENTER);
    // Once the full art is in, the route rides in its routes container, inside the
    // scaled background. Its alignment is that of its own layer: a resize lifts it
    // back there, aligns it with the background and puts it in again, so it lies
    // where a route placed at the new size would.
    resize_->beforeUpdate = [this] {
        routeHolder_ = nullptr;
        if (!routeView_ || !routeView_->parent() || routeView_->parent() == routeLayer_.get()) return;
        routeHolder_ = routeView_->parent();
        routeIndex_ = routeHolder_->getChildIndex(routeView_.get());
        StarlingUtil::addInSamePlace(routeView_, *routeLayer_);
    };
    resize_->afterUpdate = [this] {
        if (routeHolder_ && routeView_) {
            display::DisplayObjectContainer* holder = std::exchange(routeHolder_, nullptr);
            StarlingUtil::addInSamePlace(routeView_, *holder, std::max(0, routeIndex_));
        }
        // The player's mark stands at its level's mark again.
        if (playerMark_ && playerMarkLevel_ > 0) {
            const double orientation = markOrientationAt(playerMarkLevel_);
            const display::Point anchor = anchorOf(playerMarkLevel_, orientation);
            playerMark_->setX(anchor.x);
            playerMark_->setY(anchor.y);
            playerMark_->setOrientation(orientation);
        }
    };

    pause();
    if (locked) lock();
    NotificationCenter::addObserver(PlayerNotifications::SOCIAL_DATA_UPDATE, *this, "onSocialDataUpdate");
    NotificationCenter::addObserver(SocialNotification::SOCIAL_DISCONNECT, *this, "onSocialDisconnect");
}

StarlingMapIslandView::~StarlingMapIslandView() { alive_.reset(); }

NotificationHandler StarlingMapIslandView::notificationHandler(std::string_view method) {
    static const NotificationHandlers<StarlingMapIslandView> handlers{
        {"onSocialDataUpdate", &StarlingMapIslandView::onSocialDataUpdate},
        {"onSocialDisconnect", &StarlingMapIslandView::onSocialDisconnect},
    };
    return handlers.bind(*this, method);
}

MapIslandLevelItemView* StarlingMapIslandView::level(uint32_t id) const {
    return id >= 1 && id <= levels_.size() ? levels_[id - 1].get() : nullptr;
}

void StarlingMapIslandView::setIdleState(bool isTarget) {
    if (isTarget) {
        if (routeView_ && !locked_) routeView_->setVisible(true);
        bg_->requestView();
    } else if (routeView_) {
        routeView_->setVisible(false);
    }
}

void StarlingMapIslandView::setScrollingState(bool, bool isCurrent) {
    // The island being left keeps its full background while it is there.
    if (isCurrent && bg_->isRequested()) return;
    bg_->freeView();
    if (routeView_ && !locked_) routeView_->setVisible(true);
}

void StarlingMapIslandView::play() {
    if (!paused_) return;
    paused_ = false;
    for (auto& mark : levels_) mark->play();
    bg_->play();
}

void StarlingMapIslandView::pause() {
    if (paused_) return;
    paused_ = true;
    for (auto& mark : levels_) mark->pause();
    bg_->pause();
}

void StarlingMapIslandView::lock() {
    if (locked_) return;
    locked_ = true;
    if (routeView_ && !routeView_->filter()) routeView_->setFilter(sepia());
    if (!marksContainer_->filter()) marksContainer_->setFilter(sepia());
    if (intermediateObjectsView_ && !intermediateObjectsView_->isLocked()) intermediateObjectsView_->setLocked(sepia());
    bg_->lock();
    if (routeView_) routeView_->setVisible(false);
    lockMC_ = SMovieClip::create(LOCK_TIMELINE, false);
    if (lockMC_) {
        if (auto* label = lockMC_->part(LOCK_LABEL)) {
            label->setVisible(false);
            label->setY(label->y() - 20);
        }
        lockMC_->setX(CENTER_X);
        lockMC_->setY(CENTER_Y);
        lockMC_->setTouchable(false);
        addChild(lockMC_);
        resize_->addItemAlign(lockMC_, ResizeComponent::CENTER);
    }
    labelShown_ = false;
}

void StarlingMapIslandView::unlock(bool animate, std::function<void()> callback) {
    if (locked_) {
        locked_ = false;
        if (routeView_) routeView_->setFilter(nullptr);
        marksContainer_->setFilter(nullptr);
        if (intermediateObjectsView_ && intermediateObjectsView_->isLocked()) intermediateObjectsView_->setLocked(nullptr);
        bg_->unlock();
        if (routeView_) routeView_->setVisible(true);
    }
    if (lockMC_) {
        auto lockClip = std::move(lockMC_);
        resize_->removeItemAlign(lockClip.get());
        labelShown_ = false;
        auto tweens = StarlingEnv::tweens();
        if (animate && tweens) {
            std::weak_ptr<display::DisplayObject> weak = lockClip;
            tweens->to(lockClip, 0.7)
                .fromTo("alpha", [weak](double v) { if (auto l = weak.lock()) l->setAlpha(float(v)); }, lockClip->alpha(), 0)
                .onComplete([weak, callback] {
                    if (auto l = weak.lock()) l->removeFromParent(true);
                    if (callback) callback();
                });
            return;
        }
        lockClip->removeFromParent(true);
    }
    if (callback) callback();
}

void StarlingMapIslandView::lockLevel(uint32_t id) {
    if (auto* mark = level(id)) mark->setAsLocked();
}

void StarlingMapIslandView::setLevelData(uint32_t id, uint32_t ordinalId, bool hardLevel) {
    auto* mark = level(id);
    if (!mark) return;
    mark->setOrdinalId(ordinalId);
    mark->setHard(hardLevel);
}

void StarlingMapIslandView::setLevelAsPassed(uint32_t id, const LevelStars& levelStars, bool animate,
                                             std::function<void()> callback) {
    if (auto* mark = level(id)) mark->setAsPassed(levelStars, animate, std::move(callback));
}

void StarlingMapIslandView::setLevelAsCurrent(uint32_t id, bool unlock, std::function<void()> callback,
                                              const LevelStars& stars) {
    auto* mark = level(id);
    if (!mark) {
        // A level the route has no mark for: the caller goes on at once.
        Log::w("StarlingMapIslandView", "island " + std::to_string(islandId_) + " has no mark for level " +
                                            std::to_string(id));
        if (callback) callback();
        return;
    }
    if (mark->clip()->currentFrame() != BTN_CURRENT_LEVEL_FRAME) mark->clip()->gotoAndStop(BTN_CURRENT_LEVEL_FRAME);
    std::weak_ptr<bool> alive = alive_;
    mark->setAsCurrent(stars, unlock, [this, alive, id, callback] {
        if (alive.expired()) return;
        if (!playerMark_) {
            placeNewPlayerMark(id);
            if (callback) callback();
        } else {
            movePlayerMark(id, callback);
        }
    });
    mark->setOrdinalId(mark->ordinalId());
}

double StarlingMapIslandView::orientationOf(uint32_t levelId) const {
    if (MapServices::instance().isIPhone && islandId_ == 2) {
        if (levelId == 9) return MapPlayerMarkOrientation::LEFT;
        if (levelId == 10) return MapPlayerMarkOrientation::RIGHT;
    }
    return MapPlayerMarkOrientation::TOP;
}

double StarlingMapIslandView::markOrientationAt(uint32_t levelId) const {
    const double usual = orientationOf(levelId);
    const display::DisplayObject* content = playerMark_ ? playerMark_->contentPart() : nullptr;
    if (usual != MapPlayerMarkOrientation::TOP || !content) return usual;
    // The island view's top edge is the window's (the strip stands at the
    // window's top-left). How far the picture rises above its anchor when it
    // stands on top: its box as laid out now, moved to the top place.
    const display::Rectangle box = content->getBounds(playerMark_.get());
    const double rise = -(box.y - content->y() - playerMark_->contentDistance()) * playerMark_->scaleY();
    const display::Point anchor = anchorOf(levelId, usual);
    const display::Point top = globalToLocal(marksContainer_->localToGlobal({anchor.x, float(anchor.y - rise)}));
    if (top.y >= 0) return usual;
    // Too near the top for a wide window: the picture stands beside the level,
    // on the side of the island's middle, where the route leaves room.
    const display::Point at = globalToLocal(marksContainer_->localToGlobal(anchor));
    const display::Rectangle island = bg_ ? bg_->getBounds(this) : getBounds(this);
    return at.x > island.x + island.width / 2 ? MapPlayerMarkOrientation::LEFT : MapPlayerMarkOrientation::RIGHT;
}

display::Point StarlingMapIslandView::anchorOf(uint32_t levelId, double orientation) const {
    auto* mark = level(levelId);
    if (!mark || !mark->clip() || !mark->clip()->parent()) return {};
    const auto& clip = *mark->clip();
    const display::Point local{float(clip.x() + 28 + 36 * std::sin(orientation)),
                               float(clip.y() + 13 - 26 * std::cos(orientation))};
    const display::Point global = clip.parent()->localToGlobal(local);
    return marksContainer_->globalToLocal(global);
}

std::unique_ptr<IPhotoSource> StarlingMapIslandView::makePhotoSource() const {
    const MapServices& services = MapServices::instance();
    return std::make_unique<RemotePhotoSource>(services.photoURL ? services.photoURL() : std::string(),
                                               MapIslandViewDataContainer::DEFAULT_AVATAR(), services.imageLoader);
}

void StarlingMapIslandView::placeNewPlayerMark(uint32_t levelId) {
    if (MapServices::instance().isTotemLevel(LevelId(islandId_, levelId)) && levelId > 1) --levelId;
    playerMarkLevel_ = levelId;
    playerMark_ = std::make_shared<MapPlayerMarkView>();
    const double orientation = markOrientationAt(levelId);
    const display::Point anchor = anchorOf(levelId, orientation);
    playerMark_->setPhotoSource(makePhotoSource());
    playerMark_->setX(anchor.x);
    playerMark_->setY(anchor.y);
    playerMark_->setOrientation(orientation);
    playerMark_->setTouchable(false);
    marksContainer_->addChild(playerMark_);
}

void StarlingMapIslandView::movePlayerMark(uint32_t levelId, std::function<void()> callback) {
    playerMark_->setVisible(true);
    playerMarkLevel_ = levelId;
    const double orientation = markOrientationAt(levelId);
    playerMark_->moveTo(anchorOf(levelId, orientation), orientation, std::move(callback));
}

void StarlingMapIslandView::unlockLevel(uint32_t levelId, std::function<void()> callback) {
    if (locked_) {
        std::weak_ptr<bool> alive = alive_;
        unlock(true, [this, alive, levelId, callback] {
            if (!alive.expired()) setLevelAsCurrent(levelId, true, callback);
        });
        return;
    }
    setLevelAsCurrent(levelId, true, std::move(callback));
}

void StarlingMapIslandView::removePlayerMark() {
    if (!playerMark_) return;
    playerMark_->removeFromParent();
    playerMark_->dispose();
    playerMark_.reset();
}

void StarlingMapIslandView::showTotem(uint32_t levelId, std::function<void()> callback) {
    if (auto* mark = level(levelId))
        mark->showTotem(std::move(callback));
    else if (callback)
        callback();
}

void StarlingMapIslandView::activateTotem(uint32_t levelId, std::function<void()> callback) {
    if (auto* mark = level(levelId))
        mark->activateTotem(std::move(callback));
    else if (callback)
        callback();
}

void StarlingMapIslandView::hideTotem(uint32_t levelId) {
    if (auto* mark = level(levelId)) mark->hideTotem();
}

void StarlingMapIslandView::setLockedText() {
    if (!lockMC_) return;
    if (auto* label = lockMC_->textField(LOCK_LABEL))
        label->setText(loc(isAvailable_ ? "tooltip_map_island_locked" : "island_is_not_available_label"));
}

void StarlingMapIslandView::showLockedLabel() {
    if (!lockMC_) return;
    isAvailable_ = true;
    setLockedText();
    if (auto* label = lockMC_->part(LOCK_LABEL)) label->setVisible(true);
    labelShown_ = true;
}

void StarlingMapIslandView::showWillBeAddedSoonLabel() {
    if (!lockMC_) return;
    isAvailable_ = false;
    setLockedText();
    if (auto* label = lockMC_->part(LOCK_LABEL)) label->setVisible(true);
    labelShown_ = true;
}

void StarlingMapIslandView::hideLockedLabel() {
    if (!lockMC_) return;
    if (auto* label = lockMC_->part(LOCK_LABEL)) label->setVisible(false);
    labelShown_ = false;
}

bool StarlingMapIslandView::lockedLabelShown() const { return lockMC_ && labelShown_; }

IntermediateObjectsView* StarlingMapIslandView::getIntermediateObjectsView(const IntermediateObjectFactory& factory,
                                                                           const runtime::Json& config) {
    if (!intermediateObjectsView_ && config.is_array()) {
        intermediateObjectsView_ = std::make_shared<IntermediateObjectsView>(factory, config);
        if (locked_) intermediateObjectsView_->setLocked(sepia());
    }
    return intermediateObjectsView_.get();
}

void StarlingMapIslandView::updateOffset(double dx, double dy) {
    if (intermediateObjectsView_ && intermediateObjectsView_->visible()) intermediateObjectsView_->updateOffset(dx, dy);
}

void StarlingMapIslandView::onSocialDataUpdate() {
    if (playerMark_) playerMark_->setPhotoSource(makePhotoSource());
}

void StarlingMapIslandView::onSocialDisconnect() {
    if (playerMark_) playerMark_->setPhotoSource(nullptr);
}

void StarlingMapIslandView::dispose() {
    alive_.reset();
    if (intermediateObjectsView_) {
        intermediateObjectsView_->removeFromParent(true);
        intermediateObjectsView_.reset();
    }
    if (auto tweens = StarlingEnv::tweens())
        if (routeView_) tweens->killTweensOf(routeView_.get());
    levels_.clear();
    removePlayerMark();
    if (resize_) resize_->destroy();
    display::Sprite::dispose();
}

}  // namespace game
