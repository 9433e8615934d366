/*
 * Builds the expert levels answer from the emulator's own data, without using the server's
 * response. The handler delegates to a static method that needs only the data, so the same answer
 * can be built without a message.
 */
#include "backend/mobile/emulator/handlers/expert/ExpertLevelsEmulatorHandlers.h"

#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/data/ServerEmulatorExpertPacks.h"
#include "core/logger/Log.h"

namespace game {

std::optional<runtime::Json> ExpertLevelsMapAndProgressEmulatorHandler::answerData(ServerEmulatorData& data,
                                                                                   std::string& error) {
    // Packs are read before the progress, so a failed read returns early with its reason in error.
    auto packs = ServerEmulatorExpertPacks::read(data.levels().packedFolder(), error);
    if (!packs) return std::nullopt;
    return runtime::Json{{"map", std::move(*packs)}, {"progress", data.expertProgress().toObject()}};
}

void ExpertLevelsMapAndProgressEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                                Callback callback) {
    _message = message;
    std::string error;
    auto answer = answerData(_data, error);
    if (!answer) {
        // The detailed reason goes to the log only; the client gets the fixed text.
        Log::w("ExpertLevelsEmulator", error);
        respond(callback, nullptr, nullptr, NO_EXPERT_LEVELS);
        return;
    }
    respond(callback, std::move(*answer));
}

}  // namespace game
