#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/BaseLoadingComponent.h"
#include "screen/resources/ResourceContent.h"

namespace game {

class ResourceManager;

// A list of resource names that completes when every one of them is loaded.
// It asks the manager for all its names at once and reports as a loadable
// unit: the mean of the names' download fractions, at most 0.99 until the last
// name completes, then 1. The first name that fails fails the queue.
class ResourcesLoadingQueue : public BaseLoadingComponent,
                              public std::enable_shared_from_this<ResourcesLoadingQueue> {
public:
    // Called when the last name completes, with that resource's content.
    using LoadingCallback = std::function<void(const ResourceContent& lastContent)>;
    using Done = std::function<void()>;
    // An optional step run on each loaded name before it counts as done.
    using Modifier = std::function<void(const std::string& name, const std::optional<std::string>& path,
                                        const ResourceContent& content, Done done)>;

    // Throws std::invalid_argument "Resources loading queue has duplicates" when a name occurs twice.
    ResourcesLoadingQueue(ResourceManager* resourceManager, std::optional<std::vector<std::string>> resources,
                          LoadingCallback loadingCallback = {}, bool priority = false, Modifier modifier = {});

    void startLoading(LoadingProgressCallback progressCallback = {},
                      LoadingErrorCallback errorCallback = {}) override;

    // What the resource manager tells the queue.
    void onResourceLoaded(const std::string& resName, const ResourceContent& res,
                          const std::optional<std::string>& path);
    void onResourceLoadingProgress(const std::string& res, double percent);
    void onResourceLoadingError(const std::string& res, const LoadingError& error);
    bool hasResource(const std::string& res) const;

    void destroy() override;
    bool fullyLoaded() const override { return !resources_ || resources_->empty(); }
    const std::optional<std::vector<std::string>>& resources() const { return resources_; }
    void setResources(std::optional<std::vector<std::string>> resources);
    unsigned totalResCount() const { return totalResCount_; }

private:
    void nameDone(const std::string& name, const ResourceContent& content);

    std::optional<std::vector<std::string>> resources_;
    std::map<std::string, double> progress_;
    unsigned totalResCount_ = 0;
    ResourceManager* resourceManager_;
    LoadingCallback loadingCallback_;
    bool priority_;
    Modifier modifier_;
};

// A resource queue that starts only when told to, so that its names can be chosen later.
class DelayedLoadingQueue : public DelayedLoadingComponent {
public:
    DelayedLoadingQueue(ResourceManager* resourceManager,
                        std::optional<std::vector<std::string>> resources = std::nullopt,
                        ResourcesLoadingQueue::LoadingCallback loadingCallback = {}, bool priority = false,
                        ResourcesLoadingQueue::Modifier modifier = {});
    void setResources(std::optional<std::vector<std::string>> resources);
    std::shared_ptr<ResourcesLoadingQueue> queue() const;
};

}  // namespace game
