#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"

namespace game {

// An animation clip of the timeline the animation archive store holds under a
// linkage name, at the timeline's own frame rate.
class SMovieClip : public anim::MovieClip {
public:
    // Throws std::invalid_argument when the store has no timeline of that name.
    explicit SMovieClip(const std::string& gafTimelineName, bool addToJuggler = true);

    // The same clip, or null when it cannot be built; never throws.
    static std::shared_ptr<SMovieClip> create(const std::string& gafTimelineName, bool addToJuggler = true);
};

}  // namespace game
