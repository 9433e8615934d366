/*
 * Sends the debug cheats as commands and turns their answers into typed values. Both progress
 * commands hand their callback to answerTo, which wraps it so that the raw answer passes through
 * progressOf, and levelOf there accepts or refuses the level record as a whole. Nothing is stored
 * between calls, so several cheats may be under way together.
 */
#include "backend/proxies/BackendCheatProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

namespace {
std::optional<LevelId> levelOf(const runtime::Json& record) {
    const auto number = [&](const char* key) -> std::optional<uint32_t> {
        auto it = record.find(key);
        // A missing or non-integer number gives none, which makes levelOf refuse the record.
        if (it == record.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<int64_t>();
        // The value is read as 64 bits so that -1 or 4294967296 is refused here instead of
        // wrapping into a valid-looking uint32_t.
        if (v < 0 || v > int64_t(UINT32_MAX)) return std::nullopt;
        return uint32_t(v);
    };
    const auto island = number("island"), level = number("level");
    if (!island || !level) return std::nullopt;
    const bool expert = record.contains("expert") && record["expert"] == true;
    return LevelId(*island, *level, expert);
}

BackendProxyEvent::Callback answerTo(BackendCheatProxy::ProgressCallback callback) {
    // An empty callback must stay empty: wrapped, it would be called on the answer and throw
    // std::bad_function_call.
    if (!callback) return nullptr;
    return [callback = std::move(callback)](const BackendResponse& r) {
        auto [changed, level] = BackendCheatProxy::progressOf(r);
        callback(changed, level);
    };
}
}  // namespace

std::pair<bool, std::optional<LevelId>> BackendCheatProxy::progressOf(const BackendResponse& response) {
    const runtime::Json& data = response.data();
    if (!data.is_object()) return {false, std::nullopt};
    const bool changed = data.contains("wasLevelChanged") && data["wasLevelChanged"] == true;
    std::optional<LevelId> level;
    // The two values are independent: a malformed level still leaves `changed` as the answer gave
    // it.
    if (data.contains("currentLevel") && data["currentLevel"].is_object()) level = levelOf(data["currentLevel"]);
    return {changed, level};
}

void BackendCheatProxy::addCoins(int32_t value) { send(BackendProtocol::CHEAT_COINS, {{"coins", value}}); }

void BackendCheatProxy::addProgress(int32_t numLevels, ProgressCallback callback) {
    send(BackendProtocol::CHEAT_ADD_PROGRESS, {{"count", numLevels}}, answerTo(std::move(callback)));
}

void BackendCheatProxy::clearProgress(ProgressCallback callback) {
    send(BackendProtocol::CHEAT_CLEAR_PROGRESS, runtime::Json::object(), answerTo(std::move(callback)));
}

}  // namespace game
