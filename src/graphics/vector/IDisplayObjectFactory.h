#pragma once

#include <memory>
#include <string>

#include "vector/MovieClip.h"
#include "vector/SimpleButton.h"

namespace game {

// Builds objects of the classic vector display list by linkage name.
class IDisplayObjectFactory {
public:
    virtual ~IDisplayObjectFactory() = default;
    // Always an object: an empty container for an unknown name.
    virtual std::shared_ptr<vector::DisplayObject> createDisplayObject(const std::string& linkage,
                                                                       bool addButtonSounds = true) = 0;
    virtual std::shared_ptr<vector::MovieClip> createMovieClip(const std::string& linkage, bool addButtonSounds = true) = 0;
    virtual std::shared_ptr<vector::DisplayObjectContainer> createSprite(const std::string& linkage,
                                                                         bool addButtonSounds = true) = 0;
    virtual std::shared_ptr<vector::SimpleButton> createSimpleButton(const std::string& linkage,
                                                                     bool addButtonSounds = true) = 0;
};

}  // namespace game
