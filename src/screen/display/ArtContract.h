#pragma once

#include <string>
#include <vector>

namespace anim {
class ClipTextField;
class MovieClip;
}  // namespace anim

namespace display {
class DisplayObject;
}

namespace game {

// The art is a contract: every clip, part and frame label a view or a dialog
// names as one it needs must exist. A missing one is a fault of the art, never
// a case the views handle: it is logged as one error naming the part and the
// art's file, and that one effect is skipped, so the game goes on; the count
// of faults lets the tests fail on any.
class ArtContract {
public:
    // Logs the missing piece ("ScoreAnimation.mc.value_tf") and counts it.
    static void missing(const std::string& what);
    // True when the clip has a sequence of that label; logs and counts it otherwise.
    static bool hasLabel(const anim::MovieClip& clip, const std::string& clipName, const std::string& label);
    // The part `path` (a name or a dotted path) of `clip` that a view needs;
    // a missing one, or one of another kind, is told as
    // `no part "<path>" in <clip> of the art file <file>` and answers null.
    static display::DisplayObject* part(const anim::MovieClip* clip, const std::string& path);
    static anim::MovieClip* clip(const anim::MovieClip* clip, const std::string& path);
    static anim::ClipTextField* text(const anim::MovieClip* clip, const std::string& path);
    // What the reports call a clip: its export name (or its name in its
    // parent) and the art file its timeline comes from.
    static std::string describe(const anim::MovieClip& clip);
    static int faults();
    // The faults told since `reset`, in order.
    static const std::vector<std::string>& told();
    static void reset();
};

}  // namespace game
