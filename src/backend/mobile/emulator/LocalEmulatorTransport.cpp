#include "backend/mobile/emulator/LocalEmulatorTransport.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {
bool held = false;
// The transports alive, which a let-go reaches.
std::vector<LocalEmulatorTransport*>& liveTransports() {
    static std::vector<LocalEmulatorTransport*> live;
    return live;
}
}  // namespace

void LocalEmulatorTransport::holdAnswers(bool hold) {
    held = hold;
    if (hold) return;
    for (LocalEmulatorTransport* transport : liveTransports()) {
        auto kept = std::move(transport->held_);
        transport->held_.clear();
        for (auto& [message, callback] : kept) transport->answerNextFrame(std::move(message), std::move(callback));
    }
}

bool LocalEmulatorTransport::answersHeld() { return held; }

LocalEmulatorTransport::LocalEmulatorTransport(std::unique_ptr<LocalEmulatorServer> server, DelayedCall& delayedCall)
    : server_(std::move(server)), delayedCall_(delayedCall) {
    if (!server_) throw std::invalid_argument("the local transport needs its local server");
    liveTransports().push_back(this);
}

LocalEmulatorTransport::~LocalEmulatorTransport() {
    *alive_ = false;
    auto& live = liveTransports();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void LocalEmulatorTransport::sendMessage(const BackendMessage& message, const std::string&, Callback callback) {
    if (held) {
        held_.emplace_back(message, std::move(callback));
        return;
    }
    answerNextFrame(message, std::move(callback));
}

void LocalEmulatorTransport::answerNextFrame(BackendMessage message, Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    delayedCall_.call([this, alive, message = std::move(message), callback = std::move(callback)] {
        auto token = alive.lock();
        if (!token || !*token) return;
        // The answer is built when it is given, from the state of that frame.
        BackendResponse answer = server_->answer(message);
        if (callback) callback(answer, std::nullopt);
    });
}

}  // namespace game
