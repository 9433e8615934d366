/*
 * Passes on the data of the server's response and attaches nothing from the emulator's own state
 * to it.
 */
#include "backend/mobile/emulator/handlers/friends/FriendsEmulatorHandlers.h"

namespace game {

void FriendsLevelTopEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                     Callback callback) {
    _message = message;
    respond(callback, response.data());
}

}  // namespace game
