/*
 * Answers a claim with no data and a freshly made profile form, taking nothing from the server's
 * response.
 */
#include "backend/mobile/emulator/handlers/profile/ProfileEmulatorHandlers.h"

#include "backend/mobile/emulator/data/ServerEmulatorData.h"

namespace game {

void ProfileClaimFreeLiveEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                          Callback callback) {
    _message = message;
    respond(callback, nullptr, _data.profile().toObject());
}

}  // namespace game
