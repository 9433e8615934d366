#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/IBuyable.h"
#include "model/LevelId.h"

namespace game {

// What the start-level dialog starts a level with: the payload of
// "MainLayerNotifications_START_LEVEL".
struct StartLevelData {
    LevelId levelId;
    Price price;
    std::optional<std::vector<std::string>> boosterIdsToAutoUse;
};

}  // namespace game
