#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "screen/resources/IResourceHolder.h"
#include "screen/resources/IRMLoader.h"
#include "screen/resources/ResourceCache.h"
#include "screen/resources/ResourceInfo.h"
#include "runtime/Timers.h"

namespace game {

class RMPackLoader;
class ResourcesLoadingQueue;

// What the managers load with: the frame timers, the file loaders, the image
// decoder, the folder the application is installed in and the file cache.
struct ResourceLoadingEnvironment {
    runtime::Timers* timers = nullptr;
    std::shared_ptr<IRMLoaderFactory> loaders;
    // PNG decoding when none is given.
    std::shared_ptr<IContentDecoder> decoder;
    // Where the packed folders lie; the platform's install folder when empty.
    std::filesystem::path installDirectory;
    // The file cache; a cache over the platform's cache folder when none is given.
    std::shared_ptr<IResourceCache> cache;
};

// Knows every named resource of the build and loads resources on request.
//
// A few resources load at once (`maxLoadersAmount`), the rest wait, with a
// priority lane. Each loaded resource goes to the processing hook and counts as
// loaded only when the hook reports done; the registered loading queues hear of
// completions (last registered first), progress and errors (first registered
// first). What was loaded is kept until it is released.
class ResourceManager : public IResourceHolder {
public:
    using Entry = std::variant<ResourceInfo, std::string>;
    using Done = ProcessingDone;
    // (name, path: the file's path for a one-file resource, none for a record, content, done).
    // `done.fail(error)` fails the resource as a final error.
    using ProcessingHook = std::function<void(const std::string& name, const std::optional<std::string>& path,
                                              const ResourceContent& content, Done done)>;
    using CancelHook = std::function<void(const ResourceInfo& record)>;

    // Plain paths become one-file records named by `extractResName`; a path
    // without a resource-name form is skipped. The packed folders are resolved
    // under `rootPath` when given, else under the install folder.
    ResourceManager(ResourceLoadingEnvironment environment, const std::vector<Entry>& resourcesPaths,
                    std::optional<std::string> embeddedDirectory = std::nullopt,
                    std::optional<std::string> embeddedOSDirectory = std::nullopt,
                    std::optional<std::filesystem::path> rootPath = std::nullopt);
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    unsigned maxLoadersAmount = 3;
    void setNumTriesToReload(int tries) { numTriesToReload_ = tries; }
    void setCheckNetworkFunction(std::function<bool()> fn) { checkNetworkFunction_ = std::move(fn); }
    void setOnNoNetwork(std::function<void()> fn) { onNoNetwork_ = std::move(fn); }
    void setDefaultResourceLoadedCallback(ProcessingHook hook) { processingHook_ = std::move(hook); }
    void setResCancelProcessingCallback(CancelHook hook) { cancelHook_ = std::move(hook); }
    void setSkipCachedResources(bool skip) { skipCachedResources_ = skip; }
    // Files that neither the cache nor a packed folder holds are fetched from
    // `address` (ending in "/") followed by the file's name, and kept in the cache;
    // empty (the default) loads each path as listed.
    void setContentAddress(std::string address) { contentAddress_ = std::move(address); }
    const std::string& contentAddress() const { return contentAddress_; }
    // Receives every decoded file (images, vector movies) of a resource when it
    // is first kept: the symbol factory learns the symbols of vector movies there.
    using SymbolSaver = std::function<void(const std::string& path, const DecodedContent& content)>;
    void setSymbolSaver(SymbolSaver saver) { symbolSaver_ = std::move(saver); }

    void loadQueue(const std::shared_ptr<ResourcesLoadingQueue>& queue, bool priority = false);
    void loadResource(const std::string& name, bool priority = false);
    // Loads one resource; `callback` runs once it is loaded (a failure is not reported to it).
    void load(const std::string& resName, std::function<void()> callback = {});
    bool cancelResourceLoading(const std::string& name);
    void stopLoading();
    void releaseResource(const std::string& id) override;

    bool isResLoaded(const std::string& name) const { return loadedResources_.count(name) != 0; }
    // The kept content when it is raw bytes, else none.
    std::shared_ptr<runtime::Bytes> getBinary(const std::string& name) const;
    ResourceContent getContent(const std::string& name) const;
    bool isResCached(const std::string& name);
    bool isResEmbedded(const std::string& name);
    bool hasResourceInfo(const std::string& name) const { return mapNameToResource_.count(name) != 0; }
    const ResourceInfo* resourceByName(const std::string& name) const;
    std::optional<std::string> nameByPath(const std::string& path) const;
    std::vector<std::string> resourceNames() const;

    // The resource name of a path: the run of letters, digits and underscores of
    // its last segment before an optional "_" with a 32-hex-digit digest and the
    // extension; the empty text when the segment has no such form.
    static std::string extractResName(const std::string& path);
    // False for paths whose content is decoded (".swf", ".png", ".gif" anywhere).
    static bool checkIsBinary(const std::string& path);

    // Names in flight and waiting, for inspection.
    const std::vector<std::string>& currentLoadingResources() const { return currentLoadingResources_; }
    const std::vector<std::string>& loadingTasksQueue() const { return loadingTasksQueue_; }
    bool isProcessing(const std::string& name) const { return currentProcessingResources_.count(name) != 0; }
    // Nothing in flight, waiting or being decoded.
    bool idle() const {
        return currentLoadingResources_.empty() && loadingTasksQueue_.empty() && currentProcessingResources_.empty();
    }

    const std::shared_ptr<IResourceCache>& cacheStorage() const { return cacheStorage_; }

private:
    void registerEntry(const ResourceInfo& info);
    void complete(const std::string& name, const ResourceContent& content, const std::optional<std::string>& path);
    void onProcessed(const std::string& name, const ResourceContent& content, const std::optional<std::string>& path);
    void onProcessingFailed(const std::string& name, const LoadingError& error);
    void packLoaded(RMPackLoader* loader, const std::shared_ptr<ResourceInfo>& result);
    void packError(RMPackLoader* loader, const std::string& path, const LoadingError& error);
    void packProgress(const std::string& path, double fraction);
    void finalError(const std::string& name, const LoadingError& error);
    void retireLoader(const std::string& name);
    void startWaiting();
    bool isFileCached(const std::string& fileName, bool embeddedOnly);
    bool isWaiting(const std::string& name) const;
    bool isInFlight(const std::string& name) const;
    void removeFromList(std::vector<std::string>& list, const std::string& name);

    ResourceLoadingEnvironment env_;
    std::map<std::string, ResourceInfo> mapNameToResource_;
    std::map<std::string, std::string> mapPathToName_;
    std::vector<std::string> currentLoadingResources_;
    std::vector<std::string> loadingTasksQueue_;
    std::map<std::string, std::unique_ptr<RMPackLoader>> activeLoaders_;
    std::vector<std::unique_ptr<RMPackLoader>> retired_;
    std::map<std::string, ResourceContent> currentProcessingResources_;
    std::map<std::string, ResourceContent> loadedResources_;
    std::vector<std::shared_ptr<ResourcesLoadingQueue>> loadingQueuesList_;
    std::shared_ptr<IResourceCache> cacheStorage_;
    std::shared_ptr<IResourceCache> embeddedStorage_;
    std::shared_ptr<IResourceCache> embeddedStorageOS_;

    ProcessingHook processingHook_;
    CancelHook cancelHook_;
    SymbolSaver symbolSaver_;
    bool skipCachedResources_ = false;
    std::string contentAddress_;
    int numTriesToReload_ = 0;
    std::function<bool()> checkNetworkFunction_;
    std::function<void()> onNoNetwork_;
    std::shared_ptr<ResourceManager*> self_;
};

}  // namespace game
