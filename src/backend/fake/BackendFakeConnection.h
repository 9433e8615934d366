#pragma once

#include <memory>

#include "backend/connection/IBackendConnection.h"
#include "backend/fake/ServerEmulator.h"
#include "runtime/EventDispatcher.h"

namespace game {

// A connection that talks to no server: the dormant in-memory fake server
// answers every command (by area, in the same call, except "auth", which
// waits for the level catalogue). Nothing in the game makes one; a facade
// given it plays against the made-up player.
class BackendFakeConnection : public runtime::EventDispatcher, public IBackendConnection {
public:
    BackendFakeConnection(std::shared_ptr<IFakeLevelSource> levelSource, bool coinsGame);
    void sendMessage(BackendMessage message, Callback callback) override;
    void setServerHost(std::string) override {}
    void setSessionKey(std::string) override {}
    ServerEmulator& server() { return *server_; }

private:
    std::unique_ptr<ServerEmulator> server_;
};

}  // namespace game
