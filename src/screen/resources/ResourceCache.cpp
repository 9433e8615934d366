/*
 * Keeps resource files in one folder and finds them by name. With a serializer the cache is
 * writable: store() turns content into bytes and saves them, and isCached() checks a file against
 * the digest in its name before vouching for it. Without one it is a read-only view of a folder,
 * listed once. The two sides meet in verified_, the names already checked, from which store()
 * removes a name so that its new bytes are checked again.
 */
#include "screen/resources/ResourceCache.h"

#include <stdexcept>

#include "screen/resources/ResourceTrace.h"
#include "screen/resources/StorageUtil.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"

namespace game {
ResourceCache::ResourceCache(std::shared_ptr<IResourceCacheSerializer> serializer)
    : serializer_(std::move(serializer)) {}

void ResourceCache::setDefaultRootDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    // A path that is empty or not an existing directory clears the default, and roots chosen
    // afterwards fall back to the runtime's cache folder.
    if (!dir.empty() && std::filesystem::is_directory(dir, ec))
        defaultRoot_ = dir;
    else
        defaultRoot_.reset();
}

std::filesystem::path ResourceCache::getRootDirectory() {
    // Settled at first use and then kept: a default set later doesn't move a cache that already
    // has its root. Only the fallback folder is created on demand, as a default root had to exist
    // when it was set.
    if (!root_) {
        if (defaultRoot_) {
            root_ = defaultRoot_;
        } else {
            root_ = runtime::Files::cacheFolder();
            runtime::Files::ensureFolder(*root_);
        }
    }
    return *root_;
}

bool ResourceCache::isCached(const std::string& fileName) {
    if (!serializer_) {
        if (!StorageUtil::isPlainFileName(fileName)) return false;
        // The folder is listed on the first question and answered from memory afterwards, so files
        // added to it later are not seen by this object.
        if (!packedFiles_) packedFiles_ = StorageUtil::listFiles(getRootDirectory());
        return packedFiles_->count(fileName) != 0;
    }
    const std::optional<std::filesystem::path> file = StorageUtil::getFileIfExists(getRootDirectory(), fileName);
    if (!file) return false;
    // Downloaded files are trusted by content, not by name: a file whose bytes
    // do not match the MD5 its name carries (cut, damaged, replaced) is
    // dropped, and the resource is fetched again. A GIF is kept decoded, as a
    // PNG, so its bytes never match; the packed folders are read-only.
    if (!serializer_ || verified_.count(fileName)) return true;
    const std::optional<std::string> digest = StorageUtil::digestOfName(fileName);
    const bool gif = fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".gif") == 0;
    // A name without a digest offers nothing to compare, so for it, as for a GIF, existence is
    // enough.
    if (digest && !gif) {
        const std::optional<runtime::Bytes> bytes = runtime::Files::readFile(*file);
        // A file that can't be read is treated like one that doesn't match: it is removed and
        // reported as missing, which makes the pack loader look elsewhere.
        if (!bytes || runtime::md5Hex(*bytes) != *digest) {
            std::error_code ec;
            std::filesystem::remove(*file, ec);
            ResourceTrace::line("cache", "Dropped " + fileName + ": its content does not match its name");
            return false;
        }
    }
    // Spares reading and hashing the whole file on each later question. A file changed on disk
    // afterwards still counts as verified until store() is called for its name.
    verified_.insert(fileName);
    return true;
}

std::optional<std::string> ResourceCache::getFileURL(const std::string& fileName) {
    // Only the form of the name is checked, not whether the file exists; callers ask isCached()
    // first, as RMPackLoader::getCachedPath() does.
    if (!StorageUtil::isPlainFileName(fileName)) {
        ResourceTrace::line("cache", "Error when get file URL (file = " + fileName + ")");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(getRootDirectory() / fileName, ec);
    if (ec) {
        ResourceTrace::line("cache", "Error when get file URL (file = " + fileName + ")");
        return std::nullopt;
    }
    std::string url = "file://" + full.string();
    ResourceTrace::line("cache", "Full URL of " + fileName + ": " + url);
    return url;
}

void ResourceCache::store(const std::string& fileName, const ResourceContent& res, StoreComplete completeCb,
                          StoreError errorCb) {
    ResourceTrace::line("cache", "Store " + fileName + "...");
    // Thrown before anything is changed, so a read-only cache keeps its state; callers have to be
    // ready for the exception.
    if (!serializer_) throw std::logic_error("Need a serializer!");
    verified_.erase(fileName);
    StorageUtil::saveFile(
        getRootDirectory(), fileName, serializer_->toBytes(res),
        [&] {
            if (completeCb) completeCb(fileName);
        },
        [&](const LoadingError& error) {
            if (errorCb) errorCb(fileName, error);
        });
}

std::optional<runtime::Bytes> ResourceSerializer::toBytes(const ResourceContent& res) {
    switch (res.kind()) {
        case ResourceContent::Kind::Bytes:
            ResourceTrace::line("cache", "Serializing... ByteArray");
            return *res.bytes();
        case ResourceContent::Kind::Decoded:
            // The bitmap takes precedence over ready PNG bytes when both are present. Decoded
            // content with neither leaves the switch and gives nullopt, as does an encoding that
            // comes out empty.
            if (res.decoded()->bitmap) {
                ResourceTrace::line("cache", "Serializing... PNG");
                runtime::Bytes png = display::PngCodec::encode(*res.decoded()->bitmap);
                if (png.empty()) return std::nullopt;
                return png;
            }
            if (res.decoded()->png) {
                ResourceTrace::line("cache", "Serializing... PNG");
                return *res.decoded()->png;
            }
            break;
        case ResourceContent::Kind::Text:
            ResourceTrace::line("cache", "Serializing... String");
            return runtime::toBytes(*res.text());
        default:
            break;
    }
    ResourceTrace::line("cache", "Serializing... Unknown");
    return std::nullopt;
}

}  // namespace game
