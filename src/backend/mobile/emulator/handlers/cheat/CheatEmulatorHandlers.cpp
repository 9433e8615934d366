/*
 * Runs the debug cheats on the emulator's profile and progress. The shared base method checks for
 * a debug build and only then calls the handler's own cheat, so a derived class needs no check
 * itself. The two progress cheats each keep a current level in their own object, filled from the
 * environment on first use and moved by their own commands afterwards.
 */
#include "backend/mobile/emulator/handlers/cheat/CheatEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/IslandsStorage.h"

namespace game {

namespace {
// A missing island, or an island without a last level, counts as the end too, so the walk in
// add_progress stops there instead of asking for a next level.
bool isLastLevel(const LevelId& id) {
    const auto island = IslandsStorage::getLastIsland(id.expert());
    if (!island) return true;
    const auto last = island->getLastLevel();
    return !last || (island->id() == id.island() && last->id() == id.level());
}
}  // namespace

void CheatEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    if (!_data.environment().debugBuild) {
        respond(callback, nullptr, nullptr, NOT_IN_THIS_BUILD);
        return;
    }
    cheat(message, callback);
}

void CheatCoinsEmulatorHandler::cheat(const BackendMessage& message, const Callback& callback) {
    // A missing or unusable number adds 0 coins; a signed value is accepted here.
    _data.profile().addCoins(json::signedOr(json::member(message.data(), "coins"), 0));
    respond(callback);
}

void CheatAddProgressEmulatorHandler::cheat(const BackendMessage& message, const Callback& callback) {
    // Read from the environment once; later commands continue from the stored level. From 1-1 with
    // count 3, levels 1-1, 1-2 and 1-3 are recorded and 1-4 is kept, if the island goes that far.
    if (!_currentLevel) _currentLevel = _data.environment().currentLevel();
    // Bounded: no more levels than the map can hold.
    const uint32_t count = std::min<uint32_t>(json::unsignedOr(json::member(message.data(), "count"), 0), 100000);
    std::vector<LevelId> levels;
    for (uint32_t i = 0; i < count; ++i) {
        // The last level is passed too, once; the current level then stays on it.
        const bool last = isLastLevel(*_currentLevel);
        const runtime::Json won = json::member(json::member(_data.progress().toObject(), std::to_string(_currentLevel->island()).c_str()),
                                               std::to_string(_currentLevel->level()).c_str());
        // The last level already has a record, so a repeated command adds nothing and answers
        // wasLevelChanged as false.
        if (last && won.is_object()) break;
        levels.push_back(*_currentLevel);
        if (last) break;
        _currentLevel = IslandsStorage::nextLevelTo(*_currentLevel);
    }
    // Written in one go after the walk; an empty list, as with count 0, leaves the progress
    // untouched.
    if (!levels.empty()) _data.progress().fillLevels(levels, 1000, {true, true, true});
    respond(callback, {{"wasLevelChanged", !levels.empty()}, {"currentLevel", _currentLevel->toObject()}});
}

void CheatClearProgressEmulatorHandler::cheat(const BackendMessage&, const Callback& callback) {
    if (!_currentLevel) _currentLevel = _data.environment().currentLevel();
    // Any expert level counts as changed, even one numbered 1-1.
    const bool changed = _currentLevel->expert() || _currentLevel->island() > 1 || _currentLevel->level() > 1;
    if (changed) {
        _data.progress().clear();
        _currentLevel = LevelId(1, 1);
    }
    // The coins are reset even when the progress was left alone.
    _data.profile().resetCoins();
    respond(callback, {{"wasLevelChanged", changed}, {"currentLevel", _currentLevel->toObject()}},
            _data.profile().toObject());
}

}  // namespace game
