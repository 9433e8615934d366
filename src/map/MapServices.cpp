/*
 * Answers the map's questions from the installed services, using plain defaults where a member is
 * empty.
 */
#include "map/MapServices.h"

#include "screen/resources/BGLoadingController.h"
#include "player/PlayerProgress.h"

namespace game {

namespace {
MapServices* installed = nullptr;
}

MapServices& MapServices::instance() {
    static MapServices fallback;
    // The installed pointer is not owned: its owner must call install(nullptr) before destroying
    // it, which brings the fallback back.
    return installed ? *installed : fallback;
}

void MapServices::install(MapServices* services) { installed = services; }

LevelId MapServices::currentLevel() const { return progress ? progress->currentLevel() : LevelId(1, 1); }

LevelStars MapServices::levelStars(const LevelId& levelId) const {
    return progress ? progress->levelStars(levelId) : LevelStars();
}

bool MapServices::bgLoadingComplete() const { return !bgLoading || bgLoading->status() == "complete"; }

bool MapServices::isTotemLevel(const LevelId& levelId) const {
    if (!totemLevel) return false;
    const auto level = totemLevel();
    // An empty optional means no totem level, so it matches nothing.
    return level && *level == levelId;
}

}  // namespace game
