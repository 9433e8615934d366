/*
 * Links, unlinks and recovers a player's account by combining server answers with the emulator's
 * mirror of the player's state. Connecting only adds to the held mail, while disconnecting and
 * recovering replace the whole mirror through rebuild and then answer with a payload read back
 * from it. Where a request needs preparing, prepareBeforeServerSending runs before the send and
 * onServerRespond handles the result. A failed or refused answer leaves the mirror's contents in
 * place and passes an error or null data to the callback.
 */
#include "backend/mobile/emulator/handlers/viral/ViralEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"
#include "core/logger/Log.h"

namespace game {

namespace {
// The payload of a disconnect (or, with `withRequests`, a recovery) answer.
runtime::Json rebuiltPayload(ServerEmulatorData& data, bool withRequests) {
    // Read from the mirror and not from the server's answer, so it must be called after rebuild
    // has succeeded.
    runtime::Json o{{"constants", data.constants().toObject()},
                    {"prices", data.prices().toObject()},
                    {"client_values", data.clientValues().toObject()},
                    {"progress", data.progress().toObject()},
                    {"islands", data.islands().getValue()},
                    {"rewards", data.mail().getRewards()},
                    {"totem", data.minigame().toObject()},
                    {"invites", runtime::Json::array()},
                    {"market", data.market().toObject()},
                    {"sale", data.sale().toObject()}};
    if (withRequests) {
        o["requestsToUser"] = data.mail().getRequestsTo();
        o["requestsFromUser"] = data.mail().getRequestsFrom();
    }
    return o;
}

// Empties the mirror and fills it from the answer; false, with the state
// kept, when the answer lacks what a rebuild needs.
bool rebuild(ServerEmulatorData& data, const BackendResponse& response, const char* source) {
    // Checked before clear(), because once the mirror is emptied there is nothing to go back to.
    if (auto problem = ServerEmulatorData::checkLoginData(response.data(), response.profile())) {
        Log::w(source, "answer refused: " + *problem);
        return false;
    }
    data.clear();
    data.parseLoginData(response.data(), response.profile());
    return true;
}
}  // namespace

void ViralConnectEmulatorHandler::prepareBeforeServerSending(BackendMessage& message) {
    AbstractEmulatorHandler::prepareBeforeServerSending(message);
    const auto socialId = json::member(message.data(), "socialId");
    // The id is stored before the server has answered; a value that is neither text nor number is
    // stored as null, replacing an earlier id.
    _data.socialId().setValue(socialId.is_string() || socialId.is_number() ? socialId : runtime::Json());
}

void ViralConnectEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                  Callback callback) {
    _message = message;
    // A failed answer adds nothing to the mail, yet the held inbox is still sent back below.
    if (!response.hasError() && response.data().is_object()) _data.mail().parse(response.data(), true);
    runtime::Json out = _data.mail().toObject();
    // Taken straight from the answer, as the mail form is built from the mail state alone.
    if (response.hasData()) out["recoveryPoint"] = json::member(response.data(), "recoveryPoint");
    respond(callback, std::move(out));
}

void ViralDisconnectEmulatorHandler::prepareBeforeServerSending(BackendMessage& message) {
    AbstractEmulatorHandler::prepareBeforeServerSending(message);
    // The message is replaced by one whose data also holds the offline changes, so that they reach
    // the server before its answer overwrites the mirror. _message is then set again to match what
    // is sent.
    message = withData(message, addOfflineChanges(_data, message.data()));
    _message = message;
}

void ViralDisconnectEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                     Callback callback) {
    _message = message;
    if (response.hasError() || !response.hasData()) {
        respond(callback, nullptr, nullptr, response.error());
        return;
    }
    if (!rebuild(_data, response, "ViralDisconnectEmulatorHandler")) {
        respond(callback, nullptr, nullptr, {{"message", "the disconnect answer cannot be taken"}});
        return;
    }
    // Reached only after a successful rebuild, so a refused disconnect does not clear the social
    // id here.
    _data.socialId().setValue(nullptr);
    respond(callback, rebuiltPayload(_data, false), _data.profile().toObject());
}

void ViralRecoverEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                  Callback callback) {
    _message = message;
    // The error can sit in two places: with data present it is the data's own "error" field,
    // otherwise the response's error. Data of {"error": "x"} therefore answers with "x" and leaves
    // the mirror alone, while data whose error is null goes on to the rebuild.
    const runtime::Json error = response.hasData() ? json::member(response.data(), "error") : response.error();
    if (!error.is_null() || !response.hasData()) {
        respond(callback, nullptr, nullptr, error);
        return;
    }
    if (!rebuild(_data, response, "ViralRecoverEmulatorHandler")) {
        respond(callback, nullptr, nullptr, {{"message", "the recovery answer cannot be taken"}});
        return;
    }
    respond(callback, rebuiltPayload(_data, true), _data.profile().toObject());
}

}  // namespace game
