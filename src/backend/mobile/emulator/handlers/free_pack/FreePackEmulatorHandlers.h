#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "free_pack"/"take": the prize the emulator drew for a watched video, paid
// once whatever coins the take carries; refused when no prize is drawn.
class AdBonusConfirmEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
