/*
 * Declares the friends commands, which all build on the handler base that requires a connection.
 * Two of them inherit its answering unchanged, and the third replaces it.
 */
#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "friends"/"list_update" and "friends"/"invite": the server's answer as it is.
class FriendsProgressEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
};
// Adds no behaviour of its own; the separate type keeps the invite command distinct.
class FriendsInviteEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
};

// "friends"/"level_max_scores": the server's data alone.
class FriendsLevelTopEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
    // Overridden so that only the response's data is passed on.
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
