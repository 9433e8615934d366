#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/Extensions.h"
#include "screen/graphics/TextureFactories.h"
#include "screen/resources/IResourceHolder.h"
#include "display/TextureAtlas.h"

namespace game {

// An atlas description as read from its XML: the image it is drawn from and
// the names of its regions, in document order.
struct AtlasDescription {
    std::string text;
    std::string source;  // the file or resource it came from, for messages
    std::string imagePath;
    std::vector<std::string> regionNames;

    // None when the text does not parse or is no atlas description; `error` says why and where.
    static std::optional<AtlasDescription> parse(const std::string& text, const std::string& source,
                                                 std::string* error = nullptr);
};

struct CachedRegionInfo {
    std::string name;
    display::Rectangle region;
    std::optional<display::Rectangle> frame;
    bool rotated = false;
};

// Every region of an atlas, so that a freed atlas can be made again without its description.
class TextureAtlasCache {
public:
    void addRegion(const std::string& name, const display::Rectangle& region,
                   std::optional<display::Rectangle> frame = std::nullopt, bool rotated = false);
    std::shared_ptr<TextureAtlasCache> clone() const;
    void dispose() { regions_.clear(); }
    const std::map<std::string, CachedRegionInfo>& regions() const { return regions_; }

private:
    std::map<std::string, CachedRegionInfo> regions_;
};

// What an atlas is made from: its description, or the regions cached from an earlier atlas.
struct TextureAtlasSource {
    std::optional<AtlasDescription> xml;
    std::shared_ptr<TextureAtlasCache> cache;
    bool isXML() const { return xml.has_value(); }
};

// A texture atlas that records its regions as it reads them.
class CachingTextureAtlas : public display::TextureAtlas {
public:
    // Throws std::invalid_argument "Source can't be XLM and Cache at one time" for a source holding both.
    CachingTextureAtlas(std::shared_ptr<display::Texture> texture, const TextureAtlasSource& source);
    void addRegion(const std::string& name, const display::Rectangle& region,
                   std::optional<display::Rectangle> frame = std::nullopt, bool rotated = false) override;
    // A source over a copy of the recorded regions.
    TextureAtlasSource source() const;
    void dispose() override;

private:
    std::shared_ptr<TextureAtlasCache> cache_;
};

// Pairs atlas descriptions with their images (in either order), maps every
// region id (the part of a region name after its last "/") to its atlas, and
// makes an atlas's texture on first need: at once on a lookup, or
// asynchronously on request.
class TextureAtlasProvider : public IResourceHolder, public anim::IAtlasProvider {
public:
    ~TextureAtlasProvider() override;

    // The image's key is its file name without extension.
    void addImage(const std::string& path, std::shared_ptr<ICTextureFactory> textureFactory, double csf,
                  std::optional<std::string> resourceName = std::nullopt);
    void addXML(const AtlasDescription& xml);
    void addAtlasConfig(const AtlasDescription& xml, std::shared_ptr<ICTextureFactory> textureFactory, double csf,
                        std::optional<std::string> resourceName);
    // The region's texture, or none.
    std::shared_ptr<display::Texture> getTexture(const std::string& regionId) override;
    // Makes every atlas of the resource, then calls back (at once when nothing is to be made).
    void createAtlas(const std::string& resourceName, std::function<void()> callback);
    // Frees the resource's atlas textures; they are made again from their cached regions when needed.
    void disposeAtlasByResourceName(const std::string& resourceName);
    void releaseResource(const std::string& id) override;

    static std::string pathWithoutExtension(const std::string& path);

    std::size_t waitingImages() const { return images_.size(); }
    std::size_t waitingDescriptions() const { return xmls_.size(); }
    std::size_t atlasCount(const std::string& resourceName) const;
    bool hasTextureFor(const std::string& resourceName) const;

private:
    struct Image {
        std::shared_ptr<ICTextureFactory> factory;
        double csf = 1;
        std::optional<std::string> resourceName;
    };
    struct Config {
        std::shared_ptr<ICTextureFactory> textureFactory;
        double contentScaleFactor = 1;
        std::shared_ptr<CachingTextureAtlas> atlas;
        TextureAtlasSource atlasSource;
        bool asyncBusy = false;
        std::vector<std::function<void()>> asyncCallbacks;
        bool released = false;
    };

    void pair();
    void makeAtlas(Config& config, const std::shared_ptr<display::Texture>& texture);
    void createAtlasAsync(const std::shared_ptr<Config>& config, std::function<void()> callback);

    std::map<std::string, Image> images_;
    std::vector<AtlasDescription> xmls_;
    std::map<std::string, std::string> regionIdMap_;
    std::map<std::string, std::shared_ptr<Config>> regionToAtlasMap_;
    std::map<std::string, std::vector<std::shared_ptr<Config>>> resourceNameAtlasMap_;
};

}  // namespace game
