/*
 * Turns pans, selections and level results into movement of the island strip, around one selected
 * island number that the view, the title and the totem follow. A pan runs through onOffsetStart,
 * onOffsetChanged and onOffsetEnd and ends in selectIsland, which also serves direct calls. Island
 * numbers start at 1, while the controller vector and buildRange count from 0. Until createView
 * has run, a selection is merely noted. Callbacks that may come late, such as the camera's, test
 * alive_ before they touch the controller.
 */
#include "map/MapController.h"

#include <algorithm>
#include <cmath>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "configuration/IslandsStorage.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"

namespace game {

// Picks the island on which a released pan comes to rest. A fast pan goes one island on from the
// selected one however far it went; direction -1 leads to higher numbers. A slow pan is judged by
// position.
int SwipeConstants::islandAfterPan(int selected, double target, double start, double indent, double topSpeed,
                                   int direction, int numIslands) {
    int island = selected;
    if (topSpeed >= MIN_FAST_SWIPE_VELOCITY && std::fabs(target - start) >= MIN_FAST_SWIPE_OFFSET) {
        island = selected + (direction == -1 ? 1 : direction == 1 ? -1 : 0);
    } else {
        // p is how far left the strip stands and t how far it must go to leave an island. If w
        // were 1000 and t 200, direction -1 from island 2 (p = 1000) gives floor(950 / 1000) + 2 =
        // 2 at p = 1150, but floor(1050 / 1000) + 2 = 3 at p = 1250. With direction 1, p = 850
        // stays on 2 and p = 750 gives 1. Without a direction the nearest island wins.
        const double p = -target, w = indent, t = w * MIN_SLOW_SWIPE_OFFSET_MULTIPLIER;
        if (direction == -1)
            island = int(std::floor((p - t) / w)) + 2;
        else if (direction == 1)
            island = -int(std::floor((-p - t) / w));
        else
            island = int(std::floor(p / w + 0.5)) + 1;
    }
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(island, 1, std::max(1, numIslands));
}

MapController::MapController(std::shared_ptr<anim::MovieClip> title) {
    const auto& servers = IslandsStorage::ISLANDS();
    numIslands_ = int(MapIslandViewDataContainer::ISLANDS_COUNT);
    // The strip may be longer than the catalogue. With 3 catalogue islands out of 5, islands 4 and
    // 5 become NotAvailableIsland, and of these just island 4, the first after the catalogue, gets
    // true.
    for (int i = 1; i <= numIslands_; ++i) {
        if (int(servers.size()) > i - 1)
            islandControllers_.push_back(
                std::make_unique<MapIslandController>(servers[i - 1], i == numIslands_, &intermediateObjectFactory_));
        else
            islandControllers_.push_back(std::make_unique<MapIslandController>(
                std::make_shared<NotAvailableIsland>(uint32_t(i), i - 1 == int(servers.size())), i == numIslands_,
                &intermediateObjectFactory_));
    }
    const auto& services = MapServices::instance();
    selectedIslandId_ = std::clamp<uint32_t>(services.currentLevel().island(), 1, uint32_t(numIslands_));
    // Until the download is complete, a player whose level lies further on starts at the last
    // preloaded island.
    if (!services.bgLoadingComplete()) selectedIslandId_ = std::min(selectedIslandId_, PRELOADED_ISLANDS);
    islandTitleView_ = std::make_unique<IslandTitleView>(std::move(title), int(servers.size()));
    setTitle();
    // The device-motion parallax, advanced by the shared animator; it starts once
    // every island view is built.
    parallax_ = MapParallaxFactory::create();
    if (const auto& animator = anim::Settings::animator()) animator->resume(parallax_.get());
    parallax_->addEventListener(Parallax::CHANGE, [this](runtime::Event&) {
        if (parallax_) onParallaxChange(parallax_->getX(), parallax_->getY());
    });
}

MapController::~MapController() {
    // Expiring alive_ first silences late callbacks before the things they use are taken apart.
    // The animator was given a raw pointer, so parallax_ leaves it before being destroyed.
    alive_.reset();
    if (parallax_) {
        if (const auto& animator = anim::Settings::animator()) animator->remove(parallax_.get());
        parallax_->destroy();
        parallax_.reset();
    }
    if (view_) view_->dispose();
}

MapIslandController* MapController::islandController(uint32_t island) const {
    return island >= 1 && island <= islandControllers_.size() ? islandControllers_[island - 1].get() : nullptr;
}

void MapController::createView(std::function<void()> viewInitedCallback, std::function<void()> mapReadyCallback) {
    // A second call returns without using its callbacks.
    if (view_) return;
    mapReadyCallback_ = std::move(mapReadyCallback);
    std::vector<MapIslandController*> islands;
    for (auto& c : islandControllers_) islands.push_back(c.get());
    std::weak_ptr<bool> alive = alive_;
    // An island built once the map is in use shows its lock's text at once.
    auto viewInited = [this, alive, callback = std::move(viewInitedCallback)] {
        // view_ is still null while the StarlingMapView constructor runs, so a view built in there
        // skips the labels; onMapReady brings them up to date.
        if (!alive.expired() && view_ && view_->ready()) updateLockedLabels();
        if (callback) callback();
    };
    view_ = std::make_shared<StarlingMapView>(
        islands, islandController(selectedIslandId_), std::move(viewInited),
        [this, alive] {
            if (!alive.expired()) onAllViewsInited();
        },
        [this, alive] {
            if (!alive.expired()) onMapReady();
        });
    view_->setOffsetStartHandler([this] { onOffsetStart(); });
    view_->setOffsetChangedHandler([this](double dx) { onOffsetChanged(dx); });
    view_->setOffsetEndHandler([this](int direction) { onOffsetEnd(direction); });
    viewTweenTargetX_ = viewStartOffsetX_ = view_->stripX();
}

void MapController::onMapReady() {
    updateLockedLabels();
    viewTweenTargetX_ = viewStartOffsetX_ = view_->stripX();
    if (auto callback = std::move(mapReadyCallback_)) callback();
    parallaxRunning_ = true;
    if (parallax_) parallax_->start();
}

void MapController::onAllViewsInited() { updateLockedLabels(); }

void MapController::onOffsetStart() {
    // A touch in mid-scroll takes over from where the strip stands now, not from where it was
    // heading.
    viewStartOffsetX_ = viewTweenTargetX_ = view_->stripX();
    shiftWasStarted_ = true;
    view_->camera().stop();
}

void MapController::onOffsetChanged(double dx) {
    // Keeps the last three speeds, without sign, and their peak, so a finger that slows just
    // before lifting can still count as fast. Steps of 3, -6 and 1.5 give 10, 20 and 5, with a
    // peak of 20.
    lastVelocities_ = {lastVelocities_[1], lastVelocities_[2], std::fabs(dx / 0.3)};
    maxLastVelocity_ = *std::max_element(lastVelocities_.begin(), lastVelocities_.end());
    // Added to the tween's target because the strip itself lags behind it.
    viewTweenTargetX_ += dx;
    const double indent = view_->islandIndent();
    // A touch moves the strip by at most one island.
    if (std::fabs(viewTweenTargetX_ - viewStartOffsetX_) > indent)
        viewTweenTargetX_ = viewStartOffsetX_ + (viewTweenTargetX_ > viewStartOffsetX_ ? indent : -indent);
    const double p = -viewTweenTargetX_;
    if (p < view_->leftBound()) viewTweenTargetX_ = -view_->leftBound();
    if (p > view_->rightBound()) viewTweenTargetX_ = -view_->rightBound();
    view_->camera().moveTo(viewTweenTargetX_, 0.15);
}

void MapController::onOffsetEnd(int direction) {
    if (!shiftWasStarted_) return;
    shiftWasStarted_ = false;
    const int island = SwipeConstants::islandAfterPan(int(selectedIslandId_), viewTweenTargetX_, viewStartOffsetX_,
                                                      view_->islandIndent(), maxLastVelocity_, direction, numIslands_);
    // Cleared so that this pan's speed cannot make the next one count as fast. selectIsland runs
    // even for an unchanged island, which brings a half-moved strip back to rest.
    lastVelocities_ = {0, 0, 0};
    maxLastVelocity_ = 0;
    selectIsland(uint32_t(island));
}

bool MapController::allowedByDownload(uint32_t island) const {
    return island <= PRELOADED_ISLANDS || MapServices::instance().bgLoadingComplete();
}

// Scrolls to the island, or back to the selected one when the request is out of range, not yet
// downloaded or already selected; the callback waits for the end of the scroll in each case. The
// number, title and selection handler change as the scroll starts.
void MapController::selectIsland(uint32_t island, std::function<void()> callback) {
    // With no strip to move, an allowed number is stored for createView to open on.
    if (!view_) {
        if (island >= 1 && island <= uint32_t(numIslands_) && allowedByDownload(island)) selectedIslandId_ = island;
        if (callback) callback();
        return;
    }
    const uint32_t from = selectedIslandId_;
    StarlingMapIslandView* previous = &islandController(selectedIslandId_)->getView();
    bool cancelled = false;
    if (island < 1 || island > uint32_t(numIslands_)) {
        cancelled = true;
    } else if (!allowedByDownload(island)) {
        if (auto& show = MapServices::instance().showBgLoadingDialog) show();
        // Mended: the caller still hears the end of the scroll back, so a queue
        // waiting on it goes on and the map keeps its input.
        cancelled = true;
    } else {
        cancelled = island == selectedIslandId_;
        selectedIslandId_ = island;
    }
    // Every island the scroll passes has its place on the strip before it moves.
    view_->buildRange(int(from) - 1, int(selectedIslandId_) - 1);
    view_->setEnable(false);
    view_->pause();
    StarlingMapIslandView* target = &islandController(selectedIslandId_)->getView();
    const double indent = view_->islandIndent();
    // Time grows with distance: at an indent of 1000, a target 2000 away takes twice
    // SCROLL_TIME_PER_INDENT, while one 100 away gets the minimum of 0.4 times.
    const double time =
        std::max(SCROLL_TIME_PER_INDENT * 0.4, SCROLL_TIME_PER_INDENT * std::fabs((target->x() + view_->stripX()) / indent));
    view_->startScrolling(previous, target);
    viewTweenTargetX_ = -target->x();
    std::weak_ptr<bool> alive = alive_;
    view_->camera().moveTo(viewTweenTargetX_, time, [this, alive, previous, callback] {
        if (alive.expired()) return;
        view_->endScrolling(previous);
        // Input returns before the callback, which may start another scroll and switch it off
        // again; the reverse order would leave it on during that scroll.
        view_->setEnable(true);
        if (callback) callback();
    });
    view_->play();
    // showTotem draws on the selected island alone, so a real change of island has to ask again.
    if (!cancelled) showTotem();
    setTitle();
    if (islandSelectedHandler_) islandSelectedHandler_();
}

void MapController::unlockLevel(const LevelId& levelId, std::function<void()> callback) {
    std::weak_ptr<bool> alive = alive_;
    // Looks the controller up when it runs, because a scroll may come first. The callback travels
    // on through the unlocking into showTotem, which runs it or hands it on.
    auto unlockHere = [this, alive, levelId, callback] {
        if (alive.expired()) return;
        MapIslandController* controller = islandController(selectedIslandId_);
        if (!controller) {
            if (callback) callback();
            return;
        }
        controller->unlockLevel(levelId.level(), [this, alive, callback] {
            if (!alive.expired()) showTotem(callback);
        });
        updateLockedLabels();
    };
    if (selectedIslandId_ != levelId.island()) {
        selectIsland(levelId.island(), [this, alive, levelId, unlockHere, callback] {
            if (alive.expired()) return;
            // Opening level 1 of another island clears the player mark everywhere, so the island
            // left behind does not keep one.
            if (levelId.level() == 1)
                for (auto& c : islandControllers_) c->removePlayerMark();
            if (selectedIslandId_ == levelId.island())
                unlockHere();
            else if (callback)
                callback();  // the scroll was refused: nothing opens, the caller goes on
        });
        return;
    }
    unlockHere();
}

void MapController::showPassedLevelStars(const LevelId& levelId, const LevelStars& levelStars,
                                         std::function<void()> callback) {
    MapIslandController* controller = islandController(levelId.island());
    if (!controller) {
        if (callback) callback();
        return;
    }
    controller->showPassedLevelStars(levelId.level(), levelStars, std::move(callback));
    // Reads the stars right after the call, without waiting for the callback.
    setTitle();
}

void MapController::showTotem(std::function<void()> callback) {
    const auto& services = MapServices::instance();
    const std::optional<LevelId> level = services.totemLevel ? services.totemLevel() : std::nullopt;
    if (!level) {
        if (callback) callback();
        return;
    }
    if (totemLevel_) hideTotem();
    // Recorded even if the check below fails. With the totem on island 3 and island 2 selected,
    // nothing is drawn now, but selecting 3 calls showTotem again.
    totemLevel_ = level;
    const uint32_t min = services.minTotemAvailableLevel ? services.minTotemAvailableLevel() : 0;
    MapIslandController* controller = islandController(level->island());
    if (controller && level->island() == selectedIslandId_ &&
        IslandsStorage::getLevelOrdinalLevelId(services.currentLevel()) >= min) {
        controller->showTotem(level->level(), std::move(callback));
        controller->lockLevel(level->level());
        return;
    }
    if (callback) callback();
}

void MapController::hideTotem() {
    if (!totemLevel_) return;
    if (MapIslandController* controller = islandController(totemLevel_->island())) controller->hideTotem(totemLevel_->level());
    totemLevel_.reset();
}

void MapController::showAnimationStartMiniGame(const LevelId& levelId) {
    const auto& services = MapServices::instance();
    const uint32_t min = services.minTotemAvailableLevel ? services.minTotemAvailableLevel() : 0;
    // The same level threshold as for the totem, though the island need not be the selected one.
    if (IslandsStorage::getLevelOrdinalLevelId(services.currentLevel()) < min) return;
    if (MapIslandController* controller = islandController(levelId.island()))
        controller->showAnimationStartMiniGame(levelId.level());
}

void MapController::updateProgress() {
    // The totem comes off before the islands are updated and is placed afresh afterwards, as its
    // level may have changed.
    hideTotem();
    const auto last = IslandsStorage::lastLevelId();
    for (auto& c : islandControllers_) {
        c->removePlayerMark();
        c->updateProgress();
        c->updateLockedLabel(last);
    }
    showTotem();
    setTitle();
}

void MapController::updateLockedLabels() {
    const auto last = IslandsStorage::lastLevelId();
    for (auto& c : islandControllers_) c->updateLockedLabel(last);
}

void MapController::setTitle() {
    MapIslandController* controller = islandController(selectedIslandId_);
    if (!islandTitleView_ || !controller) return;
    islandTitleView_->setIslandTitle(int(selectedIslandId_), controller->currentStars(), controller->maxStars());
    islandTitleView_->setActiveIsland(selectedIslandId_);
}

void MapController::pause() {
    if (view_) view_->pause();
}

void MapController::play() {
    if (view_) view_->play();
}

void MapController::setMapVisibility(bool value) {
    if (!view_) return;
    view_->setVisible(value);
    if (value)
        view_->play();
    else
        view_->pause();
}

void MapController::pauseParallax() {
    // Pauses are counted: after two, the first resume changes nothing and the second starts the
    // motion.
    if (++parallaxCount_ != 1) return;
    parallaxRunning_ = false;
    if (parallax_) parallax_->stop();
}

void MapController::resumeParallax() {
    if (--parallaxCount_ > 0) return;
    // A resume without a pause takes the count to -1; back at 0, the next pause stops the motion
    // as usual.
    parallaxCount_ = 0;
    parallaxRunning_ = true;
    // Each start takes the device's present attitude as the new zero point.
    if (parallax_) parallax_->start();
}

void MapController::onParallaxChange(double x, double y) {
    // Changes arriving while paused do not reach the camera.
    if (view_ && parallaxRunning_) view_->camera().parallax(x * PARALLAX_RANGE, y * PARALLAX_RANGE);
}

}  // namespace game
