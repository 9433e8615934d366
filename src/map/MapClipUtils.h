#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"

namespace game {

// The named part of a clip as a shared clip, or null when it is missing or no clip.
inline std::shared_ptr<anim::MovieClip> sharedClipOf(anim::MovieClip* parent, const std::string& name) {
    if (!parent) return nullptr;
    anim::MovieClip* part = parent->clip(name);
    return part ? std::dynamic_pointer_cast<anim::MovieClip>(part->sharedSelf()) : nullptr;
}

inline std::shared_ptr<display::DisplayObject> sharedPartOf(anim::MovieClip* parent, const std::string& name) {
    if (!parent) return nullptr;
    display::DisplayObject* part = parent->part(name);
    return part ? part->sharedSelf() : nullptr;
}

}  // namespace game
