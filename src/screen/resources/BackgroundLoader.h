#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/resources/ResourceDataStorage.h"
#include "screen/resources/ResourceManager.h"
#include "runtime/EventDispatcher.h"

namespace game {

class ResourcesLoadingQueue;
class IslandPreviewProcessor;

// The status names of the background download.
struct BGLoadingStatus {
    static constexpr const char* NOT_ALLOWED = "notAllowed";
    static constexpr const char* LOADING = "loading";
    static constexpr const char* PAUSED = "paused";
    static constexpr const char* COMPLETE = "complete";
};

// What the background download fetches: the island map art, the island
// previews and the game backgrounds, one file at a time, into the file cache.
// Events: "progress", "error" (data: the LoadingError) and "complete".
class IBackgroundLoader : public runtime::EventDispatcher {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* ERROR = "error";
    static constexpr const char* COMPLETE = "complete";

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual double progress() const = 0;
    virtual bool complete() const = 0;
    virtual void updateLoadingState() = 0;
    virtual std::vector<std::string> getResourcesToLoad() = 0;
    virtual void destroy() = 0;
};

class BackgroundLoader : public IBackgroundLoader {
public:
    // Tells the island preview processing which previews to build at once.
    using PreviewsToLoad = std::function<void(const std::vector<std::string>& previewIds)>;

    // Sets the manager to one resource in flight and to skip cached files, and
    // installs `previewProcessing` as its processing hook (done at once when empty).
    BackgroundLoader(ResourceManager* resourceManager, const ResourceDataStorage& groups,
                     ResourceManager::ProcessingHook previewProcessing = {}, PreviewsToLoad previewsToLoad = {});
    ~BackgroundLoader() override;

    void start() override;
    void stop() override;
    double progress() const override { return completed_ ? 1.0 : progress_; }
    bool complete() const override { return completed_; }
    void updateLoadingState() override;
    std::vector<std::string> getResourcesToLoad() override;
    void destroy() override;

    const std::vector<std::string>& allResources() const { return allResources_; }

    // The hook and the preview list of a loader that registers the previews it
    // downloads with `previews` (its own processor, not the main one's).
    static ResourceManager::ProcessingHook previewProcessingHook(IslandPreviewProcessor& previews);
    static PreviewsToLoad previewsToLoadOf(IslandPreviewProcessor& previews);

private:
    ResourceManager* resourceManager_;
    std::vector<std::string> allResources_;
    std::vector<std::string> previewIds_;
    PreviewsToLoad previewsToLoad_;
    std::shared_ptr<ResourcesLoadingQueue> queue_;
    bool completed_ = false;
    double progress_ = 0;
};

}  // namespace game
