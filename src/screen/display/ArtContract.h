#pragma once

#include <string>

namespace anim {
class MovieClip;
}

namespace game {

// The art is a contract: every clip, part and frame label a view of the level
// screen names must exist. A missing one is a fault of the art, never a case
// the views handle: it is logged as an error and that one effect is skipped,
// so a round goes on; the count of faults lets the tests fail on any.
class ArtContract {
public:
    // Logs the missing piece ("ScoreAnimation.mc.value_tf") and counts it.
    static void missing(const std::string& what);
    // True when the clip has a sequence of that label; logs and counts it otherwise.
    static bool hasLabel(const anim::MovieClip& clip, const std::string& clipName, const std::string& label);
    static int faults();
    static void reset();
};

}  // namespace game
