#include "backend/mobile/emulator/LocalEmulatorTransport.h"

#include <stdexcept>

namespace game {

LocalEmulatorTransport::LocalEmulatorTransport(std::unique_ptr<LocalEmulatorServer> server, DelayedCall& delayedCall)
    : server_(std::move(server)), delayedCall_(delayedCall) {
    if (!server_) throw std::invalid_argument("the local transport needs its local server");
}

LocalEmulatorTransport::~LocalEmulatorTransport() { *alive_ = false; }

void LocalEmulatorTransport::sendMessage(const BackendMessage& message, const std::string&, Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    delayedCall_.call([this, alive, message, callback = std::move(callback)] {
        auto token = alive.lock();
        if (!token || !*token) return;
        // The answer is built when it is given, from the state of that frame.
        BackendResponse answer = server_->answer(message);
        if (callback) callback(answer, std::nullopt);
    });
}

}  // namespace game
