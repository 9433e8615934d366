/*
 * Loads named resources through a limited number of pack loaders and keeps the results by name. A
 * request is answered from the kept content, started with a loader, or put in the waiting list
 * when all slots are taken. A loader's result passes through the optional processing hook, is then
 * kept and announced to the registered queues, and its slot goes to the next waiting name.
 * Failures take a parallel path that keeps nothing and tells the queues of the error. Callbacks
 * can call back into the manager at many of these points, so the order of list updates matters.
 */
#include "screen/resources/ResourceManager.h"

#include <algorithm>
#include <cctype>

#include "screen/resources/RMPackLoader.h"
#include "screen/resources/ResourceDecoder.h"
#include "screen/resources/ResourceTrace.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "screen/resources/StorageUtil.h"
#include "runtime/Files.h"

namespace game {

ResourceManager::ResourceManager(ResourceLoadingEnvironment environment, const std::vector<Entry>& resourcesPaths,
                                 std::optional<std::string> embeddedDirectory,
                                 std::optional<std::string> embeddedOSDirectory,
                                 std::optional<std::filesystem::path> rootPath)
    : env_(std::move(environment)), self_(std::make_shared<ResourceManager*>(this)) {
    // An entry is a ready record or a bare path; a path from which no name can be drawn is left
    // out.
    for (const Entry& entry : resourcesPaths) {
        if (const ResourceInfo* info = std::get_if<ResourceInfo>(&entry)) {
            registerEntry(*info);
        } else {
            const std::string& path = std::get<std::string>(entry);
            std::string name = extractResName(path);
            if (!name.empty()) registerEntry(ResourceInfo(name, path));
        }
    }
    // This default decoder has no worker pool, so it decodes inside the call.
    if (!env_.decoder) env_.decoder = std::make_shared<ResourceDecoder>();
    cacheStorage_ = env_.cache ? env_.cache : std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
    // The folder for packed files is the given root, else the environment's install folder, else
    // the one the runtime reports.
    const std::filesystem::path base =
        rootPath ? *rootPath : (env_.installDirectory.empty() ? runtime::Files::installFolder() : env_.installDirectory);
    auto packed = [&](const std::string& folder) {
        auto cache = std::make_shared<ResourceCache>();
        cache->setDefaultRootDirectory(base / folder);
        // A packed folder that does not exist holds nothing (never the platform cache).
        if (cache->getRootDirectory() != base / folder) cache->setDefaultRootDirectory({});
        return cache;
    };
    if (embeddedDirectory) embeddedStorage_ = packed(*embeddedDirectory);
    if (embeddedOSDirectory) embeddedStorageOS_ = packed(*embeddedOSDirectory);
}

ResourceManager::~ResourceManager() {
    *self_ = nullptr;
    // The shared pointer to the manager is emptied first, so a timer or processing answer that
    // still comes finds null and does nothing.
    for (auto& [name, loader] : activeLoaders_) loader->destroy();
}

void ResourceManager::registerEntry(const ResourceInfo& info) {
    ResourceInfo record(info.name, info.paths);  // the name map never holds loaded data
    // The path map is filled before the record is moved away below. A path listed by several
    // resources keeps the name registered last.
    for (const std::string& path : record.paths) mapPathToName_[path] = record.name;
    mapNameToResource_[record.name] = std::move(record);
}

// Takes the last path segment without its extension and hash:
// "img/cards_0123456789abcdef0123456789abcdef.png" gives "cards". The answer is empty when the
// extension is missing or not all letters (".mp3"), or when the rest holds anything but letters,
// digits and underscores.
std::string ResourceManager::extractResName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    // segment = name ["_"] [32 hex digits] "." letters
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string::npos || dot + 1 >= segment.size()) return {};
    for (std::size_t i = dot + 1; i < segment.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(segment[i]))) return {};
    std::string stem = segment.substr(0, dot);
    for (char c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // A stem of exactly 32 hex digits is itself the name, as nothing would be left without it.
    if (stem.size() > 32 && std::all_of(stem.end() - 32, stem.end(), isHex)) {
        std::string name = stem.substr(0, stem.size() - 32);
        if (!name.empty() && name.back() == '_') name.pop_back();
        if (!name.empty()) return name;
    }
    // Also reached when only an underscore stands before the hash: the whole stem is then the
    // name.
    return stem;
}

// Looks for the extension anywhere in the path, in lower case only, so "a.png?v=2" is not binary
// either.
bool ResourceManager::checkIsBinary(const std::string& path) {
    for (const char* ext : {".swf", ".png", ".gif", ".jpg", ".jpeg"})
        if (path.find(ext) != std::string::npos) return false;
    return true;
}

const ResourceInfo* ResourceManager::resourceByName(const std::string& name) const {
    auto it = mapNameToResource_.find(name);
    return it == mapNameToResource_.end() ? nullptr : &it->second;
}

std::optional<std::string> ResourceManager::nameByPath(const std::string& path) const {
    auto it = mapPathToName_.find(path);
    if (it == mapPathToName_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ResourceManager::resourceNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : mapNameToResource_) names.push_back(name);
    return names;
}

// Null when the resource is not loaded or its content is not raw bytes. The bytes are shared with
// the kept content, so a change to them shows there too.
std::shared_ptr<runtime::Bytes> ResourceManager::getBinary(const std::string& name) const {
    auto it = loadedResources_.find(name);
    if (it == loadedResources_.end() || it->second.kind() != ResourceContent::Kind::Bytes) return nullptr;
    return it->second.bytes();
}

ResourceContent ResourceManager::getContent(const std::string& name) const {
    auto it = loadedResources_.find(name);
    return it == loadedResources_.end() ? ResourceContent() : it->second;
}

// Looks a file up by its file name, not its whole path: first in the download cache, unless only
// packed files count, then in the two packed folders.
bool ResourceManager::isFileCached(const std::string& path, bool embeddedOnly) {
    std::optional<std::string> fileName = StorageUtil::fileNameOfURL(path);
    if (!fileName) return false;
    if (!embeddedOnly && cacheStorage_ && cacheStorage_->isCached(*fileName)) return true;
    if (embeddedStorageOS_ && embeddedStorageOS_->isCached(*fileName)) return true;
    return embeddedStorage_ && embeddedStorage_->isCached(*fileName);
}

// Each file must be in some cache, not all in the same one. A known resource without paths counts
// as cached, an unknown one does not.
bool ResourceManager::isResCached(const std::string& name) {
    const ResourceInfo* info = resourceByName(name);
    if (!info) return false;
    return std::all_of(info->paths.begin(), info->paths.end(), [&](const std::string& p) { return isFileCached(p, false); });
}

bool ResourceManager::isResEmbedded(const std::string& name) {
    const ResourceInfo* info = resourceByName(name);
    if (!info) return false;
    return std::all_of(info->paths.begin(), info->paths.end(), [&](const std::string& p) { return isFileCached(p, true); });
}

bool ResourceManager::isWaiting(const std::string& name) const {
    return std::find(loadingTasksQueue_.begin(), loadingTasksQueue_.end(), name) != loadingTasksQueue_.end();
}

// A name is in flight from the start of its loader until its processing has ended, so a slow
// processing hook keeps the slot taken.
bool ResourceManager::isInFlight(const std::string& name) const {
    return std::find(currentLoadingResources_.begin(), currentLoadingResources_.end(), name) !=
           currentLoadingResources_.end();
}

void ResourceManager::removeFromList(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

void ResourceManager::loadQueue(const std::shared_ptr<ResourcesLoadingQueue>& queue, bool priority) {
    if (!queue) return;
    // The queue is registered before its names are requested, because a name that is already kept
    // can complete inside the loop and the queue must hear of it.
    loadingQueuesList_.push_back(queue);
    // The queue's own list shrinks while names complete during these calls.
    const std::vector<std::string> names = queue->resources().value_or(std::vector<std::string>());
    for (const std::string& name : names) loadResource(name, priority);
}

void ResourceManager::load(const std::string& resName, std::function<void()> callback) {
    auto queue = std::make_shared<ResourcesLoadingQueue>(
        this, std::vector<std::string>{resName}, [callback](const ResourceContent&) {
            if (callback) callback();
        });
    queue->startLoading();
}

void ResourceManager::loadResource(const std::string& name, bool priority) {
    // Kept content goes through completion again, processing hook included, so that queues
    // registered since then hear of it too.
    auto kept = loadedResources_.find(name);
    if (kept != loadedResources_.end()) {
        ResourceContent content = kept->second;
        std::optional<std::string> path;
        // A record carries its own paths; content of a single file needs its path passed along.
        if (content.kind() != ResourceContent::Kind::Record) {
            const ResourceInfo* info = resourceByName(name);
            if (info && !info->paths.empty()) path = info->paths.front();
        }
        complete(name, content, path);
        return;
    }
    // A name already under way needs no second request: its completion is announced to all
    // registered queues, also those added meanwhile.
    if (isProcessing(name) || isInFlight(name) || isWaiting(name)) return;
    const ResourceInfo* info = resourceByName(name);
    if (!info) {
        // A name the build does not know fails on its own; nothing else is disturbed.
        finalError(name, LoadingError{"Unknown resource: " + name, 0});
        return;
    }
    if (currentLoadingResources_.size() >= maxLoadersAmount) {
        // Each priority name goes to the very front, so when a and then b have to wait, b starts
        // first.
        if (priority)
            loadingTasksQueue_.insert(loadingTasksQueue_.begin(), name);
        else
            loadingTasksQueue_.push_back(name);
        return;
    }
    // The slot is taken before the loader starts, so that an answer given during the start finds
    // the name in flight and frees the slot.
    currentLoadingResources_.push_back(name);
    auto loader = std::make_unique<RMPackLoader>(*env_.timers, env_.loaders, env_.decoder, skipCachedResources_);
    RMPackLoader* raw = loader.get();
    // These callbacks hold the manager directly, without the weak pointer used elsewhere, so no
    // loader may call back once the manager is gone.
    raw->setOnLoaded([this](RMPackLoader* l, const std::shared_ptr<ResourceInfo>& r) { packLoaded(l, r); });
    raw->setOnError([this](RMPackLoader* l, const std::string& p, const LoadingError& e) { packError(l, p, e); });
    raw->setOnProgress([this](RMPackLoader*, const std::string& p, double f) { packProgress(p, f); });
    raw->setOnNoNetwork([this] {
        if (onNoNetwork_) onNoNetwork_();
    });
    raw->setCache(cacheStorage_);
    // The folder for this operating system comes before the general one.
    std::vector<std::shared_ptr<IResourceCache>> further;
    if (embeddedStorageOS_) further.push_back(embeddedStorageOS_);
    if (embeddedStorage_) further.push_back(embeddedStorage_);
    raw->setAdditionalCaches(std::move(further));
    raw->setNumTriesToReload(numTriesToReload_);
    raw->setContentAddress(contentAddress_);
    raw->setCheckNetworkFunction(checkNetworkFunction_);
    // Stored before the start, since a loader that ends at once is looked up in this map to be
    // retired. Retiring only moves it to another list, so the pointer stays valid during the call.
    activeLoaders_[name] = std::move(loader);
    // A copy, so that the loader's input does not depend on the name map while callbacks run.
    const ResourceInfo record = *info;
    raw->startResourceLoading(record);
}

void ResourceManager::retireLoader(const std::string& name) {
    auto it = activeLoaders_.find(name);
    if (it == activeLoaders_.end()) return;
    it->second->destroy();
    // The loader may be the caller: it is freed once the current call has returned to it.
    retired_.push_back(std::move(it->second));
    activeLoaders_.erase(it);
    // The timer may fire after the manager is destroyed, so it holds a weak pointer and checks it.
    std::weak_ptr<ResourceManager*> self = self_;
    env_.timers->setTimeout(
        [self] {
            if (auto owner = self.lock(); owner && *owner) (*owner)->retired_.clear();
        },
        0);
}

void ResourceManager::packLoaded(RMPackLoader*, const std::shared_ptr<ResourceInfo>& result) {
    if (!result) return;
    const std::string name = result->name;
    // The loader leaves the map before processing begins. While one is listed for the name,
    // cancelling stops that loader and does not reach the cancel hook.
    retireLoader(name);
    // One path gives that file's own content; any other number gives the whole record, with its
    // contents by path.
    if (result->paths.size() == 1) {
        const std::string path = result->paths.front();
        complete(name, result->getData(path), path);
    } else {
        complete(name, ResourceContent::ofRecord(result), std::nullopt);
    }
}

void ResourceManager::complete(const std::string& name, const ResourceContent& content,
                               const std::optional<std::string>& path) {
    ResourceTrace::line("loading", "complete: " + name);
    // Set before the hook runs, so that a cancel during processing can find the content and clear
    // it.
    currentProcessingResources_[name] = content;
    if (!processingHook_) {
        onProcessed(name, content, path);
        return;
    }
    std::weak_ptr<ResourceManager*> self = self_;
    // The hook is called through a copy, so it may replace the manager's hook while it runs.
    ProcessingHook hook = processingHook_;
    // The hook may answer at once or later; until it does, the content is not kept and no queue
    // hears of it.
    hook(name, path, content,
         ProcessingDone(
             [self, name, content, path] {
                 if (auto owner = self.lock(); owner && *owner) (*owner)->onProcessed(name, content, path);
             },
             [self, name](const LoadingError& error) {
                 if (auto owner = self.lock(); owner && *owner) (*owner)->onProcessingFailed(name, error);
             }));
}

void ResourceManager::onProcessingFailed(const std::string& name, const LoadingError& error) {
    // Nothing is kept: a later request loads and processes the resource anew.
    currentProcessingResources_.erase(name);
    // Read before the name is removed, because only a freed slot lets a waiting name start.
    // Content that was already kept is processed again without holding a slot.
    const bool wasInFlight = isInFlight(name);
    removeFromList(currentLoadingResources_, name);
    finalError(name, error);
    if (wasInFlight) startWaiting();
}

void ResourceManager::onProcessed(const std::string& name, const ResourceContent& content,
                                  const std::optional<std::string>& path) {
    currentProcessingResources_.erase(name);
    // Only the first completion stores the content and saves symbols; announcing a kept resource
    // again changes neither.
    if (!loadedResources_.count(name)) {
        loadedResources_[name] = content;
        if (symbolSaver_) {
            if (content.kind() == ResourceContent::Kind::Record) {
                // For a record, each file is judged by its own path, and files without decoded
                // content are passed over.
                for (const std::string& p : content.record()->paths) {
                    ResourceContent file = content.record()->getData(p);
                    if (!checkIsBinary(p) && file.decoded()) symbolSaver_(p, *file.decoded());
                }
            } else if (path && !checkIsBinary(*path) && content.decoded()) {
                symbolSaver_(*path, *content.decoded());
            }
        }
    }
    // Later-registered queues hear first; a queue that is then fully loaded is dropped.
    const auto queues = loadingQueuesList_;
    // The walk goes over a copy, because a queue's callback may add or drop queues. A queue
    // dropped during the walk is still told.
    for (auto it = queues.rbegin(); it != queues.rend(); ++it) {
        (*it)->onResourceLoaded(name, content, path);
        if ((*it)->fullyLoaded())
            loadingQueuesList_.erase(std::remove(loadingQueuesList_.begin(), loadingQueuesList_.end(), *it),
                                     loadingQueuesList_.end());
    }
    // Asked after the callbacks, since one of them may have cancelled the name and so already
    // given its slot away.
    if (isInFlight(name)) {
        removeFromList(currentLoadingResources_, name);
        startWaiting();
    }
}

// Starts at most one waiting name per call, matching the one slot that its callers have just
// freed.
void ResourceManager::startWaiting() {
    if (loadingTasksQueue_.empty() || currentLoadingResources_.size() >= maxLoadersAmount) return;
    const std::string next = loadingTasksQueue_.front();
    // Must come before the request: loadResource ignores a name that is still in the waiting list.
    loadingTasksQueue_.erase(loadingTasksQueue_.begin());
    loadResource(next, false);
}

void ResourceManager::packProgress(const std::string& path, double fraction) {
    // Queues hear the resource's name, not the file's path; a path that no record lists is
    // reported under the empty name.
    const std::string name = nameByPath(path).value_or(std::string());
    const auto queues = loadingQueuesList_;
    for (const auto& queue : queues) queue->onResourceLoadingProgress(name, fraction);
}

void ResourceManager::packError(RMPackLoader* loader, const std::string& path, const LoadingError& error) {
    std::string name;
    // The loader itself tells which resource failed, as a path may belong to several resources.
    // The path is asked only when the loader is no longer listed.
    for (const auto& [n, l] : activeLoaders_)
        if (l.get() == loader) name = n;
    if (name.empty()) name = nameByPath(path).value_or(std::string());
    retireLoader(name);
    const bool wasInFlight = isInFlight(name);
    // The name is out of the in-flight list before the queues are told, so an error callback may
    // request it again at once.
    removeFromList(currentLoadingResources_, name);
    finalError(name, error);
    if (wasInFlight) startWaiting();
}

void ResourceManager::finalError(const std::string& name, const LoadingError& error) {
    ResourceTrace::line("loading", "error: " + name + ", " + error.message);
    const auto queues = loadingQueuesList_;
    // Every queue is told of every failed name, over a copy because the callbacks may change the
    // list.
    for (const auto& queue : queues) queue->onResourceLoadingError(name, error);
    // A failed queue has let go of its list: it is done with this manager.
    loadingQueuesList_.erase(std::remove_if(loadingQueuesList_.begin(), loadingQueuesList_.end(),
                                            [](const std::shared_ptr<ResourcesLoadingQueue>& q) { return !q->resources(); }),
                             loadingQueuesList_.end());
}

// Cancels a name whether it is waiting, loading or being processed. The answer is true even when
// there was nothing to cancel.
bool ResourceManager::cancelResourceLoading(const std::string& name) {
    const bool wasInFlight = isInFlight(name);
    if (activeLoaders_.count(name)) {
        activeLoaders_[name]->stopLoading();
        retireLoader(name);
    } else if (cancelHook_ && isProcessing(name)) {
        // This copy shares the record with the map's entry, so it can still be cleared after the
        // hook has run.
        ResourceContent processing = currentProcessingResources_[name];
        if (const ResourceInfo* info = resourceByName(name)) cancelHook_(*info);
        // Drops the loaded files of the record for every holder of it, not just for the manager.
        if (processing.kind() == ResourceContent::Kind::Record && processing.record()) processing.record()->clearData();
        currentProcessingResources_.erase(name);
    }
    removeFromList(currentLoadingResources_, name);
    removeFromList(loadingTasksQueue_, name);
    // A queue that includes the name is dropped whole; its other names go on loading, but it hears
    // no more of them.
    loadingQueuesList_.erase(std::remove_if(loadingQueuesList_.begin(), loadingQueuesList_.end(),
                                            [&](const std::shared_ptr<ResourcesLoadingQueue>& q) {
                                                return q->hasResource(name);
                                            }),
                             loadingQueuesList_.end());
    // Runs last, so that the next name starts with the cancelled one gone from all lists.
    if (wasInFlight) startWaiting();
    return true;
}

// Ends all loading and waiting and lets go of the queues without telling them of an error.
// Resources that are already loaded stay kept.
void ResourceManager::stopLoading() {
    for (auto& [name, loader] : activeLoaders_) {
        loader->destroy();
        // Loaders are freed by the timer below and not here, because this call may come from
        // inside one of their callbacks.
        retired_.push_back(std::move(loader));
    }
    activeLoaders_.clear();
    currentLoadingResources_.clear();
    loadingQueuesList_.clear();
    loadingTasksQueue_.clear();
    std::weak_ptr<ResourceManager*> self = self_;
    env_.timers->setTimeout(
        [self] {
            if (auto owner = self.lock(); owner && *owner) (*owner)->retired_.clear();
        },
        0);
}

// Forgets a kept resource, so the next request loads it anew; a name that is not kept is ignored.
void ResourceManager::releaseResource(const std::string& id) {
    auto it = loadedResources_.find(id);
    if (it == loadedResources_.end()) return;
    // Clearing empties the record for others who hold it. Content of a single file is only let go
    // here and lives on in its copies.
    if (it->second.kind() == ResourceContent::Kind::Record && it->second.record()) it->second.record()->clearData();
    loadedResources_.erase(it);
}

}  // namespace game
