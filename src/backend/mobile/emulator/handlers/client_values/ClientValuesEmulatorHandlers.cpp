/*
 * Passes the "update" and "expired" parts of the message to the shared client values store, which
 * does the merging, and then answers without data, so the client learns nothing of the result.
 */
#include "backend/mobile/emulator/handlers/client_values/ClientValuesEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"

namespace game {

using json::member;

void ClientValuesUpdateEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                        Callback callback) {
    _message = message;
    _data.clientValues().update(member(message.data(), "update"), member(message.data(), "expired"));
    respond(callback);
}

}  // namespace game
