#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"

namespace game {

// Plays an animation clip once, up to a frame or a label, or backwards, on the
// display list's frame event (which reaches a clip only while it is on the
// stage), and calls back at the end. With frame skipping the frame shown
// follows the time since the start at 60 frames a second. The answered
// function cancels the playback without the callback; removing the clip from
// the stage cancels it too.
class StarlingMovieClipUtils {
public:
    using Cancel = std::function<void()>;

    static Cancel playUntilFrame(const std::shared_ptr<anim::MovieClip>& clip, int untilFrame,
                                 std::function<void()> callback = {}, bool skipFrames = true, bool recursively = false);
    static Cancel playOnce(const std::shared_ptr<anim::MovieClip>& clip, std::function<void()> callback = {},
                           bool skipFrames = true, bool recursively = false);
    static Cancel playUntilLabel(const std::shared_ptr<anim::MovieClip>& clip, const std::string& label,
                                 std::function<void()> callback = {}, bool skipFrames = true);
    // Steps back `stepFrames` a frame event; calls back one event after frame 1 is reached.
    static void playBack(const std::shared_ptr<anim::MovieClip>& clip, unsigned stepFrames = 1,
                         std::function<void()> callback = {});
};

}  // namespace game
