#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "totem" area: the request of a totem round (one at a time: a call
// while one waits sends nothing and its callback never runs) and the reports
// of opened cards, strictly one in flight, later ones queued in call order.
// An answer the facade keeps from the proxy reopens the request and releases
// the next report.
class BackendTotemGameProxy : public BaseBackendProxy {
public:
    // (the answer's data, the answer's error)
    using StartCallback = std::function<void(const runtime::Json& data, const runtime::Json& error)>;
    using CardCallback = std::function<void(const BackendResponse& response)>;

    BackendTotemGameProxy() : BaseBackendProxy("BackendTotemGameProxy") {}
    void requestTotemGameStart(StartCallback callback);
    // `data`: the opened card's record ({type, reward}), sent unchanged.
    // `onNoAnswer` runs instead of `callback` when the answer is kept from the
    // proxy (no answer, or a known server error the facade handles).
    void sendCardOpened(runtime::Json data, CardCallback callback, std::function<void()> onNoAnswer = nullptr);

    bool isStartWaiting() const { return static_cast<bool>(startCallback_); }
    bool isBusySender() const { return busySender_; }
    std::size_t queuedCards() const { return cards_.size(); }

private:
    struct CardReport {
        runtime::Json data;
        CardCallback callback;
        std::function<void()> onNoAnswer;
    };
    void sendNextCard(CardReport report);
    void cardAnswered(const BackendResponse* response);

    StartCallback startCallback_;
    bool busySender_ = false;
    CardCallback lastActionCallback_;
    std::function<void()> lastNoAnswer_;
    std::deque<CardReport> cards_;
};

}  // namespace game
