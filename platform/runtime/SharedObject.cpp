#include "runtime/SharedObject.h"

#include <cstring>
#include <map>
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
    // A temporary file left by a write that never reached its rename holds
    // nothing the store promised to keep.
    fs::remove(Files::temporaryFileFor(file_), ec);

    if (!fs::exists(file_, ec)) return;
    const auto bytes = Files::readFile(file_);
    if (bytes) {
        if (auto data = decode(*bytes)) {
            data_ = std::move(*data);
            return;
        }
    }
    const fs::path aside = corruptName(file_);
    fs::rename(file_, aside, ec);
    reportError("SharedObject", "store " + file_.string() + " does not parse; kept as " + aside.string() +
                                    (ec ? " (rename failed: " + ec.message() + ")" : "") + "; starting empty");
}

std::optional<Json> SharedObject::get(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

void SharedObject::set(const std::string& key, Json value) {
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
    Json old = std::move(*it);
    data_.erase(it);
    try {
        flush();
    } catch (...) {
        data_[key] = std::move(old);
        throw;
    }
}

void SharedObject::flush() { Files::writeFileDurably(file_, encode(data_)); }

Bytes SharedObject::encode(const Json& data) {
    Bytes out(MAGIC, MAGIC + MAGIC_SIZE);
    Json::to_cbor(data, out);
    return out;
}

std::optional<Json> SharedObject::decode(const Bytes& bytes) {
    if (bytes.size() < MAGIC_SIZE || std::memcmp(bytes.data(), MAGIC, MAGIC_SIZE) != 0) return std::nullopt;
    Json data = Json::from_cbor(bytes.begin() + MAGIC_SIZE, bytes.end(), /*strict=*/true,
                                /*allow_exceptions=*/false);
    if (data.is_discarded() || !data.is_object()) return std::nullopt;
    return data;
}

}  // namespace runtime
