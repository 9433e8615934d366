#include "runtime/SharedObject.h"

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <system_error>

#include "runtime/Diagnostics.h"
#include "runtime/Files.h"

namespace runtime {
namespace fs = std::filesystem;

namespace {
// File layout: a short signature, then the content object as CBOR, which
// keeps byte arrays as byte strings.
constexpr char MAGIC[] = {'V', 'K', 'S', 'O', '1', '\n'};
constexpr std::size_t MAGIC_SIZE = sizeof(MAGIC);

std::map<std::string, std::weak_ptr<SharedObject>>& openStores() {
    static std::map<std::string, std::weak_ptr<SharedObject>> stores;
    return stores;
}

// The stores that started empty this run because their files were damaged beyond repair.
std::set<std::string>& afreshFiles() {
    static std::set<std::string> files;
    return files;
}

fs::path corruptName(const fs::path& file) {
    fs::path target = file;
    target += ".corrupt";
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec); ++i) {
        target = file;
        target += ".corrupt." + std::to_string(i);
    }
    return target;
}
}  // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    return open(Files::storageFolder() / (name + ".sol"));
}

std::shared_ptr<SharedObject> SharedObject::open(const fs::path& file) {
    const std::string key = fs::absolute(file).lexically_normal().string();
    auto& stores = openStores();
    if (auto existing = stores[key].lock()) return existing;
    std::shared_ptr<SharedObject> store(new SharedObject(file));
    stores[key] = store;
    return store;
}

SharedObject::SharedObject(fs::path file) : file_(std::move(file)) { load(); }

void SharedObject::load() {
    std::error_code ec;
    // What a write cut before its rename left holds nothing the store promised.
    Files::removeStaleTemporaries(file_);
    Files::removeStaleTemporaries(lastGoodCopyFor(file_));
    const fs::path last = lastGoodCopyFor(file_);
    if (fs::exists(file_, ec) || fs::is_symlink(file_, ec)) {
        std::string why;
        if (auto data = read(file_, &why)) {
            data_ = std::move(*data);
            return;
        }
        // A damaged file is never overwritten: it goes aside with its bytes.
        const fs::path aside = corruptName(file_);
        std::error_code moved;
        fs::rename(file_, aside, moved);
        std::string message = "store " + file_.string() + " is damaged (" + why + "); kept as " + aside.string();
        if (moved) message += " (rename failed: " + moved.message() + ")";
        if (auto data = read(last, nullptr)) {
            data_ = std::move(*data);
            reportError("SharedObject", message + "; using its last good copy " + last.string());
        } else {
            afreshFiles().insert(file_.string());
            reportError("SharedObject", message + "; starting empty");
        }
        return;
    }
    // No file but a last good copy: a write stopped between keeping the copy
    // and renaming the new file into place, or the file was deleted.
    if (fs::exists(last, ec)) {
        std::string why;
        if (auto data = read(last, &why)) {
            data_ = std::move(*data);
            reportWarning("SharedObject", "store " + file_.string() + " is missing; using its last good copy " +
                                              last.string());
        } else {
            afreshFiles().insert(file_.string());
            reportError("SharedObject", "store " + file_.string() + " is missing and its last good copy " +
                                            last.string() + " is damaged (" + why + "); starting empty");
        }
    }
}

bool SharedObject::startedAfresh() const { return afreshFiles().count(file_.string()) != 0; }

std::optional<Json> SharedObject::read(const fs::path& file, std::string* why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (why) *why = fs::exists(file, ec) ? "not a regular file" : "missing";
        return std::nullopt;
    }
    const auto bytes = Files::readFile(file);
    if (!bytes) {
        if (why) *why = "cannot be read";
        return std::nullopt;
    }
    return decode(*bytes, why);
}

std::optional<Json> SharedObject::get(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

void SharedObject::set(const std::string& key, Json value) {
    if (batchDepth_ > 0) {
        data_[key] = std::move(value);
        batchDirty_ = true;
        return;
    }
    // On a failed write the content goes back to what the disk holds.
    const Json before = data_;
    data_[key] = std::move(value);
    try {
        flush();
    } catch (...) {
        data_ = before;
        throw;
    }
}

void SharedObject::remove(const std::string& key) {
    auto it = data_.find(key);
    if (it == data_.end()) return;
    if (batchDepth_ > 0) {
        data_.erase(it);
        batchDirty_ = true;
        return;
    }
    Json old = std::move(*it);
    data_.erase(it);
    try {
        flush();
    } catch (...) {
        data_[key] = std::move(old);
        throw;
    }
}

void SharedObject::beginBatch() {
    if (batchDepth_++ == 0) {
        beforeBatch_ = data_;
        batchDirty_ = false;
    }
}

void SharedObject::endBatch() {
    if (batchDepth_ == 0) throw std::logic_error("SharedObject::endBatch without beginBatch");
    if (--batchDepth_ > 0) return;
    Json before = std::move(beforeBatch_);
    beforeBatch_ = Json();
    if (!std::exchange(batchDirty_, false)) return;
    try {
        flush();
    } catch (...) {
        data_ = std::move(before);
        throw;
    }
}

void SharedObject::flush() {
    ++flushes_;
    // The content on disk before this write becomes the last good copy: a
    // hard link (or a copy) under a temporary name, renamed over the previous copy, so the
    // store file itself is in place at every instant.
    std::error_code ec;
    if (fs::is_regular_file(file_, ec)) {
        const fs::path last = lastGoodCopyFor(file_);
        const fs::path link = Files::temporaryFileFor(last);
        fs::create_hard_link(file_, link, ec);
        if (ec) {
            // A file system without hard links (the browser's) gets a copy instead.
            std::error_code copyError;
            fs::copy_file(file_, link, fs::copy_options::overwrite_existing, copyError);
            if (!copyError) ec.clear();
        }
        if (!ec) fs::rename(link, last, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(link, ignored);
            reportWarning("SharedObject", "no last good copy of " + file_.string() + ": " + ec.message());
        } else if (fs::exists(link, ec)) {
            // After a write the disk refused, the copy already is the store
            // file itself: a rename between two names of one file does
            // nothing, and the link would stay beside the store.
            std::error_code ignored;
            fs::remove(link, ignored);
        }
    }
    Files::writeFileDurably(file_, encode(data_));
}

fs::path SharedObject::lastGoodCopyFor(const fs::path& file) {
    fs::path last = file;
    last += ".last";
    return last;
}

Bytes SharedObject::encode(const Json& data) {
    Bytes out(MAGIC, MAGIC + MAGIC_SIZE);
    Json::to_cbor(data, out);
    return out;
}

std::optional<Json> SharedObject::decode(const Bytes& bytes, std::string* why) {
    if (bytes.size() < MAGIC_SIZE || std::memcmp(bytes.data(), MAGIC, MAGIC_SIZE) != 0) {
        if (why) *why = "no store signature";
        return std::nullopt;
    }
    JsonError error;
    auto data = parseCbor(bytes.data() + MAGIC_SIZE, bytes.size() - MAGIC_SIZE, &error);
    if (!data && why) *why = error.message + " (byte " + std::to_string(MAGIC_SIZE + error.offset) + ")";
    if (data && !data->is_object()) {
        if (why) *why = "content is not a keyed object";
        return std::nullopt;
    }
    return data;
}

}  // namespace runtime
