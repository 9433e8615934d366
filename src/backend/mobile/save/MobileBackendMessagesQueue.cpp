/*
 * Keeps the send queue in memory and mirrors its offline commands into the save as compressed
 * segments. The constructor turns the stored value back into items, then adopts the stored
 * segments or writes them anew. Later changes to offline commands build an altered copy of the
 * segment list, pass it to `saveSegments`, and touch `queue_` only after the write returned. The
 * segments and the offline items must list the same commands in the same order, because `shift`
 * removes records by position and never compares content.
 */
#include "backend/mobile/save/MobileBackendMessagesQueue.h"

#include <algorithm>

#include "backend/message/BoundedJson.h"
#include "backend/mobile/save/BackendByteArrayProperty.h"
#include "core/logger/Log.h"
#include "runtime/Zlib.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "MobileBackendMessagesQueue";
// zlib's fastest level: a segment is compressed again with every change.
constexpr int LEVEL = 1;

// The length of this string is what the byte bounds count. Invalid UTF-8 is replaced instead of
// making `dump` throw.
std::string textOf(const BackendMessage& message) {
    return message.toObject().dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
}

// The nesting of a value, counted up to `limit` + 1.
int depthOf(const runtime::Json& value, int limit) {
    if (!value.is_structured()) return 0;
    // Stops the recursion, so its stack use depends on the limit and not on the data. The count is
    // already past the limit here, which is all that `add` compares.
    if (limit < 0) return 1;
    int deepest = 0;
    for (const auto& child : value) deepest = std::max(deepest, depthOf(child, limit - 1));
    return deepest + 1;
}

// An empty list counts as segments too: it is what a queue without offline commands is saved as. A
// single element that is not binary sends the whole value down the path for the older forms.
bool isSegmentList(const runtime::Json& stored) {
    if (!stored.is_array()) return false;
    for (const auto& element : stored)
        if (!element.is_binary()) return false;
    return true;
}

// A stored value as segments: each one's record list and, for the current
// form, its stored bytes (null for the older forms, which are written again).
struct StoredSegment {
    runtime::Json records;
    runtime::Json packed;
};

std::optional<std::vector<StoredSegment>> readSegments(const runtime::Json& stored) {
    std::vector<StoredSegment> segments;
    if (isSegmentList(stored)) {
        for (const auto& element : stored) {
            auto content = runtime::Zlib::decompress(element.get_binary(), BackendByteArrayProperty::MAX_CONTENT_BYTES);
            // One unreadable segment fails the whole value, so the constructor sets all of it
            // aside instead of restoring a queue with a gap in it.
            if (!content) return std::nullopt;
            auto list = parseBoundedJson(runtime::toString(*content), BackendByteArrayProperty::MAX_DEPTH);
            if (!list || !list->is_array()) return std::nullopt;
            // The stored bytes go along with the parsed list, so a save that needs no change is
            // taken over without compressing it again.
            segments.push_back({std::move(*list), element});
        }
        return segments;
    }
    auto list = BackendByteArrayProperty::decode(stored);
    if (!list) return std::nullopt;
    // The null in place of the bytes is what makes the constructor rewrite the save as segments.
    segments.push_back({std::move(*list), nullptr});
    return segments;
}

// A missing or non-boolean mark reads as false, so such a record starts an item of its own.
bool joinsPrevious(const runtime::Json& record) {
    if (!record.is_object()) return false;
    auto it = record.find("joinsPrevious");
    return it != record.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

MobileBackendMessagesQueue::MobileBackendMessagesQueue(ISaveManager& save,
                                                       std::shared_ptr<const IDataCryptographer> cipher)
    : cipher_(std::move(cipher)), save_(save) {
    const std::string damagedKey = std::string(STORE_KEY) + ".damaged";
    std::optional<runtime::Json> stored = save_.isPropertyExists(STORE_KEY) ? save_.read(STORE_KEY) : std::nullopt;
    if (!stored) {
        saveSegments(Segments());
        return;
    }
    std::optional<std::vector<StoredSegment>> read = readSegments(*stored);
    if (!read) {
        // Kept aside; the next save replaces it.
        Log::w(LOG_TITLE, std::string("'") + STORE_KEY + "' does not read back; kept as '" + damagedKey +
                              "', starting empty");
        save_.write(damagedKey, std::move(*stored));
        return;
    }

    // The records that make items, in order, with the segment each came from.
    struct Restored {
        // Index into `read`, used to put the records back under their stored bytes when nothing
        // has to be rewritten.
        std::size_t segment;
        bool joins;
        std::unique_ptr<MobileBackendMessagesWrapper> item;
        // Made again from the parsed messages; they count towards the bounds and are reused if the
        // save is rewritten.
        std::vector<std::string> texts;
    };
    std::vector<Restored> parts;
    bool changed = false;
    for (std::size_t s = 0; s < read->size(); ++s) {
        if ((*read)[s].packed.is_null()) changed = true;
        bool firstOfSegment = true;
        for (const auto& record : (*read)[s].records) {
            // An item goes on only at the start of a segment; anywhere else the save is written again.
            if (joinsPrevious(record) && !firstOfSegment) changed = true;
            firstOfSegment = false;
            try {
                auto item = MobileBackendMessagesWrapper::fromObject(record, cipher_);
                // Caught just below, so such a record is dropped like a damaged one. `fromObject`
                // restores no callback, so nobody would get its answer.
                if (item->isConnectionRequired()) throw std::invalid_argument("saved queue item: connection-required");
                std::vector<std::string> texts;
                for (const auto& m : item->messages()) texts.push_back(textOf(m));
                // A continuation with nothing kept before it starts an item itself, so the
                // grouping below begins with a part that does not join.
                parts.push_back({s, joinsPrevious(record) && !parts.empty(), std::move(item), std::move(texts)});
            } catch (const std::exception& e) {
                Log::w(LOG_TITLE, std::string("dropped a saved item: ") + e.what());
                // A dropped record must leave the save as well; otherwise `shift` would remove it
                // in place of the record of a real item.
                changed = true;
            }
        }
    }

    // Items within the bounds; an item that goes on over segments is one.
    std::size_t commands = 0, bytes = 0;
    std::vector<std::vector<const Restored*>> items;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Finds the run of parts [i, end) that make one item: join marks of false, true, true,
        // false give the groups 0 to 2 and 3.
        std::size_t end = i + 1;
        while (end < parts.size() && parts[end].joins) ++end;
        std::size_t itemCommands = 0, itemBytes = 0;
        for (std::size_t p = i; p < end; ++p) {
            itemCommands += parts[p].texts.size();
            for (const auto& t : parts[p].texts) itemBytes += t.size();
        }
        // An item is restored whole or not at all. With 9,990 commands taken and an item of 20
        // next, 10,010 is over the bound, so restoring stops at 9,990 although ten more would fit.
        if (!withinBounds(commands + itemCommands, bytes + itemBytes)) {
            Log::w(LOG_TITLE, "the saved queue holds more than " + std::to_string(MAX_COMMANDS) + " commands or " +
                                  std::to_string(MAX_BYTES) + " bytes; the first " + std::to_string(commands) +
                                  " are restored, the whole saved queue is kept as '" + damagedKey + "'");
            // The full value is written aside before the rewrite below shortens the main key, so
            // the commands left out are on the disk throughout.
            save_.write(damagedKey, *stored);
            changed = true;
            break;
        }
        commands += itemCommands;
        bytes += itemBytes;
        // These pointers stay valid because `parts` no longer grows from here on.
        std::vector<const Restored*> group;
        for (std::size_t p = i; p < end; ++p) group.push_back(&parts[p]);
        items.push_back(std::move(group));
        i = end - 1;
    }

    Segments segments;
    for (const auto& group : items) {
        // The parts of an item are merged into one record and built again through `fromObject`,
        // which also fixes the item, so `add` cannot join a new command to it.
        runtime::Json messages = runtime::Json::array();
        for (const Restored* part : group)
            for (const auto& m : part->item->messages()) messages.push_back(m.toObject());
        queue_.push_back(MobileBackendMessagesWrapper::fromObject(
            {{"isConnectionRequired", false}, {"messages", std::move(messages)}}, cipher_));
        if (changed) {
            bool starts = true;
            for (const Restored* part : group)
                for (const auto& t : part->texts) {
                    // Only the first text of the group starts an item. `append` cuts the segments
                    // afresh, wherever the cuts were before.
                    append(segments, t, starts);
                    starts = false;
                }
        }
    }
    if (changed) {
        // The save then holds exactly the restored items, in segments.
        saveSegments(std::move(segments));
        return;
    }
    // Read as written: the stored segments stay as they are.
    std::vector<Segment> made(read->size());
    for (std::size_t s = 0; s < read->size(); ++s) made[s].packed = (*read)[s].packed;
    for (const auto& part : parts) {
        Segment& segment = made[part.segment];
        const bool joins = part.joins && segment.records.empty();
        segment.records.push_back({joins, part.texts});
        segment.commands += part.texts.size();
        for (const auto& t : part.texts) segment.bytes += t.size();
    }
    // Segments without records are left out, since `append` and `shift` read the first or last
    // record of a segment without checking that there is one.
    for (auto& segment : made)
        if (!segment.records.empty()) segments_.push_back(std::make_shared<const Segment>(std::move(segment)));
    // Set by hand, as this path does not go through `saveSegments`.
    savedCommands_ = commands;
    savedBytes_ = bytes;
}

// Joins the kept texts by hand, as they are already JSON, so no command is parsed or dumped again.
// A continuation holding A and B followed by an item holding C gives
// [{"isConnectionRequired":false,"joinsPrevious":true,"messages":[A,B]},{"isConnectionRequired":false,"messages":[C]}].
runtime::Json MobileBackendMessagesQueue::packedForm(const Segment& segment) {
    std::string text;
    // Only a size estimate with some room for the wrapping of each record; a wrong guess costs a
    // reallocation and nothing else.
    text.reserve(segment.bytes + segment.records.size() * 64 + 2);
    text += "[";
    for (std::size_t i = 0; i < segment.records.size(); ++i) {
        const Record& record = segment.records[i];
        if (i) text += ",";
        text += record.joinsPrevious ? "{\"isConnectionRequired\":false,\"joinsPrevious\":true,\"messages\":["
                                     : "{\"isConnectionRequired\":false,\"messages\":[";
        for (std::size_t m = 0; m < record.messages.size(); ++m) {
            if (m) text += ",";
            text += record.messages[m];
        }
        text += "]}";
    }
    text += "]";
    return runtime::Json::binary(runtime::Zlib::compress(runtime::toBytes(text), LEVEL));
}

void MobileBackendMessagesQueue::append(Segments& segments, std::string text, bool startsItem) {
    const Segment* last = segments.empty() ? nullptr : segments.back().get();
    // With 65,000 bytes in the last segment, a text of 600 makes 65,600, over 65,536, and opens a
    // new one. A text that is itself longer than the limit is still accepted and opens its own
    // segment.
    if (!last || last->commands >= SEGMENT_COMMANDS || last->bytes + text.size() > SEGMENT_BYTES) {
        // A new segment; an item that goes on says so in its first record.
        auto segment = std::make_shared<Segment>();
        segment->commands = 1;
        // The size has to be read before the text is moved into the record.
        segment->bytes = text.size();
        segment->records.push_back({!startsItem && last, {std::move(text)}});
        segment->packed = packedForm(*segment);
        segments.push_back(std::move(segment));
        return;
    }
    // The last segment may still be shared with `segments_`, so a copy is changed. If the write
    // then fails, the current list is untouched.
    auto segment = std::make_shared<Segment>(*last);
    segment->commands += 1;
    segment->bytes += text.size();
    if (startsItem)
        segment->records.push_back({false, {std::move(text)}});
    else
        segment->records.back().messages.push_back(std::move(text));
    segment->packed = packedForm(*segment);
    segments.back() = std::move(segment);
}

// The members change only after the write returned, so when it throws they still describe what was
// saved before. Each segment must arrive with `packed` filled, as `append` and `shift` leave it.
// The totals are summed again from the segments, so they cannot drift.
void MobileBackendMessagesQueue::saveSegments(Segments segments) {
    runtime::Json list = runtime::Json::array();
    std::size_t commands = 0, bytes = 0;
    for (const auto& segment : segments) {
        list.push_back(segment->packed);
        commands += segment->commands;
        bytes += segment->bytes;
    }
    save_.write(STORE_KEY, std::move(list));
    segments_ = std::move(segments);
    savedCommands_ = commands;
    savedBytes_ = bytes;
}

bool MobileBackendMessagesQueue::add(bool isConnectionRequired, BackendMessage message, Callback callback) {
    // These items skip the bounds and the save. Only this branch uses the callback; one passed
    // with an offline command is dropped.
    if (isConnectionRequired) {
        ++internetRequireMessagesCount_;
        queue_.push_back(
            std::make_unique<MobileBackendMessagesWrapper>(std::move(message), true, std::move(callback), cipher_));
        return true;
    }
    const std::string what = message.path();
    if (depthOf(message.data(), MAX_DATA_DEPTH) > MAX_DATA_DEPTH) {
        Log::w(LOG_TITLE, what + " is not queued: its data is nested deeper than " + std::to_string(MAX_DATA_DEPTH) +
                              " levels");
        return false;
    }
    std::string text = textOf(message);
    // Counts every saved command, including those of items already being sent. With 10,000 saved,
    // the next one is refused whatever its size.
    if (!withinBounds(savedCommands_ + 1, savedBytes_ + text.size())) {
        if (!warnedFull_)
            Log::w(LOG_TITLE, "the send queue is full (" + std::to_string(savedCommands_) + " commands, " +
                                  std::to_string(savedBytes_) + " bytes): " + what +
                                  " and the commands after it are not queued until the server takes some");
        // Holds back further warnings until `shift` has taken an offline item out.
        warnedFull_ = true;
        return false;
    }
    // Only the very last item can be joined, so a command queued after a connection-required one
    // starts a new item and the sending order holds. When this is true, the last saved record
    // belongs to that same item, which `append` relies on.
    const bool joins = !queue_.empty() && !queue_.back()->isFrozen();
    // Saved before the queue changes, so a refused write changes nothing.
    Segments next = segments_;
    append(next, std::move(text), !joins);
    saveSegments(std::move(next));
    if (joins)
        queue_.back()->addMessage(std::move(message));
    else
        queue_.push_back(std::make_unique<MobileBackendMessagesWrapper>(std::move(message), false, nullptr, cipher_));
    return true;
}

std::unique_ptr<MobileBackendMessagesWrapper> MobileBackendMessagesQueue::shift() {
    if (queue_.empty()) return nullptr;
    // The records leave the save first: a refused write leaves the head in place.
    if (!queue_.front()->isConnectionRequired()) {
        Segments next = segments_;
        bool first = true;
        // The head may span several segments. For 150 small commands cut as 64, 64 and 22, the
        // first two segments go whole and the third loses its first record.
        while (!next.empty()) {
            const Segment& front = *next.front();
            // The first record is taken whatever its mark says; after that, a segment that does
            // not continue the item ends the loop.
            if (!first && !front.records.front().joinsPrevious) break;
            auto segment = std::make_shared<Segment>(front);
            // The head's record, and its rest at the start of the next segment.
            do {
                const Record& record = segment->records.front();
                segment->commands -= record.messages.size();
                for (const auto& t : record.messages) segment->bytes -= t.size();
                segment->records.pop_front();
                first = false;
            } while (!segment->records.empty() && segment->records.front().joinsPrevious);
            if (!segment->records.empty()) {
                // Other items remain in this segment, so its bytes are made again without the
                // head.
                segment->packed = packedForm(*segment);
                next.front() = std::move(segment);
                break;
            }
            // Nothing is left of this segment; the next one may continue the same item.
            next.pop_front();
        }
        saveSegments(std::move(next));
        warnedFull_ = false;
    }
    std::unique_ptr<MobileBackendMessagesWrapper> head = std::move(queue_.front());
    queue_.pop_front();
    if (head->isConnectionRequired()) --internetRequireMessagesCount_;
    return head;
}

// The queue keeps ownership: the pointer holds until `shift` or `takeConnectionRequired` removes
// the item.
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
        // `pick` runs in the middle of the walk, so it must not add to or remove from this queue,
        // which would invalidate the iterator.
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

std::optional<runtime::Json> MobileBackendMessagesQueue::readRecords(const runtime::Json& stored) {
    auto segments = readSegments(stored);
    if (!segments) return std::nullopt;
    runtime::Json records = runtime::Json::array();
    for (const auto& segment : *segments)
        for (const auto& record : segment.records) {
            // Records [A,B] and a continuation [C] come out as one record [A,B,C]. A continuation
            // that has no fitting record before it is kept as a record of its own.
            if (joinsPrevious(record) && !records.empty() && records.back().is_object() &&
                records.back()["messages"].is_array() && record.contains("messages") && record["messages"].is_array()) {
                for (const auto& m : record["messages"]) records.back()["messages"].push_back(m);
                continue;
            }
            records.push_back(record);
        }
    return records;
}

}  // namespace game
