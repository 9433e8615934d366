#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/resources/IRMLoader.h"
#include "screen/resources/IResourceHolder.h"
#include "screen/resources/ResourceContent.h"

namespace game {

class TextureAtlasProvider;
class BitmapFontProvider;
class PreviewTextureProvider;
class PexParticleProvider;
class GafStorage;
class ResourceManager;

// Turns the content of one file into what the views draw with, and answers
// once through `callback` (or `callback.fail` when the file cannot be used).
class IResourceProcessor {
public:
    virtual ~IResourceProcessor() = default;
    virtual void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                         const std::optional<std::string>& path) = 0;
    virtual void cancel(const std::string& name, const std::optional<std::string>& path) = 0;
};

// Where the processors register what they make.
struct ResourceProcessorContext {
    TextureAtlasProvider* textureAtlas = nullptr;
    BitmapFontProvider* bitmapFont = nullptr;
    PreviewTextureProvider* islandPreview = nullptr;
    PexParticleProvider* particle = nullptr;
    GafStorage* animations = nullptr;
    // The holder released with the others by `disposeResource` (the main resource manager).
    IResourceHolder* resourceManager = nullptr;
    // The texture scale of a resource path (2 for HD art); 1 when not given.
    std::function<double(const std::string& path)> textureScale;
};

class IslandPreviewProcessor;

// Hands each loaded file to the processor of its extension ("xml" atlas
// descriptions, "png" images, "atf" GPU texture containers, "zip" animation
// archives, "fnt" font descriptions, "pex" particle configurations) and then
// runs, once per resource name, the processors of whole resources (island
// previews). Each path is processed once until it is cancelled or forgotten.
class ResourceProcessor {
public:
    explicit ResourceProcessor(ResourceProcessorContext context);
    ~ResourceProcessor();
    ResourceProcessor(const ResourceProcessor&) = delete;
    ResourceProcessor& operator=(const ResourceProcessor&) = delete;

    void process(const ResourceContent& res, const std::string& name, const std::optional<std::string>& path,
                 ProcessingDone callback);
    void cancel(const std::string& name, const std::optional<std::string>& path);
    void processEntirely(const std::string& name, ProcessingDone callback, const ResourceContent& res = {});
    void setUnprocessed(const std::string& resourceName);
    // Releases the resource in the animation store, the resource manager, the
    // atlas provider and the font provider, then forgets its processing.
    void disposeResource(const std::string& name, bool = false);
    IslandPreviewProcessor* islandPreviewProcessor() const { return islandPreview_; }

    // Installs the processing and cancel hooks on the main resource manager.
    void installOn(ResourceManager& manager);
    bool isProcessed(const std::string& path) const { return processed_.count(path) != 0; }

    // The image's file name without its version digest ("cards_<32>.atf" → "cards.atf").
    static std::string getImageFileName(const std::string& path);

private:
    ResourceProcessorContext context_;
    std::map<std::string, std::unique_ptr<IResourceProcessor>> processorMap_;
    std::vector<std::unique_ptr<IResourceProcessor>> commonProcessors_;
    IslandPreviewProcessor* islandPreview_ = nullptr;
    std::map<std::string, std::string> processed_;
    std::set<std::string> processedEntirely_;
};

// Registers island preview textures and makes at once those listed for immediate use.
class IslandPreviewProcessor : public IResourceProcessor {
public:
    // `scaleOf` answers a preview's texture scale from its resource name (1 when empty).
    explicit IslandPreviewProcessor(PreviewTextureProvider* previews,
                                    std::function<double(const std::string&)> scaleOf = {})
        : previews_(previews), scaleOf_(std::move(scaleOf)) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override;
    void cancel(const std::string&, const std::optional<std::string>&) override {}
    void setPreviewsToImmediatelyLoad(std::vector<std::string> ids) { previewsToLoad_ = std::move(ids); }

private:
    PreviewTextureProvider* previews_;
    std::function<double(const std::string&)> scaleOf_;
    std::optional<std::vector<std::string>> previewsToLoad_;
};

}  // namespace game
