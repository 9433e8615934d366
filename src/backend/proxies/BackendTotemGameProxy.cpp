/*
 * Runs two independent flows over the base `send`. For the round start, a set `startCallback_` is
 * itself the waiting flag. For cards, `sendCardOpened` sends or queues, and `cardAnswered` ends
 * each report, answered or not, and sends the next.
 */
#include "backend/proxies/BackendTotemGameProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendTotemGameProxy::requestTotemGameStart(StartCallback callback) {
    if (startCallback_) return;
    // A null callback becomes an empty function, because a null `startCallback_` would mean that
    // no request waits.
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

void BackendTotemGameProxy::sendCardOpened(runtime::Json data, CardCallback callback, std::function<void()> onNoAnswer) {
    CardReport report{std::move(data), std::move(callback), std::move(onNoAnswer)};
    if (busySender_) {
        cards_.push_back(std::move(report));
        return;
    }
    sendNextCard(std::move(report));
}

void BackendTotemGameProxy::sendNextCard(CardReport report) {
    busySender_ = true;
    lastActionCallback_ = std::move(report.callback);
    lastNoAnswer_ = std::move(report.onNoAnswer);
    send(
        BackendProtocol::TOTEM_GAME_CARD_OPENED, std::move(report.data),
        [this](const BackendResponse& r) { cardAnswered(&r); }, [this] { cardAnswered(nullptr); });
}

void BackendTotemGameProxy::cardAnswered(const BackendResponse* response) {
    CardCallback callback = std::move(lastActionCallback_);
    std::function<void()> noAnswer = std::move(lastNoAnswer_);
    // A moved-from function has an unspecified state, so both are cleared explicitly.
    lastActionCallback_ = nullptr;
    lastNoAnswer_ = nullptr;
    if (response) {
        checkResponseError(*response);
        if (callback) callback(*response);
    } else if (noAnswer) {
        noAnswer();
    }
    // Cleared after the callbacks, so a card reported from inside one is queued behind those
    // already waiting.
    busySender_ = false;
    if (cards_.empty()) return;
    CardReport next = std::move(cards_.front());
    // Removed before the send, so an answer arriving during it finds the queue already shortened.
    cards_.pop_front();
    sendNextCard(std::move(next));
}

}  // namespace game
