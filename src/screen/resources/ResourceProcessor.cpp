/*
 * Routes each loaded file by its path's extension to a processor that turns the content into
 * textures, descriptions, particles or animation clips and registers them with the providers in a
 * shared context. ResourceProcessor records which paths and names it has handled, so a repeated
 * request is answered at once without work. The hooks set by installOn drive it: every path of a
 * resource is processed first, then the resource as a whole, and only then does the manager get
 * its answer. Most processors answer before they return, but archive conversion and immediate
 * preview atlases may answer later, so progress is carried by callbacks and not by return values.
 * Cancelling undoes a path's registration and forgets it, which lets a later load process it
 * again.
 */
#include "screen/resources/ResourceProcessor.h"

#include <algorithm>
#include <cctype>

#include "screen/graphics/BitmapFontProvider.h"
#include "screen/graphics/GafStorage.h"
#include "screen/graphics/PexParticleProvider.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/graphics/TextureAtlasProvider.h"
#include "core/logger/Log.h"
#include "screen/resources/ResourceDataStorage.h"
#include "screen/resources/ResourceInfo.h"
#include "screen/resources/ResourceManager.h"
#include "runtime/Xml.h"

namespace game {
namespace {

// Label for log and error messages: "cards (img/cards.png)" with a path, plain "cards" without
// one.
std::string where(const std::string& name, const std::optional<std::string>& path) {
    return path ? name + " (" + *path + ")" : name;
}

// The content as text: text as it is, bytes read as UTF-8.
std::optional<std::string> textOf(const ResourceContent& res) {
    // Returns a copy in both cases, so the text stays valid after letGoOfBytes empties the
    // content. Other kinds give none, and the callers then skip their work but still answer.
    if (res.kind() == ResourceContent::Kind::Text) return *res.text();
    if (res.kind() == ResourceContent::Kind::Bytes) return runtime::toString(*res.bytes());
    return std::nullopt;
}

// Once its text is taken, the loaded content keeps no bytes of its own (every
// copy of it shares what it holds), their room included.
void letGoOfBytes(const ResourceContent& res) {
    // Swapping with a temporary frees the capacity at the end of the statement, which clear() need
    // not do. Everyone sharing these bytes sees them empty afterwards, so call this only after the
    // last read.
    if (res.kind() == ResourceContent::Kind::Bytes && res.bytes()) runtime::Bytes().swap(*res.bytes());
}

// Parses atlas descriptions for the atlas provider. A description that does not parse is only
// logged: the callback still reports success, so it does not fail the resource.
class XMLResourceProcessor : public IResourceProcessor {
public:
    explicit XMLResourceProcessor(const ResourceProcessorContext& c) : c_(c) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override {
        if (std::optional<std::string> text = textOf(res)) {
            std::string error;
            std::optional<AtlasDescription> d = AtlasDescription::parse(*text, where(name, path), &error);
            if (!d)
                Log::w("XMLResourceProcessor", "The atlas description of " + where(name, path) + " does not parse: " + error);
            else if (c_.textureAtlas)
                c_.textureAtlas->addXML(*d);
            letGoOfBytes(res);
        }
        callback();
    }
    void cancel(const std::string& name, const std::optional<std::string>&) override {
        if (c_.textureAtlas) c_.textureAtlas->releaseResource(name);
    }

private:
    const ResourceProcessorContext& c_;
};

// Shared flow for images: subclasses supply the factories, and this class registers one with the
// atlas provider and one with the font provider, since the image alone does not tell which of them
// will use it. Content of an unexpected kind is logged and still answered as done.
class AbstractImageResourceProcessor : public IResourceProcessor {
public:
    explicit AbstractImageResourceProcessor(const ResourceProcessorContext& c) : c_(c) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override {
        std::shared_ptr<ICTextureFactory> atlasFactory = getTextureFactoryForAtlas(res, name);
        // The font factory is asked for only once an atlas factory exists, because a subclass may
        // hand the atlas factory back as the font factory.
        std::shared_ptr<ICTextureFactory> fontFactory = atlasFactory ? getTextureFactoryForFont(res, name, atlasFactory) : nullptr;
        if (atlasFactory && fontFactory && path) {
            const double scale = c_.textureScale ? c_.textureScale(*path) : 1.0;
            // The two providers use different keys: the atlas provider gets the file name without
            // its digest plus the resource name, the font provider the resource name alone.
            if (c_.textureAtlas) c_.textureAtlas->addImage(ResourceProcessor::getImageFileName(*path), atlasFactory, scale, name);
            if (c_.bitmapFont) c_.bitmapFont->addImage(name, fontFactory, scale);
            // Must come after both factories are made and registered, since an override may empty
            // the content they were built from.
            handedOver(res);
        } else if (!atlasFactory) {
            Log::w("ResourceProcessor", "The image of " + where(name, path) + " is not in the expected form");
        }
        callback();
    }
    void cancel(const std::string& name, const std::optional<std::string>&) override {
        if (c_.textureAtlas) c_.textureAtlas->releaseResource(name);
        if (c_.bitmapFont) c_.bitmapFont->releaseResource(name);
    }

protected:
    virtual std::shared_ptr<ICTextureFactory> getTextureFactoryForAtlas(const ResourceContent&, const std::string&) {
        return nullptr;
    }
    // By default the font provider gets a second, separate factory made from the same content, and
    // the atlas factory is ignored.
    virtual std::shared_ptr<ICTextureFactory> getTextureFactoryForFont(const ResourceContent& res, const std::string& name,
                                                                       const std::shared_ptr<ICTextureFactory>&) {
        return getTextureFactoryForAtlas(res, name);
    }
    // Once the providers hold the factories made of `res`.
    virtual void handedOver(const ResourceContent&) {}
    const ResourceProcessorContext& c_;
};

class PNGResourceProcessor : public AbstractImageResourceProcessor {
public:
    using AbstractImageResourceProcessor::AbstractImageResourceProcessor;

protected:
    // A kept PNG file is preferred over a decoded bitmap. When the content has neither, the null
    // result makes process log the image and register nothing.
    std::shared_ptr<ICTextureFactory> getTextureFactoryForAtlas(const ResourceContent& res, const std::string& name) override {
        if (res.kind() != ResourceContent::Kind::Decoded) return nullptr;
        if (res.decoded()->png) return std::make_shared<PNGFileTextureFactory>(res.decoded()->png, name);
        if (!res.decoded()->bitmap) return nullptr;
        return std::make_shared<PNGTextureFactory>(res.decoded()->bitmap);
    }
    // One factory serves both providers: the picture becomes a texture for
    // whichever pairs it with its description (an atlas or a font; the other
    // holds the emptied factory), and the texture lets it go once uploaded.
    std::shared_ptr<ICTextureFactory> getTextureFactoryForFont(const ResourceContent&, const std::string&,
                                                               const std::shared_ptr<ICTextureFactory>& atlas) override {
        return atlas;
    }
    // The loaded content keeps no picture or file of its own once the factory
    // holds it (every copy of the content shares what it holds).
    void handedOver(const ResourceContent& res) override {
        // decoded() needs no check here: process calls this only after getTextureFactoryForAtlas
        // returned a factory, which requires decoded content.
        res.decoded()->bitmap.reset();
        res.decoded()->png.reset();
    }
};

// Builds two factories over the same shared bytes, differing only in the second constructor
// argument. handedOver is not overridden, so the loaded content keeps its bytes.
class ATFResourceProcessor : public AbstractImageResourceProcessor {
public:
    using AbstractImageResourceProcessor::AbstractImageResourceProcessor;

protected:
    std::shared_ptr<ICTextureFactory> getTextureFactoryForAtlas(const ResourceContent& res, const std::string& name) override {
        if (res.kind() != ResourceContent::Kind::Bytes) return nullptr;
        return std::make_shared<ATFTextureFactory>(res.bytes(), true, true, name);
    }
    std::shared_ptr<ICTextureFactory> getTextureFactoryForFont(const ResourceContent& res, const std::string& name,
                                                               const std::shared_ptr<ICTextureFactory>&) override {
        if (res.kind() != ResourceContent::Kind::Bytes) return nullptr;
        return std::make_shared<ATFTextureFactory>(res.bytes(), false, true, name);
    }
};

// Converts animation archives, possibly answering after process has returned. It keeps one cancel
// function per running conversion and, unlike the text and image processors, fails the resource
// when the content is unusable.
class GAFResourceProcessor : public IResourceProcessor {
public:
    explicit GAFResourceProcessor(const ResourceProcessorContext& c) : c_(c) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override {
        if (res.kind() != ResourceContent::Kind::Bytes) {
            callback.fail(LoadingError{"The animation archive " + where(name, path) + " holds no bytes", 0});
            return;
        }
        // Keyed by path so that a resource with two archives has an entry for each; the resource
        // name serves only when there is no path. cancel must derive the same key.
        const std::string key = path.value_or(name);
        // The converter takes the archive's bytes; the loaded content keeps
        // none (every copy of it shares what it holds): the converted clips and
        // their atlases' files (or, for an archive read from a file on this
        // machine, where to read them again) are what stays. A later load of
        // the resource once it is let go reads its file anew.
        auto alive = alive_;
        GafDecoder::Cancel cancel = GafDecoder::decodeZip(
            res.bytes(),
            [this, alive, key, callback] {
                // The entry is removed before answering, so code run by the answer finds no cancel
                // function for a finished conversion.
                if (*alive) processingResources_.erase(key);
                callback();
            },
            [this, alive, key, name, path, callback](const std::string& message) {
                // A resource whose archive cannot be converted fails: it never stays in processing.
                if (*alive) processingResources_.erase(key);
                Log::w("GAFResourceProcessor", "The animation archive " + where(name, path) + " does not convert: " + message);
                callback.fail(LoadingError{"Can't convert the animation archive " + where(name, path) + ": " + message, 0});
            },
            true, c_.animations, key, res.origin());
        // If the conversion answered inside decodeZip, its erase has already run, and storing the
        // cancel function now would leave an entry that nothing removes on completion.
        if (!callback.answered()) processingResources_[key] = std::move(cancel);
    }
    void cancel(const std::string& name, const std::optional<std::string>& path) override {
        auto it = processingResources_.find(path.value_or(name));
        if (it == processingResources_.end()) return;
        // The function is moved out and its entry erased before the call, so a handler that erases
        // the same key during cancellation cannot invalidate what is being used here.
        GafDecoder::Cancel cancel = std::move(it->second);
        processingResources_.erase(it);
        if (cancel) cancel();
    }
    // The handlers hold their own copy of this shared flag. One that runs after destruction sees
    // false, leaves the destroyed map alone and still answers its callback.
    ~GAFResourceProcessor() override { *alive_ = false; }

private:
    const ResourceProcessorContext& c_;
    std::map<std::string, GafDecoder::Cancel> processingResources_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Parses the font description only to check that it is XML with content; the provider receives the
// raw text, under the resource name. A bad description is logged and the resource still completes.
class FNTResourceProcessor : public IResourceProcessor {
public:
    explicit FNTResourceProcessor(const ResourceProcessorContext& c) : c_(c) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override {
        if (std::optional<std::string> text = textOf(res)) {
            runtime::XmlError error;
            if (runtime::XmlDocument::parse(*text, where(name, path), &error).empty())
                Log::w("FNTResourceProcessor", "The font description of " + where(name, path) + " does not parse: " + error.message());
            else if (c_.bitmapFont)
                c_.bitmapFont->addXML(name, *text);
            letGoOfBytes(res);
        }
        callback();
    }
    void cancel(const std::string& name, const std::optional<std::string>&) override {
        if (c_.bitmapFont) c_.bitmapFont->releaseResource(name);
    }

private:
    const ResourceProcessorContext& c_;
};

class PEXResourceProcessor : public IResourceProcessor {
public:
    explicit PEXResourceProcessor(const ResourceProcessorContext& c) : c_(c) {}
    void process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                 const std::optional<std::string>& path) override {
        if (std::optional<std::string> text = textOf(res)) {
            // addBehaviour may throw on a bad configuration. Catching it here keeps the bytes'
            // release and the callback below running, so the resource does not stay in processing.
            try {
                if (c_.particle) c_.particle->addBehaviour(name, *text);
            } catch (const std::exception& e) {
                Log::w("PEXResourceProcessor", "The particle configuration of " + where(name, path) + " does not parse: " + e.what());
            }
            letGoOfBytes(res);
        }
        callback();
    }
    void cancel(const std::string& name, const std::optional<std::string>&) override {
        if (c_.particle) c_.particle->removeBehavior(name);
    }

private:
    const ResourceProcessorContext& c_;
};

// Takes what follows the last dot, without the dot and with its case kept: "fx/a.b.zip" gives
// "zip", while "a.PNG" gives "PNG", which matches no processor.
std::optional<std::string> extensionOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    return path.substr(dot + 1);
}

}  // namespace

void IslandPreviewProcessor::process(const std::string& name, ProcessingDone callback, const ResourceContent& res,
                                     const std::optional<std::string>&) {
    // Runs for every resource as a whole, so anything that is not a preview must be answered here
    // at once. Only bytes pass, so the content of a multi-file record is skipped.
    if (!ResourceDataStorage::isIslandPreviewResource(name) || !previews_ || res.kind() != ResourceContent::Kind::Bytes) {
        callback();
        return;
    }
    const double scale = scaleOf_ ? scaleOf_(name) : 1.0;
    previews_->registerTexture(name, std::make_shared<ATFTextureFactory>(res.bytes(), true, false, name, scale));
    // A listed preview delays the answer until its atlas has been created; with no list set, or a
    // name not on it, the resource completes right after registration.
    if (previewsToLoad_ && std::find(previewsToLoad_->begin(), previewsToLoad_->end(), name) != previewsToLoad_->end())
        previews_->createAtlas(name, [callback] { callback(); });
    else
        callback();
}

// The processors keep a reference to context_, not a copy, so it must outlive them. Being declared
// before the processor containers, it is destroyed after them.
ResourceProcessor::ResourceProcessor(ResourceProcessorContext context) : context_(std::move(context)) {
    processorMap_["xml"] = std::make_unique<XMLResourceProcessor>(context_);
    processorMap_["png"] = std::make_unique<PNGResourceProcessor>(context_);
    processorMap_["atf"] = std::make_unique<ATFResourceProcessor>(context_);
    processorMap_["zip"] = std::make_unique<GAFResourceProcessor>(context_);
    processorMap_["fnt"] = std::make_unique<FNTResourceProcessor>(context_);
    processorMap_["pex"] = std::make_unique<PEXResourceProcessor>(context_);
    // A preview drawn at a texture scale of its own (its file's scale in the resource list).
    auto preview = std::make_unique<IslandPreviewProcessor>(context_.islandPreview, [this](const std::string& name) {
        // Looked up on each call because installOn may set the manager after construction. A
        // holder that is not a ResourceManager, an unknown name or a record without paths gives a
        // scale of 1.
        const auto* manager = dynamic_cast<const ResourceManager*>(context_.resourceManager);
        const ResourceInfo* info = manager ? manager->resourceByName(name) : nullptr;
        if (!info || info->paths.empty() || !context_.textureScale) return 1.0;
        return context_.textureScale(info->paths.front());
    });
    // The plain pointer is taken before ownership moves into commonProcessors_, and stays valid as
    // long as that list keeps the processor.
    islandPreview_ = preview.get();
    commonProcessors_.push_back(std::move(preview));
}

ResourceProcessor::~ResourceProcessor() = default;

// Splits at the first dot, not the last. For "img/cards_<32>.atf" the stem has 5 + 1 + 32 = 38
// characters, so index 38 - 33 = 5 must be "_", and the result is "cards" plus ".atf". The 32
// characters may be digits or any lowercase letters, not just hex digits. A name with no dot, or
// with its first dot at the very end, comes back unchanged.
std::string ResourceProcessor::getImageFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find('.');
    if (dot == std::string::npos || dot + 1 >= file.size()) return file;
    const std::string stem = file.substr(0, dot);
    if (stem.size() >= 33 && stem[stem.size() - 33] == '_' &&
        std::all_of(stem.end() - 32, stem.end(), [](char c) { return std::isdigit((unsigned char)c) || std::islower((unsigned char)c); }))
        return stem.substr(0, stem.size() - 33) + file.substr(dot);
    return file;
}

void ResourceProcessor::process(const ResourceContent& res, const std::string& name,
                                const std::optional<std::string>& path, ProcessingDone callback) {
    std::optional<std::string> extension = path ? extensionOf(*path) : std::nullopt;
    auto processor = extension ? processorMap_.find(*extension) : processorMap_.end();
    // No path, an unknown extension and an already processed path all count as success. The check
    // is by path alone, so a path shared by two resources is processed for the first one only.
    if (!path || processed_.count(*path) || processor == processorMap_.end()) {
        callback();
        return;
    }
    // Recorded before the processor runs, because a processor may fail inside the call and
    // setUnprocessed must then find this entry to remove it.
    processed_[*path] = name;
    processor->second->process(name, std::move(callback), res, path);
}

void ResourceProcessor::processEntirely(const std::string& name, ProcessingDone callback, const ResourceContent& res) {
    if (processedEntirely_.count(name)) {
        callback();
        return;
    }
    processedEntirely_.insert(name);
    // Each processor gets the same callback; the constructor adds just one, so the resource is
    // answered once.
    for (const auto& processor : commonProcessors_) processor->process(name, callback, res, std::nullopt);
}

void ResourceProcessor::cancel(const std::string& name, const std::optional<std::string>& path) {
    // A path that was never processed, or was already cancelled, is left alone, so the providers
    // are not asked to release anything for it.
    if (!path || !processed_.count(*path)) return;
    std::optional<std::string> extension = extensionOf(*path);
    auto processor = extension ? processorMap_.find(*extension) : processorMap_.end();
    if (processor == processorMap_.end()) return;
    processed_.erase(*path);
    processor->second->cancel(name, path);
}

// Only forgets, and releases nothing in the providers. With a.png and a.xml recorded for "x" and
// b.png for "y", clearing "x" leaves b.png marked.
void ResourceProcessor::setUnprocessed(const std::string& resourceName) {
    for (auto it = processed_.begin(); it != processed_.end();)
        it = it->second == resourceName ? processed_.erase(it) : std::next(it);
    processedEntirely_.erase(resourceName);
}

void ResourceProcessor::disposeResource(const std::string& name, bool) {
    if (context_.animations) context_.animations->releaseResource(name);
    if (context_.resourceManager) context_.resourceManager->releaseResource(name);
    if (context_.textureAtlas) context_.textureAtlas->releaseResource(name);
    if (context_.bitmapFont) context_.bitmapFont->releaseResource(name);
    setUnprocessed(name);
}

// A manager already given in the context is kept. Both hooks capture this object, so it must live
// for as long as the manager may call them.
void ResourceProcessor::installOn(ResourceManager& manager) {
    if (!context_.resourceManager) context_.resourceManager = &manager;
    manager.setDefaultResourceLoadedCallback([this](const std::string& name, const std::optional<std::string>& path,
                                                    const ResourceContent& content, ProcessingDone done) {
        // A file that cannot be used fails the resource, which is then processed anew on its next load.
        ProcessingDone finish(
            [this, name, content, done] { processEntirely(name, done, content); },
            [this, name, done](const LoadingError& error) {
                // The marks are cleared before the failure is reported, so a reload started by
                // that report does not find the files already processed.
                setUnprocessed(name);
                done.fail(error);
            });
        if (content.kind() != ResourceContent::Kind::Record) {
            process(content, name, path, finish);
            return;
        }
        const std::shared_ptr<ResourceInfo> record = content.record();
        const std::vector<std::string> paths = record->paths;
        // With no paths there would be no answer to count, and the resource would never finish, so
        // it is completed directly.
        if (paths.empty()) {
            finish();
            return;
        }
        // The counters are shared because answers may arrive after this hook has returned.
        auto answers = std::make_shared<std::size_t>(0);
        auto failed = std::make_shared<bool>(false);
        for (const std::string& p : paths)
            process(record->getData(p), name, p,
                    ProcessingDone(
                        [answers, failed, finish, total = paths.size()] {
                            // With three files, the answers raise the count to 1, 2 and 3, and
                            // only the third calls finish. After a failure the count stops, so
                            // finish is not called as a success too.
                            if (!*failed && ++*answers == total) finish();
                        },
                        [failed, finish](const LoadingError& error) {
                            // Only the first failure is passed on; later ones are dropped, so the
                            // resource is answered once.
                            if (*failed) return;
                            *failed = true;
                            finish.fail(error);
                        }));
    });
    manager.setResCancelProcessingCallback([this](const ResourceInfo& record) {
        // The paths are cancelled before the marks are cleared: cancel ignores a path missing from
        // processed_, so in the opposite order nothing would be released or stopped.
        for (const std::string& p : record.paths) cancel(record.name, p);
        setUnprocessed(record.name);
    });
}

}  // namespace game
