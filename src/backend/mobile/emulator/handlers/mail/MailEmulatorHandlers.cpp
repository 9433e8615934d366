/*
 * Answers inbox requests from the emulator's held mail state without reading the server's
 * response. The handlers store the request in _message before they respond; the two that take
 * rewards change the mail first and build the profile form afterwards, so that it is read after
 * the take.
 */
#include "backend/mobile/emulator/handlers/mail/MailEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"

namespace game {

void MailGetInboxEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    respond(callback, _data.mail().toObject());
}

void MailTakeAllRewardsEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                        Callback callback) {
    _message = message;
    _data.mail().takeAllRewards();
    respond(callback, {{"rewards", _data.mail().getRewards()}}, _data.profile().toObject());
}

void MailTakeRewardEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                    Callback callback) {
    _message = message;
    const auto friendId = json::member(message.data(), "friendId");
    // A numeric id is written out as text, so 42 becomes "42"; a string skips dump(), which would
    // add quotes around it.
    _data.mail().takeReward(json::textOr(json::member(message.data(), "type")),
                            friendId.is_number() ? friendId.dump() : json::textOr(friendId));
    respond(callback, {{"rewards", _data.mail().toObject()}}, _data.profile().toObject());
}

}  // namespace game
