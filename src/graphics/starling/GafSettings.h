#pragma once

#include <memory>

#include "anim/Extensions.h"
#include "graphics/starling/MaskController.h"

namespace game {

// The animation player's process-wide settings as this game runs it: no frame
// events, sequence events, completion events or timeline sounds; frame filters
// only on parts whose local filters are on; bitmap-font text; every clip of
// more than one frame advanced by the shared animator; masks paired by name.
class GafSettings {
public:
    // Sets everything, in order, before any clip is built. The answer is the
    // mask controller now in the settings; keep it for the whole run (it
    // leaves the settings when it is destroyed through `reset`).
    static std::unique_ptr<MaskController> configure(anim::IAtlasProvider* globalAtlasProvider);
    // Puts the player's own defaults back (tests).
    static void reset();
};

}  // namespace game
