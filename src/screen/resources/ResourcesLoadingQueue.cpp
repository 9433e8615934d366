/*
 * Tracks a shrinking list of resource names and turns reports about single names into one progress
 * value, one completion or one error. Starting hands the queue to the manager, whose reports come
 * back through the onResource methods; a loaded name passes through the optional modifier and then
 * nameDone, which removes it. The list is the shared state: a name no longer in it has its later
 * reports ignored. The queue must be owned by a shared_ptr before it starts with names, because it
 * passes itself on with shared_from_this.
 */
#include "screen/resources/ResourcesLoadingQueue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "screen/resources/ResourceManager.h"
#include "core/logger/Log.h"

namespace game {

ResourcesLoadingQueue::ResourcesLoadingQueue(ResourceManager* resourceManager,
                                             std::optional<std::vector<std::string>> resources,
                                             LoadingCallback loadingCallback, bool priority, Modifier modifier)
    : resourceManager_(resourceManager),
      loadingCallback_(std::move(loadingCallback)),
      priority_(priority),
      modifier_(std::move(modifier)) {
    setResources(std::move(resources));
}

void ResourcesLoadingQueue::setResources(std::optional<std::vector<std::string>> resources) {
    if (resources) {
        std::set<std::string> seen(resources->begin(), resources->end());
        if (seen.size() != resources->size()) throw std::invalid_argument("Resources loading queue has duplicates");
        // Kept apart from the list because names are erased as they finish, while the mean still
        // needs the starting count.
        totalResCount_ = static_cast<unsigned>(resources->size());
    }
    resources_ = std::move(resources);
}

void ResourcesLoadingQueue::startLoading(LoadingProgressCallback progressCallback,
                                         LoadingErrorCallback errorCallback) {
    BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
    if (!resources_ || resources_->empty()) {
        // An empty or absent list completes at once, without the manager and without the loading
        // callback. The listener check comes before the report of 1, so nothing the report does
        // can change the decision to destroy.
        const bool reported = hasProgressCallback();
        setLoadingProgress(1);
        if (reported) destroy();
        return;
    }
    ResourceManager* manager = resourceManager_;
    // Cleared before the call, so a second start finds null and does not queue the same names
    // again.
    resourceManager_ = nullptr;
    if (manager) manager->loadQueue(shared_from_this(), priority_);
}

void ResourcesLoadingQueue::onResourceLoaded(const std::string& resName, const ResourceContent& res,
                                             const std::optional<std::string>& path) {
    if (loadingProgress() == 1.0 || !hasResource(resName)) return;
    if (!modifier_) {
        nameDone(resName, res);
        return;
    }
    std::weak_ptr<ResourcesLoadingQueue> self = weak_from_this();
    // Copies of a std::function share this flag, so calling done again through any copy has no
    // effect. The weak pointer lets the modifier keep done without keeping the queue alive.
    auto called = std::make_shared<bool>(false);
    modifier_(resName, path, res, [self, called, resName, res] {
        if (*called) return;
        *called = true;
        if (auto queue = self.lock()) queue->nameDone(resName, res);
    });
}

void ResourcesLoadingQueue::nameDone(const std::string& name, const ResourceContent& content) {
    if (!resources_) return;
    auto it = std::find(resources_->begin(), resources_->end(), name);
    if (it != resources_->end()) resources_->erase(it);
    if (!resources_->empty()) return;
    // The callbacks below may drop the last outside reference, so this one keeps the queue alive
    // until the method returns.
    std::shared_ptr<ResourcesLoadingQueue> keep = shared_from_this();
    Log::i("Queue loading complete");
    // Calls a copy, because a destroy from inside the callback empties the member while it would
    // still be running.
    LoadingCallback callback = loadingCallback_;
    if (callback) callback(content);
    const bool reported = hasProgressCallback();
    setLoadingProgress(1);
    if (reported) destroy();
}

void ResourcesLoadingQueue::onResourceLoadingProgress(const std::string& res, double percent) {
    if (loadingProgress() >= 1.0 || !hasResource(res)) return;
    // A resource's progress never moves back (its files report one after another).
    double& fraction = progress_[res];
    fraction = std::max(fraction, std::min(percent, 0.99));
    double sum = 0;
    for (const auto& [name, fraction] : progress_) sum += fraction;
    // Divides by all names, including those with no report yet: with 4 names, one at 0.5 and one
    // at 0.99, the result is 1.49 / 4 = 0.3725.
    const double total = totalResCount_ ? sum / totalResCount_ : 0.0;
    setLoadingProgress(std::min(total, 0.99));
}

void ResourcesLoadingQueue::onResourceLoadingError(const std::string& res, const LoadingError& error) {
    if (!hasResource(res)) return;
    std::shared_ptr<ResourcesLoadingQueue> keep = shared_from_this();
    errorOccurred(error);
    destroy();
}

bool ResourcesLoadingQueue::hasResource(const std::string& res) const {
    return resources_ && std::find(resources_->begin(), resources_->end(), res) != resources_->end();
}

void ResourcesLoadingQueue::destroy() {
    BaseLoadingComponent::destroy();
    // With no list, hasResource is false for every name, so late reports do nothing; fullyLoaded
    // is then true even after an error.
    resources_.reset();
    progress_.clear();
    resourceManager_ = nullptr;
    loadingCallback_ = nullptr;
}

DelayedLoadingQueue::DelayedLoadingQueue(ResourceManager* resourceManager,
                                         std::optional<std::vector<std::string>> resources,
                                         ResourcesLoadingQueue::LoadingCallback loadingCallback, bool priority,
                                         ResourcesLoadingQueue::Modifier modifier)
    : DelayedLoadingComponent(std::make_shared<ResourcesLoadingQueue>(
          resourceManager, std::move(resources), std::move(loadingCallback), priority, std::move(modifier))) {}

void DelayedLoadingQueue::setResources(std::optional<std::vector<std::string>> resources) {
    queue()->setResources(std::move(resources));
}

std::shared_ptr<ResourcesLoadingQueue> DelayedLoadingQueue::queue() const {
    // The unchecked cast relies on the constructor, which gives the base a ResourcesLoadingQueue.
    return std::static_pointer_cast<ResourcesLoadingQueue>(component());
}

}  // namespace game
