#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/connection/IBackendConnection.h"

namespace game {

// A stand-in for the server connection: every command is recorded, and the
// answer comes from a handler registered for its title and event. Answers are
// held until `deliver()` (as a real connection answers on a later frame), or
// given at once when `answerAtOnce` is set. A command without a handler gets
// no answer.
class ScriptedBackendConnection : public IBackendConnection {
public:
    using Handler = std::function<std::optional<BackendResponse>(const BackendMessage&)>;

    void on(const std::string& title, const std::string& event, Handler handler);
    void sendMessage(BackendMessage message, Callback callback) override;
    void setServerHost(std::string host) override { serverHost = std::move(host); }
    void setSessionKey(std::string key) override { sessionKey = std::move(key); }
    // Delivers every answer held so far, in order; answers to commands sent
    // meanwhile wait for the next call. Answers how many were delivered.
    std::size_t deliver();
    std::size_t pendingAnswers() const { return pending_.size(); }

    const std::vector<BackendMessage>& sent() const { return sent_; }
    // The commands sent with that event, in order.
    std::vector<BackendMessage> sentWith(const std::string& title, const std::string& event) const;
    // Called with every command as it is sent (for traces).
    std::function<void(const BackendMessage&)> onSent;

    bool answerAtOnce = false;
    std::string serverHost;
    std::string sessionKey;

private:
    std::map<std::string, Handler> handlers_;
    std::vector<BackendMessage> sent_;
    std::deque<std::pair<Callback, BackendResponse>> pending_;
};

}  // namespace game
