/*
 * Turns the player's progress, read from MapServices, into the state of one island: a lock flag,
 * star totals and a look for each level mark. The view is made by getView() on first need; calls
 * that must show something go through it, while hiding and label calls skip a view that does not
 * exist. Taps leave as notifications, so nothing here refers back to the owning map.
 */
#include "map/MapIslandController.h"

#include "core/notifications/NotificationCenter.h"
#include "core/notifications/AppNotifications.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"

namespace game {

MapIslandController::MapIslandController(IslandPtr island, bool last,
                                         const IntermediateObjectFactory* intermediateObjectFactory)
    : island_(std::move(island)), isLast_(last), intermediateObjectFactory_(intermediateObjectFactory) {
    applyLockRule();
    // Level ids restart at 1 on each island, but marks show a running number. If the island's
    // first level has ordinal 21, the offset is 20 and level 3 shows 23.
    levelIdOffset_ = IslandsStorage::getLevelOrdinal(island_->id(), 1) - 1;
    viewData_ = MapIslandViewDataContainer::getIslandData(island_->id());
    countStars();
}

// The aliasing pointer lets island_ share ownership of the placeholder. placeholder_ is filled
// only after the delegated constructor returns, so code run from that constructor cannot use it or
// isAvailable().
MapIslandController::MapIslandController(std::shared_ptr<NotAvailableIsland> placeholder, bool last,
                                         const IntermediateObjectFactory* intermediateObjectFactory)
    : MapIslandController(IslandPtr(placeholder, placeholder.get()), last, intermediateObjectFactory) {
    placeholder_ = std::move(placeholder);
}

// The view is shared, so dropping this reference need not end it; hence the explicit dispose().
MapIslandController::~MapIslandController() {
    if (view_) view_->dispose();
}

// With the current level on island 3, islands 1 to 3 are open and 4 onwards are locked.
void MapIslandController::applyLockRule() { isLocked_ = island_->id() > MapServices::instance().currentLevel().island(); }

// Both totals restart from zero because this runs again at each refresh.
void MapIslandController::countStars() {
    const auto& services = MapServices::instance();
    currentStars_ = 0;
    maxStars_ = 0;
    for (const auto& level : island_->levelsData()) {
        currentStars_ += int(services.levelStars(level->levelId()).amount());
        maxStars_ += int(LevelStars::MAX_AMOUNT);
    }
}

StarlingMapIslandView& MapIslandController::getView() {
    if (!view_) {
        applyLockRule();
        const uint32_t islandId = island_->id();
        // The tap handlers capture the island number by value and not the controller, so they stay
        // valid whatever its lifetime.
        view_ = std::make_shared<StarlingMapIslandView>(
            viewData_, islandId,
            [islandId](uint32_t levelId) {
                NotificationCenter::post(MainLayerNotifications::START_LEVEL_CLICKED, LevelId(islandId, levelId));
            },
            [] { NotificationCenter::post(MainLayerNotifications::TOTEM_ISLAND_CLICKED); }, isLocked_);
        // Must follow the assignment of view_: updateProgress() leaves the marks alone while view_
        // is null.
        updateProgress();
    }
    return *view_;
}

void MapIslandController::updateProgress() {
    applyLockRule();
    // The island's title counts the stars the progress now holds.
    countStars();
    // Without a view the lock flag and totals are still refreshed; the marks get theirs when
    // getView() calls this method.
    if (!view_) return;
    const auto& services = MapServices::instance();
    if (isLocked_) {
        view_->lock();
        for (const auto& level : island_->levelsData()) {
            view_->setLevelData(level->id(), level->id() + levelIdOffset_, level->hardLevel());
            view_->lockLevel(level->id());
        }
        return;
    }
    view_->unlock(false);
    const LevelId current = services.currentLevel();
    const bool currentIsland = island_->id() == current.island();
    for (const auto& level : island_->levelsData()) {
        view_->setLevelData(level->id(), level->id() + levelIdOffset_, level->hardLevel());
        const LevelStars stars = services.levelStars(level->levelId());
        // With level 5 current on this island, 1 to 4 are passed, 5 is current and 6 onwards are
        // locked. On an earlier island every mark is passed.
        if (currentIsland && level->id() > current.level())
            view_->lockLevel(level->id());
        else if (currentIsland && level->id() == current.level())
            view_->setLevelAsCurrent(level->id(), false, {}, stars);
        else
            view_->setLevelAsPassed(level->id(), stars, false);
    }
}

// The "soon" label wins over the ordinary one, but needs the very last level to be current with
// its first star won. Otherwise only the island right after the current one gets a label.
void MapIslandController::updateLockedLabel(const std::optional<LevelId>& lastLevelId) {
    if (!view_) return;
    const auto& services = MapServices::instance();
    const LevelId current = services.currentLevel();
    if (lastLevelId && current == *lastLevelId && services.levelStars(current).first() && placeholder_ &&
        placeholder_->isFirstUnavailableIsland())
        view_->showWillBeAddedSoonLabel();
    else if (island_->id() == current.island() + 1)
        view_->showLockedLabel();
    else
        view_->hideLockedLabel();
}

// Opens the island without asking the progress; the next applyLockRule() computes the flag anew.
void MapIslandController::unlockLevel(uint32_t levelId, std::function<void()> callback) {
    isLocked_ = false;
    getView().unlockLevel(levelId, std::move(callback));
}

void MapIslandController::lockLevel(uint32_t levelId) {
    if (view_) view_->lockLevel(levelId);
}

void MapIslandController::showPassedLevelStars(uint32_t levelId, const LevelStars& levelStars,
                                               std::function<void()> callback) {
    getView().setLevelAsPassed(levelId, levelStars, true, std::move(callback));
    // The total is read from the stored progress, not from the levelStars argument.
    countStars();
}

// A locked island shows no totem, yet the callback still runs at once so that a waiting caller can
// go on.
void MapIslandController::showTotem(uint32_t id, std::function<void()> callback) {
    if (isLocked_) {
        if (callback) callback();
        return;
    }
    getView().showTotem(id, std::move(callback));
}

void MapIslandController::hideTotem(uint32_t level) {
    if (view_) view_->hideTotem(level);
}

void MapIslandController::showAnimationStartMiniGame(uint32_t level) {
    getView().activateTotem(level, [] { NotificationCenter::post(MainLayerNotifications::START_TOTEM_GAME); });
}

void MapIslandController::removePlayerMark() {
    if (view_) view_->removePlayerMark();
}

// Returns null when the island has no such data or no factory was given; otherwise it builds the
// island view if needed.
IntermediateObjectsView* MapIslandController::getIntermediateObjectsView() {
    if (!viewData_.contains("intermediateObjects") || !intermediateObjectFactory_) return nullptr;
    return getView().getIntermediateObjectsView(*intermediateObjectFactory_, viewData_["intermediateObjects"]);
}

}  // namespace game
