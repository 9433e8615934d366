#include "backend/ScriptedBackendConnection.h"

namespace game {

void ScriptedBackendConnection::on(const std::string& title, const std::string& event, Handler handler) {
    handlers_[title + "/" + event] = std::move(handler);
}

void ScriptedBackendConnection::send(const BackendMessage& message, AnswerFn onAnswer) {
    sent_.push_back(message);
    if (onSent) onSent(message);
    auto it = handlers_.find(message.title + "/" + message.event);
    if (it == handlers_.end() || !it->second) return;
    std::optional<BackendResponse> answer = it->second(message);
    if (!answer || !onAnswer) return;
    if (answerAtOnce) {
        onAnswer(*answer);
        return;
    }
    pending_.emplace_back(std::move(onAnswer), std::move(*answer));
}

std::size_t ScriptedBackendConnection::deliver() {
    std::deque<std::pair<AnswerFn, BackendResponse>> batch;
    batch.swap(pending_);
    for (auto& [fn, answer] : batch) fn(answer);
    return batch.size();
}

std::vector<BackendMessage> ScriptedBackendConnection::sentWith(const std::string& title, const std::string& event) const {
    std::vector<BackendMessage> out;
    for (const auto& m : sent_)
        if (m.title == title && m.event == event) out.push_back(m);
    return out;
}

}  // namespace game
