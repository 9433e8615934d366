/*
 * Finds symbols by linkage name in a registry shared by all storages and builds ready-to-use
 * display objects from them. The typed create methods all go through createDisplayObject, which
 * makes the object, hooks its button sounds and translates its texts, and then they cast the
 * result. Separately, each storage keeps its own list of saved libraries, which decides whose
 * content errors reach its handler.
 */
#include "graphics/vector/SWFStorage.h"

#include <algorithm>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "graphics/vector/VectorDisplayNode.h"

namespace game {

namespace {

std::vector<std::shared_ptr<const vector::MovieLibrary>>& registry() {
    static std::vector<std::shared_ptr<const vector::MovieLibrary>> list;
    return list;
}

// Searches from the newest library to the oldest, so a later one hides equal names in earlier
// ones. The result is a bare pointer that the registry keeps alive, so it should not be kept past
// an unregister.
const vector::MovieLibrary* libraryOf(const std::string& name) {
    auto& list = registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->hasSymbol(name)) return it->get();
    return nullptr;
}

bool isDisplayObject(vector::DisplayObject* o) { return o != nullptr; }

}  // namespace

SWFStorage::SWFStorage(ErrorHandler uncaughtErrorHandler) : handler_(std::move(uncaughtErrorHandler)) {}

void SWFStorage::registerLibrary(std::shared_ptr<const vector::MovieLibrary> library) {
    if (!library || !library->valid()) return;
    // Removing the library first prevents duplicates and moves one that is registered again to the
    // end, where its names take precedence.
    unregisterLibrary(library.get());
    registry().push_back(std::move(library));
}

void SWFStorage::unregisterLibrary(const vector::MovieLibrary* library) {
    auto& list = registry();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == library; }), list.end());
}

void SWFStorage::clearRegistry() { registry().clear(); }

void SWFStorage::save(const std::shared_ptr<const vector::MovieLibrary>& library) {
    if (!handler_ || !library) return;
    // Saved pointers are only compared, never dereferenced, and they don't keep the library alive.
    if (std::find(saved_.begin(), saved_.end(), library.get()) == saved_.end()) saved_.push_back(library.get());
}

void SWFStorage::contentError(const vector::MovieLibrary* library, const std::string& message) {
    if (handler_ && std::find(saved_.begin(), saved_.end(), library) != saved_.end()) handler_(message);
}

void SWFStorage::warn(const std::string& text) const { Log::w(this, text); }

bool SWFStorage::haveSWFLinkage(const std::string& resName) const { return libraryOf(resName) != nullptr; }

std::shared_ptr<vector::DisplayObject> SWFStorage::instanceOf(const std::string& name, const char* kind,
                                                              bool (*isKind)(vector::DisplayObject*)) {
    const vector::MovieLibrary* library = libraryOf(name);
    if (!library) {
        warn("No such resource " + name);
        return nullptr;
    }
    auto object = library->create(name);
    // The check also runs on a null result of create, which isDisplayObject rejects.
    if (!isKind(object.get())) {
        warn("Resource " + name + " is not " + kind);
        return nullptr;
    }
    return object;
}

void SWFStorage::addButtonSounds(vector::DisplayObject& object) {
    if (auto* button = dynamic_cast<vector::SimpleButton*>(&object)) {
        if (buttonSoundsHook) buttonSoundsHook(*button);
        // A button ends the descent: objects inside its states get no hooks of their own.
        return;
    }
    if (auto* container = dynamic_cast<vector::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) addButtonSounds(*child);
}

std::shared_ptr<vector::DisplayObject> SWFStorage::createDisplayObject(const std::string& linkage, bool withSounds) {
    std::shared_ptr<vector::DisplayObject> object = instanceOf(linkage, "DisplayObject", isDisplayObject);
    if (!object) object = std::make_shared<vector::Sprite>();
    if (withSounds) addButtonSounds(*object);
    // The node and the wrappers it makes live only for this call; the translation changes the
    // vector objects themselves.
    VectorDisplayNode node(object.get());
    Localization::translateResources(&node);
    return object;
}

std::shared_ptr<vector::MovieClip> SWFStorage::createMovieClip(const std::string& linkage, bool withSounds) {
    // An unknown name arrives here as the substitute sprite, so it logs two warnings, the missing
    // resource and the wrong type, and gives null. In createSprite the substitute passes the cast
    // and is returned.
    auto clip = std::dynamic_pointer_cast<vector::MovieClip>(createDisplayObject(linkage, withSounds));
    if (!clip) warn(linkage + " is not MovieClip");
    return clip;
}

std::shared_ptr<vector::DisplayObjectContainer> SWFStorage::createSprite(const std::string& linkage, bool withSounds) {
    auto sprite = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(createDisplayObject(linkage, withSounds));
    if (!sprite) warn(linkage + " is not Sprite");
    return sprite;
}

std::shared_ptr<vector::SimpleButton> SWFStorage::createSimpleButton(const std::string& linkage, bool withSounds) {
    auto button = std::dynamic_pointer_cast<vector::SimpleButton>(createDisplayObject(linkage, withSounds));
    if (!button) warn(linkage + " is not SimpleButton");
    return button;
}

std::shared_ptr<runtime::Sound> SWFStorage::createSound(const std::string& soundName) {
    if (!libraryOf(soundName)) {
        warn("No such resource " + soundName);
        return nullptr;
    }
    warn("Resource " + soundName + " is not Sound");
    return nullptr;
}

}  // namespace game
