/*
 * Records each command, asks the handler registered for its path and either calls back at once or
 * queues the answer until deliver().
 */
#include "backend/ScriptedBackendConnection.h"

namespace game {

void ScriptedBackendConnection::on(const std::string& title, const std::string& event, Handler handler) {
    // Registering the same pair again replaces the earlier handler.
    handlers_[title + "/" + event] = std::move(handler);
}

void ScriptedBackendConnection::sendMessage(BackendMessage message, Callback callback) {
    sent_.push_back(message);
    if (onSent) onSent(message);
    auto it = handlers_.find(message.path());
    if (it == handlers_.end() || !it->second) return;
    // The handler runs at send time, even when its answer is held or no callback was given.
    std::optional<BackendResponse> answer = it->second(message);
    if (!answer || !callback) return;
    answer->setRequest(std::move(message));
    if (answerAtOnce) {
        callback(*answer, std::nullopt);
        return;
    }
    pending_.emplace_back(std::move(callback), std::move(*answer));
}

std::size_t ScriptedBackendConnection::deliver() {
    std::deque<std::pair<Callback, BackendResponse>> batch;
    // Swapped out first, so callbacks may send again: with two answers held and the first callback
    // causing a third, this returns 2 and leaves one pending.
    batch.swap(pending_);
    for (auto& [fn, answer] : batch) fn(answer, std::nullopt);
    return batch.size();
}

std::vector<BackendMessage> ScriptedBackendConnection::sentWith(const std::string& title, const std::string& event) const {
    std::vector<BackendMessage> out;
    for (const auto& m : sent_)
        if (m.title() == title && m.event() == event) out.push_back(m);
    return out;
}

}  // namespace game
