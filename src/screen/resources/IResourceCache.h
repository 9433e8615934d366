#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/loading/LoadingError.h"
#include "screen/resources/ResourceContent.h"

namespace game {

// Decides what bytes a loaded resource becomes on disk.
class IResourceCacheSerializer {
public:
    virtual ~IResourceCacheSerializer() = default;
    // The bytes to write, or none when the resource has no byte form.
    virtual std::optional<runtime::Bytes> toBytes(const ResourceContent& res) = 0;
};

// A flat folder of files kept under their own names.
class IResourceCache {
public:
    using StoreComplete = std::function<void(const std::string& fileName)>;
    using StoreError = std::function<void(const std::string& fileName, const LoadingError& error)>;

    virtual ~IResourceCache() = default;
    // The folder to use as root; a path that is not a folder counts as none.
    virtual void setDefaultRootDirectory(const std::filesystem::path& dir) = 0;
    virtual bool isCached(const std::string& fileName) = 0;
    // The address by which a loader reads the file, or none.
    virtual std::optional<std::string> getFileURL(const std::string& fileName) = 0;
    virtual void store(const std::string& fileName, const ResourceContent& res, StoreComplete completeCb,
                       StoreError errorCb) = 0;
    virtual void setSerializer(std::shared_ptr<IResourceCacheSerializer> serializer) = 0;
    virtual std::filesystem::path getRootDirectory() = 0;
};

}  // namespace game
