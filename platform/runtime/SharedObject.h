#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Crypto.h"
#include "runtime/Json.h"

namespace runtime {

// A named persistent store of keyed values on this device: null, booleans,
// numbers, texts, lists, keyed objects and byte arrays (`Json::binary`).
//
// One file a store, "<name>.sol" in the storage folder (see Files). Every
// `set` and `remove` reaches the disk before it returns: a crash at any point
// leaves the previous or the new content, never a mix. A file that does not
// parse is not overwritten: it is renamed with a ".corrupt" suffix, reported
// as an error, and the store starts empty.
//
// `getLocal` hands every caller the same open store for one name, so owners
// that open it separately still see one another's keys; the store is closed
// when its last owner lets go, and the next `getLocal` reads the file again.
class SharedObject {
public:
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);
    // Opens the store kept in `file` (for tools and tests).
    static std::shared_ptr<SharedObject> open(const std::filesystem::path& file);

    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    const std::filesystem::path& file() const noexcept { return file_; }
    // The whole content, a keyed object.
    const Json& data() const noexcept { return data_; }

    bool has(const std::string& key) const { return data_.contains(key); }
    std::optional<Json> get(const std::string& key) const;
    // Store and persist; throws std::runtime_error when the disk refused.
    void set(const std::string& key, Json value);
    void remove(const std::string& key);

    // The stored form of a content object, and its reading back (nullopt when
    // the bytes are not a store file).
    static Bytes encode(const Json& data);
    static std::optional<Json> decode(const Bytes& bytes);

private:
    explicit SharedObject(std::filesystem::path file);
    void load();
    void flush();

    std::filesystem::path file_;
    Json data_ = Json::object();
};

}  // namespace runtime
