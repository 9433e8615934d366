#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vector/MovieClip.h"

namespace game {

// Plays a clip of the classic display list once, up to a frame or a label, or
// backwards, on its frame event, and calls back at the end. With frame
// skipping the frame shown follows the time since the start at 60 frames a
// second. The answered function cancels without the callback; removing the
// clip from the stage cancels too.
class MovieClipUtils {
public:
    using Cancel = std::function<void()>;

    static Cancel playOnce(const std::shared_ptr<vector::MovieClip>& clip, std::function<void()> callback = {},
                           bool skipFrames = true, bool recursively = false);
    static Cancel playUntilLabel(const std::shared_ptr<vector::MovieClip>& clip, const std::string& label,
                                 std::function<void()> callback = {}, bool skipFrames = true);
    // Steps back `stepFrames` a frame event; calls back one event after frame 1 is reached.
    static void playBack(const std::shared_ptr<vector::MovieClip>& clip, unsigned stepFrames = 1,
                         std::function<void()> callback = {});

    static Cancel playUntilFrame(const std::shared_ptr<vector::MovieClip>& clip, int untilFrame,
                                 std::function<void()> callback = {}, bool skipFrames = true, bool recursively = false);
};

// The clip to its next frame (frame 1 after the last), stopped, then every
// nested clip the same way, parents before children. Nothing for null.
void nextFrameRecursively(vector::MovieClip* clip);
// Starts the clip, then every nested clip, depth first in child order.
void playMovieClipRecursively(vector::MovieClip* clip);
// Stops the clip, then every nested clip, depth first in child order.
void stopMovieClipRecursively(vector::MovieClip* clip);

}  // namespace game
