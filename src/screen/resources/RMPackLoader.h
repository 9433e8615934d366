#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/resources/IRMLoader.h"
#include "screen/resources/IResourceCache.h"
#include "screen/resources/ResourceInfo.h"
#include "runtime/Timers.h"

namespace game {

// Loads every file of one resource, one after another in the record's order,
// and answers a copy of the record holding each file's content.
//
// Each file is looked for first in the file cache and then in the further
// caches under its file name; what comes from the network is stored in the file
// cache. A local file (not an address of the web scheme) that cannot be read
// fails the resource at once, its error marked `localFile`: the install or a
// cache lacks it, and no retry brings it. A failed transfer is retried after a
// second while tries remain; when they are spent and the network is down, the
// outage is reported and waited out (the network is asked every 500 ms), then
// the file is loaded again with every try. Images are decoded before they count: a file that does not decode fails
// the resource.
class RMPackLoader {
public:
    using Loaded = std::function<void(RMPackLoader* loader, const std::shared_ptr<ResourceInfo>& result)>;
    using Error = std::function<void(RMPackLoader* loader, const std::string& path, const LoadingError& error)>;
    using Progress = std::function<void(RMPackLoader* loader, const std::string& path, double fraction)>;

    static constexpr int64_t RELOAD_DELAY_MS = 1000;
    static constexpr int64_t NETWORK_POLL_MS = 500;

    RMPackLoader(runtime::Timers& timers, std::shared_ptr<IRMLoaderFactory> loaders,
                 std::shared_ptr<IContentDecoder> decoder, bool skipAlreadyCached = false);
    ~RMPackLoader();
    RMPackLoader(const RMPackLoader&) = delete;
    RMPackLoader& operator=(const RMPackLoader&) = delete;

    void setOnLoaded(Loaded cb) { onLoaded_ = std::move(cb); }
    void setOnError(Error cb) { onError_ = std::move(cb); }
    void setOnProgress(Progress cb) { onProgress_ = std::move(cb); }
    void setOnNoNetwork(std::function<void()> cb) { onNoNetwork_ = std::move(cb); }
    void setCache(std::shared_ptr<IResourceCache> cache) { cache_ = std::move(cache); }
    void setAdditionalCaches(std::vector<std::shared_ptr<IResourceCache>> caches) {
        additionalCaches_ = std::move(caches);
    }
    void setNumTriesToReload(int tries) { numTriesToReload_ = tries; }
    // Where a file neither cache holds is fetched from: the address with the
    // file's name appended (empty: the path as listed).
    void setContentAddress(std::string address) { contentAddress_ = std::move(address); }
    void setCheckNetworkFunction(std::function<bool()> fn) { checkNetwork_ = std::move(fn); }
    // After the last file, deletes from the cache the other versions (same base
    // name, another digest) of every file this load stored.
    void setRemoveOldResources(bool remove) { removeOldResources_ = remove; }

    void startResourceLoading(const ResourceInfo& resInfo);
    // A pack loader loads records, not single addresses: always throws.
    void startLoading(const std::string& url);
    // Stops the current transfer, the network poll and a pending retry.
    void stopLoading();
    void destroy();

    // The cached file's URL when `cache` holds the file named by the address's last segment.
    static std::optional<std::string> getCachedPath(IResourceCache* cache, const std::string& url);
    // Paths whose content is decoded rather than kept as bytes.
    static bool needsDecoding(const std::string& path);

private:
    void nextFile();
    void lookup(const std::string& path);
    void load(const std::string& location);
    void fileProgress(double fraction);
    void fileLoaded(const std::string& location, const ResourceContent& raw);
    void enter(const std::string& recordPath, const std::string& location, const ResourceContent& content,
               const ResourceContent& toStore);
    void fileFailed(const std::string& location, const LoadingError& error);
    void pollNetwork();
    void removeOldVersions();
    void fail(const LoadingError& error);
    void later(std::function<void()> fn, int64_t delayMs);
    void clearTimers();

    runtime::Timers& timers_;
    std::shared_ptr<IRMLoaderFactory> loaders_;
    std::shared_ptr<IContentDecoder> decoder_;
    bool skipAlreadyCached_;

    std::vector<std::string> urls_;
    std::deque<std::string> urlsQueue_;
    std::optional<std::string> currentPath_;
    std::size_t finishedPaths_ = 0;
    std::shared_ptr<ResourceInfo> result_;
    std::shared_ptr<IRMLoader> loader_;
    std::shared_ptr<IResourceCache> cache_;
    std::vector<std::shared_ptr<IResourceCache>> additionalCaches_;
    std::string contentAddress_;
    int numTriesToReload_ = 0;
    int loadingCounter_ = 0;
    std::function<bool()> checkNetwork_;
    std::optional<runtime::TimerId> networkPoll_;
    bool waitingForNetwork_ = false;
    std::string pathToReload_;
    std::map<std::string, std::string> localToRemotePathMap_;
    std::map<std::string, std::string> remoteToListedPathMap_;  // content-address fetches → listed path
    bool removeOldResources_ = false;
    std::vector<std::string> resourcesToRemoveOldVersions_;
    std::set<runtime::TimerId> pending_;
    bool destroyed_ = false;

    Loaded onLoaded_;
    Error onError_;
    Progress onProgress_;
    std::function<void()> onNoNetwork_;

    // Asynchronous answers (timers, decoders) reach the loader only while it lives.
    std::shared_ptr<RMPackLoader*> self_;
};

}  // namespace game
