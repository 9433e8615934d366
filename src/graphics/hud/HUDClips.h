#pragma once

#include <memory>
#include <string>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"

namespace game::hudclips {

// The shared handle of a part of a clip by name or dotted path; null when the
// clip or the part is missing.
inline std::shared_ptr<anim::MovieClip> clip(const anim::MovieClip* parent, const std::string& path) {
    display::DisplayObject* part = parent ? parent->partByPath(path) : nullptr;
    return part ? std::dynamic_pointer_cast<anim::MovieClip>(part->sharedSelf()) : nullptr;
}
inline std::shared_ptr<display::DisplayObject> part(const anim::MovieClip* parent, const std::string& path) {
    display::DisplayObject* found = parent ? parent->partByPath(path) : nullptr;
    return found ? found->sharedSelf() : nullptr;
}
inline anim::ClipTextField* text(const anim::MovieClip* parent, const std::string& path) {
    return parent ? dynamic_cast<anim::ClipTextField*>(parent->partByPath(path)) : nullptr;
}
inline void setVisible(const anim::MovieClip* parent, const std::string& path, bool visible) {
    if (display::DisplayObject* found = parent ? parent->partByPath(path) : nullptr) found->setVisible(visible);
}

}  // namespace game::hudclips
