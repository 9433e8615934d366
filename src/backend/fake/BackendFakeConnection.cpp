/*
 * Routes commands by title to an in-memory server emulator and wraps its answers as ordinary
 * responses. The connection-level error stays unset, so failures reach the caller through the
 * `error` member of the answer document.
 */
#include "backend/fake/BackendFakeConnection.h"

namespace game {

BackendFakeConnection::BackendFakeConnection(std::shared_ptr<IFakeLevelSource> levelSource, bool coinsGame)
    : server_(std::make_unique<ServerEmulator>(std::move(levelSource), coinsGame)) {}

void BackendFakeConnection::sendMessage(BackendMessage message, Callback callback) {
    // The callback and the message are captured by value because an answer may come after this
    // call has returned, as with "auth".
    auto reply = [callback, message](const ServerEmulator::Answer& a) {
        if (!callback) return;
        runtime::Json document = runtime::Json::object();
        document["data"] = a.data;
        document["profile"] = a.profile;
        document["error"] = a.error;
        BackendResponse response(document);
        response.setRequest(message);
        callback(response, std::nullopt);
    };
    const std::string& title = message.title();
    if (title == "auth") return server_->onAuth(message, reply);
    if (title == "game") return server_->onGame(message, reply);
    if (title == "in_game_purchases") return server_->onInGamePurchase(message, reply);
    if (title == "bonus_coins") return server_->onBonusCoins(message, reply);
    if (title == "friends") return server_->onFriends(message, reply);
    if (title == "market") return server_->onMarket(message, reply);
    if (title == "profile") return server_->onProfile(message, reply);
    // An unknown title still gets an answer, a default one, so its callback is not left waiting.
    reply({});
}

}  // namespace game
