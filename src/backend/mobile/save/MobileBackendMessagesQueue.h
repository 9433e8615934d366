#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/mobile/save/BackendByteArrayProperty.h"
#include "backend/mobile/save/MobileBackendMessagesWrapper.h"
#include "core/save/ISaveManager.h"

namespace game {

// The commands the server has not answered yet, in sending order. Offline
// commands are also kept in the local save under STORE_KEY (one record per
// item, in queue order, written and flushed before `add` returns), so they
// are sent again after a restart; connection-required commands live in
// memory only.
//
// An offline command joins the last item when that item is offline and not
// frozen; otherwise it starts a new item. Items restored from the save are
// fixed, so new commands never join them. A saved record that is damaged or
// holds no command is dropped with a warning and never becomes an item.
//
// The queue keeps the JSON text of its saved records itself, each command
// written once, so an add costs the compression and the write of the queue,
// not a new serialisation of every command in it.
class MobileBackendMessagesQueue {
public:
    static constexpr const char* STORE_KEY = "backend_messages_queue";
    using Callback = MobileBackendMessagesWrapper::Callback;

    MobileBackendMessagesQueue(ISaveManager& save, std::shared_ptr<const IDataCryptographer> cipher);

    void add(bool isConnectionRequired, BackendMessage message, Callback callback = nullptr);
    // Removes and returns the head item (after any answer of the server);
    // an offline item's record leaves the save with it. Null when empty.
    std::unique_ptr<MobileBackendMessagesWrapper> shift();
    // Removes and returns, in order, the connection-required items for which
    // `pick` answers true (it sees every connection-required item once).
    std::vector<std::unique_ptr<MobileBackendMessagesWrapper>> takeConnectionRequired(
        const std::function<bool(MobileBackendMessagesWrapper&)>& pick);
    // The first connection-required item, or null.
    MobileBackendMessagesWrapper* firstConnectionRequired();
    // The head item, or null.
    MobileBackendMessagesWrapper* first() { return queue_.empty() ? nullptr : queue_.front().get(); }

    int internetRequireMessagesCount() const noexcept { return internetRequireMessagesCount_; }
    std::size_t size() const noexcept { return queue_.size(); }
    const std::deque<std::unique_ptr<MobileBackendMessagesWrapper>>& items() const noexcept { return queue_; }

private:
    // Writes one record for each entry (the texts of an item's messages joined
    // by commas), in order: {"isConnectionRequired":false,"messages":[...]}.
    void saveRecords(const std::deque<std::string>& records);

    std::shared_ptr<const IDataCryptographer> cipher_;
    BackendByteArrayProperty storage_;
    std::deque<std::unique_ptr<MobileBackendMessagesWrapper>> queue_;
    // For each offline item, in order: its messages' texts joined by commas.
    std::deque<std::string> savedMessages_;
    int internetRequireMessagesCount_ = 0;
};

}  // namespace game
