#include "backend/proxies/BackendTotemGameProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendTotemGameProxy::requestTotemGameStart(StartCallback callback) {
    if (startCallback_) return;
    startCallback_ = callback ? std::move(callback) : [](const runtime::Json&, const runtime::Json&) {};
    send(
        BackendProtocol::TOTEM_GAME_START, nullptr,
        [this](const BackendResponse& r) {
            checkResponseError(r);
            // Cleared after the call, so a request made from inside it is still refused.
            auto callback = startCallback_;
            callback(r.data(), r.error());
            startCallback_ = nullptr;
        },
        [this] { startCallback_ = nullptr; });
}

void BackendTotemGameProxy::sendCardOpened(runtime::Json data, CardCallback callback) {
    if (busySender_) {
        cards_.emplace_back(std::move(data), std::move(callback));
        return;
    }
    sendNextCard(std::move(data), std::move(callback));
}

void BackendTotemGameProxy::sendNextCard(runtime::Json data, CardCallback callback) {
    busySender_ = true;
    lastActionCallback_ = std::move(callback);
    send(
        BackendProtocol::TOTEM_GAME_CARD_OPENED, std::move(data), [this](const BackendResponse& r) { cardAnswered(&r); },
        [this] { cardAnswered(nullptr); });
}

void BackendTotemGameProxy::cardAnswered(const BackendResponse* response) {
    CardCallback callback = std::move(lastActionCallback_);
    lastActionCallback_ = nullptr;
    if (response) {
        checkResponseError(*response);
        if (callback) callback(*response);
    }
    busySender_ = false;
    if (cards_.empty()) return;
    auto [data, next] = std::move(cards_.front());
    cards_.pop_front();
    sendNextCard(std::move(data), std::move(next));
}

}  // namespace game
