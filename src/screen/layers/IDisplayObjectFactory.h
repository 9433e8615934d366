#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "vector/MovieClip.h"
#include "vector/SimpleButton.h"

namespace game {

// Builds objects of the classic vector display list by linkage name: the
// factory of the classic dialogs and layers, the vector-clip rasterizer and
// the game modules. Buttons found in what is built get the button sounds
// unless asked not to.
class IDisplayObjectFactory {
public:
    virtual ~IDisplayObjectFactory() = default;
    // Always an object: an empty container for an unknown name.
    virtual std::shared_ptr<vector::DisplayObject> createDisplayObject(const std::string& linkage,
                                                                       bool addButtonSounds = true) = 0;
    // A new clip of the symbol, or null when no loaded movie holds it.
    virtual std::shared_ptr<vector::MovieClip> createMovieClip(const std::string& linkage, bool addButtonSounds = true) = 0;
    virtual std::shared_ptr<vector::DisplayObjectContainer> createSprite(const std::string& linkage,
                                                                         bool addButtonSounds = true) = 0;
    virtual std::shared_ptr<vector::SimpleButton> createSimpleButton(const std::string& linkage,
                                                                     bool addButtonSounds = true) = 0;
};

// A classic screen or dialog named its art while no factory was set.
class DisplayObjectFactoryNotSetError : public std::runtime_error {
public:
    DisplayObjectFactoryNotSetError(const std::string& text, int id) : std::runtime_error(text), id_(id) {}
    int errorID() const noexcept { return id_; }

private:
    int id_;
};

// A new clip of `linkage` from `factory`, or an empty clip when no loaded movie
// holds it; without a factory, throws DisplayObjectFactoryNotSetError(`text`, `id`).
inline std::shared_ptr<vector::MovieClip> createClipOrEmpty(IDisplayObjectFactory* factory, const std::string& linkage,
                                                          const char* text, int id) {
    if (!factory) throw DisplayObjectFactoryNotSetError(text, id);
    auto clip = factory->createMovieClip(linkage);
    return clip ? clip : std::make_shared<vector::MovieClip>();
}

}  // namespace game
