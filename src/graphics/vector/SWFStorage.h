#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/audio/IFontFabric.h"
#include "screen/audio/ISoundFabric.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "vector/MovieLibrary.h"

namespace game {

// The symbols of the classic vector display list by linkage name: those the
// application carries and those of every vector movie decoded so far. Every
// display object it makes gets the button sound hooks and the translation of
// its texts before it is handed out. Unknown or mistyped names are logged as
// warnings and answered with none (an empty container where an object is due).
class SWFStorage : public IDisplayObjectFactory, public ISoundFabric, public IFontFabric {
public:
    using ErrorHandler = std::function<void(const std::string& message)>;

    explicit SWFStorage(ErrorHandler uncaughtErrorHandler = nullptr);

    // The symbol registry of the application: a decoded vector movie adds its
    // symbols here (the pack loader does this); the last added wins a name.
    static void registerLibrary(std::shared_ptr<const vector::MovieLibrary> library);
    static void unregisterLibrary(const vector::MovieLibrary* library);
    static void clearRegistry();

    // Hooks the click and hover sounds into a four-state button (set by the application).
    static inline std::function<void(vector::SimpleButton&)> buttonSoundsHook;

    // Errors that the content of `library` reports from now on go to the handler.
    void save(const std::shared_ptr<const vector::MovieLibrary>& library);
    // Passes an error of loaded content on to the handler, when the content was saved.
    void contentError(const vector::MovieLibrary* library, const std::string& message);

    bool haveSWFLinkage(const std::string& resName) const;
    std::shared_ptr<vector::DisplayObject> createDisplayObject(const std::string& linkage,
                                                               bool addButtonSounds = true) override;
    std::shared_ptr<vector::MovieClip> createMovieClip(const std::string& linkage, bool addButtonSounds = true) override;
    std::shared_ptr<vector::DisplayObjectContainer> createSprite(const std::string& linkage,
                                                                 bool addButtonSounds = true) override;
    std::shared_ptr<vector::SimpleButton> createSimpleButton(const std::string& linkage,
                                                             bool addButtonSounds = true) override;
    // Vector movies carry no sounds: a known name is not a sound; an unknown one is missing.
    std::shared_ptr<runtime::Sound> createSound(const std::string& soundName) override;
    // Vector movies carry no font definitions: always empty, without a warning.
    std::string getFontClass(const std::string& fontName) override { return {}; }

private:
    std::shared_ptr<vector::DisplayObject> instanceOf(const std::string& name, const char* kind,
                                                      bool (*isKind)(vector::DisplayObject*));
    void warn(const std::string& text) const;
    static void addButtonSounds(vector::DisplayObject& object);

    ErrorHandler handler_;
    std::vector<const vector::MovieLibrary*> saved_;
};

}  // namespace game
