/*
 * Keeps the best result of each level in one saved record and, in a second, the results gained
 * since the last getChanges(). Both are objects keyed by island and then level, with a score and a
 * star mask at the end, and both are filled through merge(). fillLevels() feeds the two together;
 * parse() feeds only the progress, so results from the server are not reported back as changes.
 */
#include "backend/mobile/emulator/data/ServerEmulatorProgressData.h"

#include <algorithm>
#include <string>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "model/LevelStars.h"

namespace game {

ServerEmulatorProgressData::ServerEmulatorProgressData(ISaveManager& save, const char* key, const char* changesKey)
    : progress_(key, save, runtime::Json::object()), changes_(changesKey, save, runtime::Json::object()) {
    // A saved value of another type is replaced here, since the methods below walk it as an object
    // of islands.
    if (!progress_.getValue().is_object()) progress_.setValue(runtime::Json::object());
    if (!changes_.getValue().is_object()) changes_.setValue(runtime::Json::object());
}

void ServerEmulatorProgressData::merge(runtime::Json& progress, uint32_t island, uint32_t level, uint32_t score,
                                       uint32_t stars) {
    if (!progress.is_object()) progress = runtime::Json::object();
    auto& islandObject = progress[std::to_string(island)];
    if (!islandObject.is_object()) islandObject = runtime::Json::object();
    const std::string key = std::to_string(level);
    auto it = islandObject.find(key);
    // A missing or malformed record is written as new. The stars go in unmasked here, so callers
    // must pass a mask within the low three bits, as both do.
    if (it == islandObject.end() || !it->is_object()) {
        islandObject[key] = {{"score", score}, {"stars", stars}};
        return;
    }
    // Score and stars improve separately: 500 with mask 1, then 300 with mask 6, leaves 500 with
    // mask 7.
    const uint32_t oldScore = json::unsignedOr(it->value("score", runtime::Json()), 0);
    const uint32_t oldStars = json::unsignedOr(it->value("stars", runtime::Json()), 0);
    (*it)["score"] = std::max(oldScore, score);
    (*it)["stars"] = (oldStars | stars) & 7u;
}

void ServerEmulatorProgressData::parse(const runtime::Json& data) {
    if (!data.is_object()) return;
    // Merged in a copy and stored once at the end, not once per level.
    runtime::Json progress = progress_.getValue();
    for (const auto& [island, levels] : data.items()) {
        const auto islandId = json::unsignedKey(island);
        // An island or level whose key is not an unsigned number is skipped, and the rest of the
        // answer is still taken.
        if (!islandId || !levels.is_object()) continue;
        for (const auto& [level, record] : levels.items()) {
            const auto levelId = json::unsignedKey(level);
            if (!levelId || !record.is_object()) continue;
            merge(progress, *islandId, *levelId, json::unsignedOr(record.value("score", runtime::Json()), 0),
                  json::unsignedOr(record.value("stars", runtime::Json()), 0) & 7u);
        }
    }
    progress_.setValue(std::move(progress));
}

runtime::Json ServerEmulatorProgressData::toObject() const {
    runtime::Json out = runtime::Json::object();
    for (const auto& [island, levels] : progress_.getValue().items()) {
        if (!levels.is_object()) continue;
        runtime::Json copy = runtime::Json::object();
        // Only score and stars are copied, with 0 for a missing one; other fields of a record stay
        // out of the answer.
        for (const auto& [level, record] : levels.items())
            if (record.is_object())
                copy[level] = {{"score", record.value("score", runtime::Json(0))},
                               {"stars", record.value("stars", runtime::Json(0))}};
        out[island] = std::move(copy);
    }
    return out;
}

uint32_t ServerEmulatorProgressData::passedLevelsCount() const {
    uint32_t passed = 0;
    for (const auto& [island, levels] : progress_.getValue().items()) {
        if (!levels.is_object()) continue;
        // A level counts as passed once it has at least one star; a score alone is not enough.
        for (const auto& [level, record] : levels.items())
            if (record.is_object() && (json::unsignedOr(record.value("stars", runtime::Json()), 0) & 7u) != 0) ++passed;
    }
    return passed;
}

// Hands the changes over and empties them, so the caller must keep the result until it has been
// delivered.
runtime::Json ServerEmulatorProgressData::getChanges() {
    runtime::Json changes = changes_.getValue();
    changes_.setValue(runtime::Json::object());
    return changes;
}

void ServerEmulatorProgressData::completeLevel(const LevelId& levelId, uint32_t score, const std::vector<bool>& stars) {
    fillLevels({levelId}, score, stars);
}

void ServerEmulatorProgressData::fillLevels(const std::vector<LevelId>& levels, uint32_t score,
                                            const std::vector<bool>& stars) {
    // A vector shorter than three reads as stars not earned, so an empty one gives a result
    // without stars.
    auto star = [&](std::size_t i) { return i < stars.size() && stars[i]; };
    const uint32_t mask = LevelStars::createMask(star(0), star(1), star(2));
    // Both records are merged as copies. A level listed twice does no harm, because merging the
    // same result again changes nothing.
    runtime::Json progress = progress_.getValue(), changes = changes_.getValue();
    for (const auto& id : levels) {
        merge(progress, id.island(), id.level(), score, mask);
        merge(changes, id.island(), id.level(), score, mask);
    }
    // Set with `false` here and saved by the last line, so both records hold the new results in
    // memory before that save.
    changes_.setValue(std::move(changes), false);
    progress_.setValue(std::move(progress));
    changes_.save();
}

void ServerEmulatorProgressData::clear() {
    progress_.setValue(runtime::Json::object());
    // The changes go too, or the next getChanges() would report results the progress no longer
    // holds.
    changes_.setValue(runtime::Json::object());
}

}  // namespace game
