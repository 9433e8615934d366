/*
 * Works out which listed resources are missing from the file cache and fetches them through a
 * ResourcesLoadingQueue. The constructor fixes the list; updateLoadingState and getResourcesToLoad
 * compare it with the cache each time they are called. start hands the missing names to a new
 * queue, whose callbacks update the progress and send the events. A held queue_ means a download
 * is running, so each way of ending one resets it.
 */
#include "screen/resources/BackgroundLoader.h"

#include "screen/resources/ResourceProcessor.h"
#include "screen/resources/ResourcesLoadingQueue.h"

namespace game {

BackgroundLoader::BackgroundLoader(ResourceManager* resourceManager, const ResourceDataStorage& groups,
                                   ResourceManager::ProcessingHook previewProcessing, PreviewsToLoad previewsToLoad)
    : resourceManager_(resourceManager), previewsToLoad_(std::move(previewsToLoad)) {
    resourceManager_->maxLoadersAmount = 1;
    resourceManager_->setSkipCachedResources(true);
    if (!previewProcessing)
        previewProcessing = [](const std::string&, const std::optional<std::string>&, const ResourceContent&,
                               ResourceManager::Done done) { done(); };
    resourceManager_->setDefaultResourceLoadedCallback(std::move(previewProcessing));
    std::vector<std::string> set = groups.islandResources();
    for (const std::string& id : groups.islandPreviewResources()) set.push_back(id);
    for (const std::string& bg : groups.backgroundResources()) set.push_back(bg);
    // Names the manager does not know, and those embedded in the program, are left out, so they
    // count neither as missing nor in the progress.
    for (const std::string& name : set)
        if (resourceManager_->hasResourceInfo(name) && !resourceManager_->isResEmbedded(name))
            allResources_.push_back(name);
    previewIds_ = groups.getIslandsPreviewIds(true);
}

BackgroundLoader::~BackgroundLoader() { destroy(); }

ResourceManager::ProcessingHook BackgroundLoader::previewProcessingHook(IslandPreviewProcessor& previews) {
    // The processor is captured by reference and must outlive the manager's use of this hook.
    return [&previews](const std::string& name, const std::optional<std::string>& path, const ResourceContent& content,
                       ResourceManager::Done done) { previews.process(name, done, content, path); };
}

BackgroundLoader::PreviewsToLoad BackgroundLoader::previewsToLoadOf(IslandPreviewProcessor& previews) {
    return [&previews](const std::vector<std::string>& ids) { previews.setPreviewsToImmediatelyLoad(ids); };
}

void BackgroundLoader::updateLoadingState() {
    if (!resourceManager_) return;
    if (allResources_.empty()) {
        // Nothing to fetch: the download is complete.
        progress_ = 1;
        completed_ = true;
        return;
    }
    // Completion compares whole counts, not the fraction. With 3 of 4 files cached progress is
    // 0.75; a file gone from the cache turns completed_ back to false.
    std::size_t cached = 0;
    for (const std::string& name : allResources_)
        if (resourceManager_->isResCached(name)) ++cached;
    progress_ = double(cached) / double(allResources_.size());
    completed_ = cached == allResources_.size();
}

std::vector<std::string> BackgroundLoader::getResourcesToLoad() {
    std::vector<std::string> missing;
    if (!resourceManager_) return missing;
    for (const std::string& name : allResources_)
        if (!resourceManager_->isResCached(name)) missing.push_back(name);
    return missing;
}

void BackgroundLoader::start() {
    if (queue_ || completed_ || !resourceManager_) return;
    // The processor gets its preview list before the queue can deliver any content.
    if (previewsToLoad_) previewsToLoad_(previewIds_);
    const std::vector<std::string> names = getResourcesToLoad();
    const double total = double(allResources_.size());
    const double queued = double(names.size());
    queue_ = std::make_shared<ResourcesLoadingQueue>(resourceManager_, names, [this](const ResourceContent&) {
        completed_ = true;
        progress_ = 1;
        // State is settled and the queue dropped before the event, so a listener already sees
        // complete() as true.
        queue_.reset();
        dispatchEventWith(COMPLETE);
    });
    // This second reference keeps the queue alive through startLoading, since the callbacks may
    // reset queue_ during the call.
    std::shared_ptr<ResourcesLoadingQueue> queue = queue_;
    queue->startLoading(
        [this, total, queued](ILoadableComponent*, double p) {
            if (completed_) return;
            if (p >= 1.0) {  // an empty queue completes without its loading callback
                completed_ = true;
                progress_ = 1;
                queue_.reset();
                dispatchEventWith(COMPLETE);
                return;
            }
            if (total == 0) return;
            // Files cached beforehand count as done: with 10 in total, 4 queued and p at 0.5,
            // progress is (10 - 4 + 2) / 10 = 0.8.
            progress_ = (total - queued + p * queued) / total;
            dispatchEventWith(PROGRESS);
        },
        [this](const OptionalLoadingError& error) {
            if (resourceManager_) resourceManager_->stopLoading();
            // With queue_ empty again, start can be called anew, even from an error listener.
            queue_.reset();
            dispatchEventWith(ERROR, false, error.value_or(LoadingError{"Background download failed", 0}));
        });
}

void BackgroundLoader::stop() {
    if (resourceManager_) resourceManager_->stopLoading();
    if (queue_) queue_->destroy();
    queue_.reset();
}

void BackgroundLoader::destroy() {
    stop();
    // The other methods test this pointer, so after destroy they do nothing or return an empty
    // list.
    resourceManager_ = nullptr;
}

}  // namespace game
