/*
 * Gives the handlers their default path: remember the command, fill in the user id, and turn the
 * answer's parts into one response tied to that command. The remembered command is shared state
 * between the steps, set when preparing or answering and dropped in respond.
 */
#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

#include "backend/mobile/emulator/data/ServerEmulatorData.h"

namespace game {

BackendMessage AbstractEmulatorHandler::withData(const BackendMessage& message, runtime::Json data) {
    runtime::Json record = message.toObject();
    record["data"] = std::move(data);
    BackendMessage copy = BackendMessage::fromObject(record);
    copy.setVersion(message.version());
    copy.setServer(message.server());
    copy.setSocialId(message.socialId());
    return copy;
}

void AbstractEmulatorHandler::prepareBeforeServerSending(BackendMessage& message) {
    // The id goes in before the copy is taken, so the remembered command carries it too. Without a
    // stored id the message keeps its own.
    if (auto user = _data.profile().userId()) message.setUserId(*user);
    _message = message;
}

void AbstractEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                              Callback callback) {
    _message = message;
    respond(callback, response.data(), response.profile(), response.error());
}

void AbstractEmulatorHandler::respond(const Callback& callback, runtime::Json data, runtime::Json profile,
                                      runtime::Json error) {
    runtime::Json document = runtime::Json::object();
    // A null part is left out, so its key is absent instead of present with null.
    if (!data.is_null()) document["data"] = std::move(data);
    if (!profile.is_null()) document["profile"] = std::move(profile);
    if (!error.is_null()) document["error"] = std::move(error);
    BackendResponse response(document);
    if (_message) response.setRequest(*_message);
    // Forgotten before the call, so a command prepared from inside the callback is not wiped
    // afterwards.
    _message.reset();
    if (callback) callback(response);
}

}  // namespace game
