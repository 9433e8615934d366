/*
 * Rebuilds the level id from the saved record; the null stored when no level is current, or a
 * record without an unsigned island and level, gives none.
 */
#include "backend/mobile/emulator/data/ServerEmulatorGameData.h"

#include "backend/mobile/emulator/data/JsonFields.h"

namespace game {

std::optional<LevelId> ServerEmulatorGameData::currentLevelId() const {
    const auto& v = level_.getValue();
    if (!v.is_object()) return std::nullopt;
    const auto island = json::unsignedOf(json::member(v, "island"));
    const auto level = json::unsignedOf(json::member(v, "level"));
    if (!island || !level) return std::nullopt;
    return LevelId(*island, *level, json::isTrue(json::member(v, "expert")));
}

}  // namespace game
