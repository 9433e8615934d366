#pragma once

#include <memory>
#include <string>

namespace display {
class DisplayObject;
class Sprite;
class Texture;
}  // namespace display

namespace anim {

class MovieClip;

// The application's own atlases, asked first for every region a clip draws;
// an archive whose atlas is "no_atlas" takes all its regions from here.
class IAtlasProvider {
public:
    virtual ~IAtlasProvider() = default;
    // The texture of the region of that name, or null.
    virtual std::shared_ptr<display::Texture> getTexture(const std::string& name) = 0;
};

// Pairs masks and masked containers by name across clips (the "mask_" and
// "masked_" name signs). A mask is a nested clip (or an image given a mask
// name); it unregisters under its name when disposed.
class IMaskController {
public:
    virtual ~IMaskController() = default;
    virtual void registerMask(display::DisplayObject* mask, const std::string& name) = 0;
    virtual void registerMasked(display::Sprite* sprite, const std::string& name) = 0;
    virtual void unregisterMask(display::DisplayObject* mask, const std::string& name) = 0;
    virtual void unregisterMasked(display::Sprite* sprite, const std::string& name) = 0;
};

}  // namespace anim
