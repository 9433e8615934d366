#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/connection/IBackendTransport.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "core/callbacks/DelayedCall.h"

namespace game {

// The transport of a build whose server is its own local server: each
// message the send loop hands over is answered by the local server on the
// next frame, as a network would answer later; nothing leaves the process.
class LocalEmulatorTransport final : public IBackendTransport {
public:
    LocalEmulatorTransport(std::unique_ptr<LocalEmulatorServer> server, DelayedCall& delayedCall);
    ~LocalEmulatorTransport() override;

    void sendMessage(const BackendMessage& message, const std::string& host, Callback callback) override;
    // The local server checks no session.
    void setSessionKey(std::string) override {}

    // A server slow to answer, for tests and scripted runs: while held, every
    // local transport keeps the messages handed to it unanswered; once let go,
    // each answers its kept messages in the order they came, on the next frame
    // as usual. Not held by default.
    static void holdAnswers(bool held);
    static bool answersHeld();

private:
    void answerNextFrame(BackendMessage message, Callback callback);

    std::vector<std::pair<BackendMessage, Callback>> held_;
    std::unique_ptr<LocalEmulatorServer> server_;
    DelayedCall& delayedCall_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
