#include "backend/mobile/save/MobileBackendMessagesQueue.h"

#include "core/logger/Log.h"

namespace game {

namespace {
std::string textOf(const BackendMessage& message) {
    return message.toObject().dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
}
}  // namespace

MobileBackendMessagesQueue::MobileBackendMessagesQueue(ISaveManager& save,
                                                       std::shared_ptr<const IDataCryptographer> cipher)
    : cipher_(std::move(cipher)), storage_(STORE_KEY, save) {
    bool dropped = false;
    for (const auto& record : storage_.getValue()) {
        try {
            auto item = MobileBackendMessagesWrapper::fromObject(record, cipher_);
            if (item->isConnectionRequired()) throw std::invalid_argument("saved queue item: connection-required");
            std::string text;
            for (const auto& m : item->messages()) text += (text.empty() ? "" : ",") + textOf(m);
            queue_.push_back(std::move(item));
            savedMessages_.push_back(std::move(text));
        } catch (const std::exception& e) {
            Log::w("MobileBackendMessagesQueue", std::string("dropped a saved item: ") + e.what());
            dropped = true;
        }
    }
    // The save then holds exactly the restored items, so removing the head
    // always removes the head's own record.
    if (dropped) saveRecords(savedMessages_);
}

void MobileBackendMessagesQueue::saveRecords(const std::deque<std::string>& records) {
    std::size_t size = 2;
    for (const auto& r : records) size += r.size() + 48;
    std::string text;
    text.reserve(size);
    text += "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i) text += ",";
        text += "{\"isConnectionRequired\":false,\"messages\":[";
        text += records[i];
        text += "]}";
    }
    text += "]";
    storage_.saveText(text);
}

void MobileBackendMessagesQueue::add(bool isConnectionRequired, BackendMessage message, Callback callback) {
    if (isConnectionRequired) {
        ++internetRequireMessagesCount_;
        queue_.push_back(
            std::make_unique<MobileBackendMessagesWrapper>(std::move(message), true, std::move(callback), cipher_));
        return;
    }
    // Saved before the queue changes, so a refused write changes nothing.
    const std::string text = textOf(message);
    if (queue_.empty() || queue_.back()->isFrozen()) {
        savedMessages_.push_back(text);
        try {
            saveRecords(savedMessages_);
        } catch (...) {
            savedMessages_.pop_back();
            throw;
        }
        queue_.push_back(std::make_unique<MobileBackendMessagesWrapper>(std::move(message), false, nullptr, cipher_));
        return;
    }
    // Joins the last item: its saved record is replaced in the same write.
    const std::size_t before = savedMessages_.back().size();
    savedMessages_.back() += "," + text;
    try {
        saveRecords(savedMessages_);
    } catch (...) {
        savedMessages_.back().resize(before);
        throw;
    }
    queue_.back()->addMessage(std::move(message));
}

std::unique_ptr<MobileBackendMessagesWrapper> MobileBackendMessagesQueue::shift() {
    if (queue_.empty()) return nullptr;
    // The record leaves the save first: a refused write leaves the head in place.
    if (!queue_.front()->isConnectionRequired()) {
        std::string headText = std::move(savedMessages_.front());
        savedMessages_.pop_front();
        try {
            saveRecords(savedMessages_);
        } catch (...) {
            savedMessages_.push_front(std::move(headText));
            throw;
        }
    }
    std::unique_ptr<MobileBackendMessagesWrapper> head = std::move(queue_.front());
    queue_.pop_front();
    if (head->isConnectionRequired()) --internetRequireMessagesCount_;
    return head;
}

MobileBackendMessagesWrapper* MobileBackendMessagesQueue::firstConnectionRequired() {
    if (internetRequireMessagesCount_ == 0) return nullptr;
    for (const auto& item : queue_)
        if (item->isConnectionRequired()) return item.get();
    return nullptr;
}

std::vector<std::unique_ptr<MobileBackendMessagesWrapper>> MobileBackendMessagesQueue::takeConnectionRequired(
    const std::function<bool(MobileBackendMessagesWrapper&)>& pick) {
    // Connection-required items have no saved record: the save stays as it is.
    std::vector<std::unique_ptr<MobileBackendMessagesWrapper>> taken;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if ((*it)->isConnectionRequired() && pick(**it)) {
            taken.push_back(std::move(*it));
            it = queue_.erase(it);
            --internetRequireMessagesCount_;
        } else {
            ++it;
        }
    }
    return taken;
}

}  // namespace game
