/*
 * Matches atlas images with XML descriptions by image path without extension and makes an atlas
 * from a pair when it is first needed. addImage and addXML both end in pair(), so either may come
 * first; a match becomes a Config shared by the region and resource maps. getTexture goes from
 * short id to full region name to Config and makes a missing atlas at once, while createAtlas uses
 * the factory's asynchronous call. The Config's released flag tells late answers that their
 * texture is no longer wanted.
 */
#include "screen/graphics/TextureAtlasProvider.h"

#include <stdexcept>

#include "screen/resources/ResourceTrace.h"
#include "runtime/Xml.h"

namespace game {
namespace {

std::optional<display::Rectangle> optionalFrame(const std::optional<display::Rectangle>& frame) { return frame; }

}  // namespace

std::optional<AtlasDescription> AtlasDescription::parse(const std::string& text, const std::string& source,
                                                        std::string* error) {
    runtime::XmlError xmlError;
    runtime::XmlDocument doc = runtime::XmlDocument::parse(text, source, &xmlError);
    // Failures answer none, and the message is written only if the caller passed a place for it.
    if (doc.empty()) {
        if (error) *error = xmlError.message();
        return std::nullopt;
    }
    runtime::XmlElement root = doc.root();
    if (root.name() != "TextureAtlas") {
        if (error) *error = source + ": the root element is <" + root.name() + ">, not <TextureAtlas>";
        return std::nullopt;
    }
    AtlasDescription d;
    d.text = text;
    d.source = source;
    d.imagePath = root.attribute("imagePath");
    for (const runtime::XmlElement& sub : root.children("SubTexture")) d.regionNames.push_back(sub.attribute("name"));
    return d;
}

void TextureAtlasCache::addRegion(const std::string& name, const display::Rectangle& region,
                                  std::optional<display::Rectangle> frame, bool rotated) {
    regions_[name] = CachedRegionInfo{name, region, optionalFrame(frame), rotated};
}

// Copies the region table, so adding to or disposing one cache leaves the other as it was.
std::shared_ptr<TextureAtlasCache> TextureAtlasCache::clone() const {
    auto copy = std::make_shared<TextureAtlasCache>();
    copy->regions_ = regions_;
    return copy;
}

CachingTextureAtlas::CachingTextureAtlas(std::shared_ptr<display::Texture> texture, const TextureAtlasSource& source)
    : display::TextureAtlas(std::move(texture)) {
    // A source with neither is allowed and gives an atlas without regions.
    if (source.xml && source.cache) throw std::invalid_argument("Source can't be XLM and Cache at one time");
    // Must be set before parse(), because addRegion writes each parsed region into cache_.
    cache_ = source.cache ? source.cache->clone() : std::make_shared<TextureAtlasCache>();
    if (source.xml) {
        parse(source.xml->text, source.xml->source);  // each region passes through addRegion below
    } else {
        ResourceTrace::line("atlas", "create from cache");
        // Calls the base method directly, since cache_ already holds these regions and is being
        // walked here.
        for (const auto& [name, info] : cache_->regions())
            display::TextureAtlas::addRegion(name, info.region, info.frame, info.rotated);
    }
}

void CachingTextureAtlas::addRegion(const std::string& name, const display::Rectangle& region,
                                    std::optional<display::Rectangle> frame, bool rotated) {
    cache_->addRegion(name, region, frame, rotated);
    display::TextureAtlas::addRegion(name, region, frame, rotated);
}

// Hands out a clone, so the source stays usable after this atlas is disposed.
TextureAtlasSource CachingTextureAtlas::source() const {
    TextureAtlasSource s;
    s.cache = cache_->clone();
    return s;
}

void CachingTextureAtlas::dispose() {
    if (cache_) cache_->dispose();
    // A fresh cache instead of null keeps addRegion() and source() callable after disposal.
    cache_ = std::make_shared<TextureAtlasCache>();
    display::TextureAtlas::dispose();
}

TextureAtlasProvider::~TextureAtlasProvider() {
    // Textures still arriving for records of this provider are disposed on arrival.
    for (auto& [name, configs] : resourceNameAtlasMap_)
        for (auto& config : configs) config->released = true;
}

std::string TextureAtlasProvider::pathWithoutExtension(const std::string& path) {
    // "ui/menu.png" gives "ui/menu"; a path without a dot gives the empty string, not the path.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

void TextureAtlasProvider::addImage(const std::string& path, std::shared_ptr<ICTextureFactory> textureFactory,
                                    double csf, std::optional<std::string> resourceName) {
    images_[pathWithoutExtension(path)] = Image{std::move(textureFactory), csf, std::move(resourceName)};
    pair();
}

void TextureAtlasProvider::addXML(const AtlasDescription& xml) {
    xmls_.push_back(xml);
    pair();
}

void TextureAtlasProvider::pair() {
    // Runs backwards so that erasing entry i shifts only entries already visited. The test comes
    // before the decrement, so the unsigned index stops at 0 without wrapping in the body. If
    // several descriptions name one image, the latest added gets it.
    for (std::size_t i = xmls_.size(); i-- > 0;) {
        const std::string key = pathWithoutExtension(xmls_[i].imagePath);
        auto image = images_.find(key);
        if (image == images_.end()) continue;
        // Both halves are copied because the erases below end the entries they come from.
        AtlasDescription description = xmls_[i];
        Image img = image->second;
        xmls_.erase(xmls_.begin() + std::ptrdiff_t(i));
        images_.erase(image);
        addAtlasConfig(description, img.factory, img.csf, img.resourceName);
    }
}

void TextureAtlasProvider::addAtlasConfig(const AtlasDescription& xml, std::shared_ptr<ICTextureFactory> textureFactory,
                                          double csf, std::optional<std::string> resourceName) {
    auto config = std::make_shared<Config>();
    config->textureFactory = std::move(textureFactory);
    config->contentScaleFactor = csf;
    config->atlasSource.xml = xml;
    for (const std::string& name : xml.regionNames) {
        const std::size_t slash = name.rfind('/');
        // Region "ui/icons/star" is looked up as "star"; a later region with the same last part
        // takes over that short id.
        regionIdMap_[slash == std::string::npos ? name : name.substr(slash + 1)] = name;
        regionToAtlasMap_[name] = config;
    }
    // Without a resource name the record is reachable only through its regions, so createAtlas and
    // releaseResource don't find it.
    if (resourceName) resourceNameAtlasMap_[*resourceName].push_back(config);
}

void TextureAtlasProvider::makeAtlas(Config& config, const std::shared_ptr<display::Texture>& texture) {
    config.atlas = std::make_shared<CachingTextureAtlas>(texture, config.atlasSource);
    // From here on the record keeps the region table instead of the XML, and making the atlas
    // again needs no parsing.
    if (config.atlasSource.isXML()) config.atlasSource = config.atlas->source();
}

std::shared_ptr<display::Texture> TextureAtlasProvider::getTexture(const std::string& regionId) {
    auto id = regionIdMap_.find(regionId);
    if (id == regionIdMap_.end()) return nullptr;
    auto record = regionToAtlasMap_.find(id->second);
    // releaseResource leaves short ids in regionIdMap_, so an id can lead to a region that has no
    // record any more.
    if (record == regionToAtlasMap_.end()) return nullptr;
    Config& config = *record->second;
    // Also reached after disposeAtlasByResourceName, which keeps the record so that the atlas can
    // be made again.
    if (!config.atlas) {
        std::shared_ptr<display::Texture> texture =
            config.textureFactory ? config.textureFactory->create(config.contentScaleFactor) : nullptr;
        if (!texture) {
            // The factory has nothing left to make the texture from (it made one and let its data go).
            ResourceTrace::line("atlas", "No texture for region " + regionId);
            return nullptr;
        }
        makeAtlas(config, texture);
    }
    return config.atlas->getTexture(id->second);
}

void TextureAtlasProvider::createAtlas(const std::string& resourceName, std::function<void()> callback) {
    auto it = resourceNameAtlasMap_.find(resourceName);
    if (it == resourceNameAtlasMap_.end() || it->second.empty()) {
        if (callback) callback();
        return;
    }
    // A copy, since an answer may come during the loop and its callback may release the resource,
    // erasing the list held in the map.
    const std::vector<std::shared_ptr<Config>> configs = it->second;
    // Shared by the answers, which may come after this method returns. With three atlases the
    // third answer calls back; if a release clears the waiting callbacks, the total is not reached
    // and `callback` is not called.
    auto answers = std::make_shared<std::size_t>(0);
    const std::size_t total = configs.size();
    for (const auto& config : configs)
        createAtlasAsync(config, [answers, total, callback] {
            if (++*answers == total && callback) callback();
        });
}

void TextureAtlasProvider::createAtlasAsync(const std::shared_ptr<Config>& config, std::function<void()> callback) {
    if (config->atlas || config->released) {
        if (callback) callback();
        return;
    }
    // Queued before the busy test, so callers who come during a request wait for its answer and
    // only the first one starts it.
    config->asyncCallbacks.push_back(std::move(callback));
    if (config->asyncBusy) return;
    if (!config->textureFactory) {
        // Nothing to make the texture from: answer the waiting callers all the same.
        std::vector<std::function<void()>> callbacks;
        // Swapped out first, because a callback may queue another request on this record while the
        // loop runs.
        callbacks.swap(config->asyncCallbacks);
        for (auto& cb : callbacks)
            if (cb) cb();
        return;
    }
    // Set before the call, since the factory may answer within it and the answer clears the flag;
    // set afterwards, it would stay on and block later requests.
    config->asyncBusy = true;
    // A pending request doesn't keep the record alive. The answer uses `this` only past the
    // released test, which stops it once the destructor has set the flag.
    std::weak_ptr<Config> weak = config;
    config->textureFactory->createAsync(config->contentScaleFactor, [this, weak](const std::shared_ptr<display::Texture>& texture) {
        std::shared_ptr<Config> record = weak.lock();
        if (!record || record->released) {
            // The resource was released while its texture was being made: nobody may use it.
            if (texture) texture->dispose();
            return;
        }
        // Cleared before the callbacks run, so that one of them can start a new request. A null
        // texture leaves the record without an atlas, but the waiting callers are still answered.
        record->asyncBusy = false;
        if (texture) {
            if (record->atlas)
                texture->dispose();  // a lookup made the atlas meanwhile: the one in use stays
            else
                makeAtlas(*record, texture);
        }
        std::vector<std::function<void()>> callbacks;
        callbacks.swap(record->asyncCallbacks);
        for (auto& cb : callbacks)
            if (cb) cb();
    });
}

void TextureAtlasProvider::disposeAtlasByResourceName(const std::string& resourceName) {
    auto it = resourceNameAtlasMap_.find(resourceName);
    if (it == resourceNameAtlasMap_.end()) return;
    // Lets go of the atlases only; the factory and the region table stay, unlike in
    // releaseResource.
    for (auto config = it->second.rbegin(); config != it->second.rend(); ++config) {
        if ((*config)->atlas) (*config)->atlas->dispose();
        (*config)->atlas.reset();
    }
}

void TextureAtlasProvider::releaseResource(const std::string& id) {
    auto it = resourceNameAtlasMap_.find(id);
    if (it != resourceNameAtlasMap_.end()) {
        for (auto config = it->second.rbegin(); config != it->second.rend(); ++config) {
            Config& c = **config;
            // Makes a request still under way dispose its texture on arrival.
            c.released = true;
            if (c.atlas) c.atlas->dispose();
            c.atlas.reset();
            if (c.textureFactory) c.textureFactory->dispose();
            c.textureFactory.reset();
            c.atlasSource = TextureAtlasSource();
            c.asyncCallbacks.clear();
            // Compares records rather than names, so a region name since taken over by another
            // atlas stays.
            for (auto region = regionToAtlasMap_.begin(); region != regionToAtlasMap_.end();)
                region = region->second == *config ? regionToAtlasMap_.erase(region) : std::next(region);
        }
        resourceNameAtlasMap_.erase(it);
    }
    // Images still waiting for their description have no record yet and are dropped here; one
    // without a resource name never equals `id`.
    for (auto image = images_.begin(); image != images_.end();)
        image = image->second.resourceName == id ? images_.erase(image) : std::next(image);
}

std::size_t TextureAtlasProvider::atlasCount(const std::string& resourceName) const {
    auto it = resourceNameAtlasMap_.find(resourceName);
    return it == resourceNameAtlasMap_.end() ? 0 : it->second.size();
}

bool TextureAtlasProvider::hasTextureFor(const std::string& resourceName) const {
    auto it = resourceNameAtlasMap_.find(resourceName);
    if (it == resourceNameAtlasMap_.end()) return false;
    // One missing atlas is enough for false, and so is an empty list.
    for (const auto& c : it->second)
        if (!c->atlas) return false;
    return !it->second.empty();
}

}  // namespace game
