#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "screen/resources/IResourceCache.h"

namespace game {

// The file cache of downloaded resource files (with a serializer), or a
// read-only view of a folder packed with the application (without one). The
// root is fixed at the first call that needs it: the default root when one was
// set, else the platform's cache folder.
class ResourceCache : public IResourceCache {
public:
    explicit ResourceCache(std::shared_ptr<IResourceCacheSerializer> serializer = nullptr);

    void setDefaultRootDirectory(const std::filesystem::path& dir) override;
    bool isCached(const std::string& fileName) override;
    std::optional<std::string> getFileURL(const std::string& fileName) override;
    // Throws std::logic_error "Need a serializer!" on a read-only cache; every
    // other failure goes to `errorCb`.
    void store(const std::string& fileName, const ResourceContent& res, StoreComplete completeCb,
               StoreError errorCb) override;
    void setSerializer(std::shared_ptr<IResourceCacheSerializer> serializer) override {
        serializer_ = std::move(serializer);
        packedFiles_.reset();
    }
    std::filesystem::path getRootDirectory() override;

private:
    std::shared_ptr<IResourceCacheSerializer> serializer_;
    std::optional<std::filesystem::path> defaultRoot_;
    std::optional<std::filesystem::path> root_;
    // Names whose bytes were checked against their name since the last store.
    std::set<std::string> verified_;
    // A read-only view's files, listed once at its first question: what is
    // packed with the application does not change while it runs, and one
    // listing costs less than a look-up of each name (on a web page every
    // look-up of a missing name is a thrown error in the script's file system).
    std::optional<std::unordered_set<std::string>> packedFiles_;
};

// Raw bytes as they are, a decoded image as PNG, text as UTF-8; nothing else
// has a byte form.
class ResourceSerializer : public IResourceCacheSerializer {
public:
    std::optional<runtime::Bytes> toBytes(const ResourceContent& res) override;
};

}  // namespace game
