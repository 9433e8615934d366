#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/mobile/save/MobileBackendMessagesWrapper.h"
#include "core/save/ISaveManager.h"

namespace game {

// The commands the server has not answered yet, in sending order. Offline
// commands are also kept in the local save under STORE_KEY (written and
// flushed before `add` returns), so they are sent again after a restart;
// connection-required commands live in memory only.
//
// An offline command joins the last item when that item is offline and not
// frozen; otherwise it starts a new item. Items restored from the save are
// fixed, so new commands never join them. A saved record that is damaged or
// holds no command is dropped with a warning and never becomes an item.
//
// Saved form: a list of segments, each a byte string holding a list of item
// records ({"isConnectionRequired":false,"messages":[...]}) as JSON text
// compressed with zlib. A segment holds at most SEGMENT_COMMANDS commands and
// about SEGMENT_BYTES of text; an item longer than that goes on in the next
// segment, whose first record then says "joinsPrevious":true. An add
// compresses the last segment only and a shift the first ones, so the cost of
// a change does not grow with the queue. The older forms, one compressed
// list or a plain list of records, are read as they are and replaced by the
// segments at once.
//
// The saved commands are bounded by one rule, `withinBounds`, which the
// writer keeps (a command that would pass it is refused with a warning and
// not queued) and the reader applies: whatever was written reads back. A
// saved value of an older build over the bound restores the first commands
// within it and keeps the whole value aside under STORE_KEY + ".damaged".
class MobileBackendMessagesQueue {
public:
    static constexpr const char* STORE_KEY = "backend_messages_queue";
    using Callback = MobileBackendMessagesWrapper::Callback;

    // The bounds of the saved commands: how many, and the length of their
    // saved text (the reader's limit for one compressed value is 64 MiB).
    static constexpr std::size_t MAX_COMMANDS = 10'000;
    static constexpr std::size_t MAX_BYTES = 16u << 20;
    // The deepest nesting of a command's data that is saved (the reader
    // takes 64 levels, four of them the records around the data).
    static constexpr int MAX_DATA_DEPTH = 56;
    static constexpr std::size_t SEGMENT_COMMANDS = 64;
    static constexpr std::size_t SEGMENT_BYTES = 64u << 10;
    static bool withinBounds(std::size_t commands, std::size_t bytes) {
        return commands <= MAX_COMMANDS && bytes <= MAX_BYTES;
    }

    MobileBackendMessagesQueue(ISaveManager& save, std::shared_ptr<const IDataCryptographer> cipher);

    // False (and a warning) when an offline command is refused: the saved
    // commands would pass the bounds, or its data could not be read back.
    // Throws, changing nothing, when the save refuses the write.
    bool add(bool isConnectionRequired, BackendMessage message, Callback callback = nullptr);
    // Removes and returns the head item (after any answer of the server);
    // an offline item's records leave the save with it. Null when empty.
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
    // The saved commands: how many, and the length of their saved text.
    std::size_t savedCommands() const noexcept { return savedCommands_; }
    std::size_t savedBytes() const noexcept { return savedBytes_; }

    // The item records of a saved value, in order, with the records of an
    // item that goes on over segments joined into one; nullopt when the
    // value is none of the saved forms.
    static std::optional<runtime::Json> readRecords(const runtime::Json& stored);

private:
    struct Record {
        bool joinsPrevious = false;
        std::vector<std::string> messages;  // each command's saved text
    };
    struct Segment {
        std::deque<Record> records;
        std::size_t commands = 0;
        std::size_t bytes = 0;
        runtime::Json packed;  // the compressed form; null until made
    };
    using Segments = std::deque<std::shared_ptr<const Segment>>;

    // The stored bytes of a segment.
    static runtime::Json packedForm(const Segment& segment);
    // Puts one command's text at the end of `segments`: a new item, or the
    // last one's next command.
    static void append(Segments& segments, std::string text, bool startsItem);
    // Writes `segments` (compressing those not yet compressed) and takes them.
    void saveSegments(Segments segments);

    std::shared_ptr<const IDataCryptographer> cipher_;
    ISaveManager& save_;
    std::deque<std::unique_ptr<MobileBackendMessagesWrapper>> queue_;
    Segments segments_;
    std::size_t savedCommands_ = 0;
    std::size_t savedBytes_ = 0;
    int internetRequireMessagesCount_ = 0;
    // A refused command has been logged since the queue last shrank.
    bool warnedFull_ = false;
};

}  // namespace game
