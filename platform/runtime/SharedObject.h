#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/Crypto.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace runtime {

// A named persistent store of keyed values on this device: null, booleans,
// numbers, texts, lists, keyed objects and byte arrays (`Json::binary`).
//
// One file a store, "<name>.sol" in the storage folder (see Files). Every
// `set` and `remove` reaches the disk before it returns: a crash at any point
// leaves the previous or the new content, never a mix. (In the browser it
// reaches the page's copy of the folder, which IndexedDB holds a moment later:
// `whenDurable` says when.) Each write first keeps
// the content it replaces as "<name>.sol.last", the last good copy. A file
// that does not decode (any damage: bad signature, cut, absurd counts, deep
// nesting) is not overwritten: it is renamed with a ".corrupt" suffix,
// reported as an error, and the store starts from the last good copy, or
// empty when that is damaged too.
//
// `getLocal` hands every caller the same open store for one name, so owners
// that open it separately still see one another's keys; the store is closed
// when its last owner lets go, and the next `getLocal` reads the file again.
//
// A batch (`beginBatch` ... `endBatch`, nestable) keeps the writes made in it
// in memory and writes the content once, at the outermost `endBatch`: many
// keys cost one flush. Until then the disk holds what it held when the batch
// began, so a crash inside a batch loses the whole batch and nothing else.
class SharedObject {
public:
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);
    // Opens the store kept in `file` (for tools and tests).
    static std::shared_ptr<SharedObject> open(const std::filesystem::path& file);

    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    const std::filesystem::path& file() const noexcept { return file_; }
    // True when the file and its last good copy were both damaged beyond
    // repair, so that the store started empty (and the player starts afresh):
    // known for the program's life, however often the store is opened again.
    bool startedAfresh() const;
    // The whole content, a keyed object.
    const Json& data() const noexcept { return data_; }

    bool has(const std::string& key) const { return data_.contains(key); }
    std::optional<Json> get(const std::string& key) const;
    // Store and persist; throws std::runtime_error when the disk refused.
    void set(const std::string& key, Json value);
    void remove(const std::string& key);

    // Writes from here to the matching `endBatch` reach the disk together.
    void beginBatch();
    // Ends a batch; the outermost one writes what changed in it, once. When
    // the disk refuses, the content goes back to what the disk holds and the
    // error reaches the caller (the batch is over either way).
    void endBatch();
    bool inBatch() const noexcept { return batchDepth_ > 0; }
    // Calls `done` once what was written so far lasts a restart, with an empty
    // error, or with what went wrong: at once on the desktop, whose writes are
    // on the disk when they return; in the browser once IndexedDB holds them.
    void whenDurable(Files::DurableDone done) const { Files::whenDurable(std::move(done)); }
    // How many times the content has been written to the disk.
    uint64_t flushCount() const noexcept { return flushes_; }

    // The stored form of a content object, and its reading back (nullopt when
    // the bytes are not a store file; `why` then says what is wrong).
    static Bytes encode(const Json& data);
    static std::optional<Json> decode(const Bytes& bytes, std::string* why = nullptr);
    // Where the content a write replaces is kept: "<file>.last".
    static std::filesystem::path lastGoodCopyFor(const std::filesystem::path& file);

private:
    explicit SharedObject(std::filesystem::path file);
    void load();
    static std::optional<Json> read(const std::filesystem::path& file, std::string* why);
    void flush();

    std::filesystem::path file_;

    Json data_ = Json::object();
    int batchDepth_ = 0;
    bool batchDirty_ = false;
    // The content the disk holds while a batch runs.
    Json beforeBatch_;
    uint64_t flushes_ = 0;
};

}  // namespace runtime
