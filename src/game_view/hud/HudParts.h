#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "anim/MovieClip.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

// The named part at a dotted path of nested clips ("content.view.label"), as
// the wanted type; null when a step is missing or of another type.
template <typename T = display::DisplayObject>
std::shared_ptr<T> hudPart(const display::DisplayObject* from, const std::string& path) {
    std::shared_ptr<display::DisplayObject> object;
    const display::DisplayObject* at = from;
    std::string::size_type begin = 0;
    while (at) {
        const std::string::size_type dot = path.find('.', begin);
        const std::string name = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        auto* clip = dynamic_cast<const anim::MovieClip*>(at);
        object = clip ? clip->getChildByName(name) : nullptr;
        if (!object || dot == std::string::npos) break;
        at = object.get();
        begin = dot + 1;
    }
    return std::dynamic_pointer_cast<T>(object);
}

// The part the art must provide: a missing one is a fault of the art.
template <typename T = display::DisplayObject>
std::shared_ptr<T> requiredHudPart(const display::DisplayObject* from, const std::string& path) {
    auto part = hudPart<T>(from, path);
    if (!part) throw std::runtime_error("the HUD art lacks the part " + path);
    return part;
}

// A particle renderer on the placeholder image of `target`, or null (with a
// warning) when the particles cannot be made: particles only decorate.
std::shared_ptr<ParticleRenderer> makeHudParticles(const std::string& behaviour,
                                                   const std::shared_ptr<display::DisplayObjectContainer>& target,
                                                   bool trackPosition = false);

}  // namespace game
