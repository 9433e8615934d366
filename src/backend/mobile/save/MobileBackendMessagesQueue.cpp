#include "backend/mobile/save/MobileBackendMessagesQueue.h"

#include "common/logger/Log.h"

namespace game {

MobileBackendMessagesQueue::MobileBackendMessagesQueue(ISaveManager& save,
                                                       std::shared_ptr<const IDataCryptographer> cipher)
    : cipher_(std::move(cipher)), storage_(STORE_KEY, save) {
    runtime::Json kept = runtime::Json::array();
    bool dropped = false;
    for (const auto& record : storage_.getValue()) {
        try {
            auto item = MobileBackendMessagesWrapper::fromObject(record, cipher_);
            if (item->isConnectionRequired()) throw std::invalid_argument("saved queue item: connection-required");
            queue_.push_back(std::move(item));
            kept.push_back(record);
        } catch (const std::exception& e) {
            Log::w("MobileBackendMessagesQueue", std::string("dropped a saved item: ") + e.what());
            dropped = true;
        }
    }
    // The save then holds exactly the restored items, so removing the head
    // always removes the head's own record.
    if (dropped) storage_.setValue(std::move(kept));
}

void MobileBackendMessagesQueue::add(bool isConnectionRequired, BackendMessage message, Callback callback) {
    if (isConnectionRequired) {
        ++internetRequireMessagesCount_;
        queue_.push_back(
            std::make_unique<MobileBackendMessagesWrapper>(std::move(message), true, std::move(callback), cipher_));
        return;
    }
    if (queue_.empty() || queue_.back()->isFrozen()) {
        auto item = std::make_unique<MobileBackendMessagesWrapper>(std::move(message), false, nullptr, cipher_);
        storage_.addItem(item->toObject());
        queue_.push_back(std::move(item));
        return;
    }
    // Joins the last item: its saved record is replaced in one write, so the
    // save never holds the item without its record.
    // Saved before the item changes, so a refused write changes nothing.
    MobileBackendMessagesWrapper& last = *queue_.back();
    runtime::Json record = last.toObject();
    record["messages"].push_back(message.toObject());
    runtime::Json records = storage_.getValue();
    if (!records.empty()) records.erase(records.end() - 1);
    records.push_back(std::move(record));
    storage_.setValue(std::move(records));
    last.addMessage(std::move(message));
}

std::unique_ptr<MobileBackendMessagesWrapper> MobileBackendMessagesQueue::shift() {
    if (queue_.empty()) return nullptr;
    // The record leaves the save first: a refused write leaves the head in place.
    if (!queue_.front()->isConnectionRequired()) storage_.shift();
    std::unique_ptr<MobileBackendMessagesWrapper> head = std::move(queue_.front());
    queue_.pop_front();
    if (head->isConnectionRequired()) --internetRequireMessagesCount_;
    return head;
}

}  // namespace game
