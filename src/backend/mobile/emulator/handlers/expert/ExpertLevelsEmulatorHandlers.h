#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "expert_levels"/"map_and_progress": the expert packs' catalogue packed with
// the levels (`map`) and the player's expert results (`progress`), answered at
// once. The command's data is not read. Without a well-formed catalogue it
// answers an error and no data.
class ExpertLevelsMapAndProgressEmulatorHandler final : public AbstractEmulatorHandler {
public:
    static constexpr const char* NO_EXPERT_LEVELS = "no expert levels";
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;

    // The answer's data ({map, progress}) for the state now, or none and the reason.
    static std::optional<runtime::Json> answerData(ServerEmulatorData& data, std::string& error);
};

}  // namespace game
