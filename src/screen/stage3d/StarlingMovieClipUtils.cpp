/*
 * Binds the ClipPlayback template to anim::MovieClip and the GPU display list. GpuTree supplies
 * the names of the two events and the way to move a clip with its nested clips one frame on; the
 * public functions forward to the template and keep no state of their own.
 */
#include "screen/stage3d/StarlingMovieClipUtils.h"

#include "screen/display/ClipPlayback.h"
#include "display/DisplayEvent.h"

namespace game {

namespace {

// The GPU tree's events; a step moves every nested clip shown (depth first, in
// child order) and then the clip itself one frame on, stopped; a clip on its
// last frame stays there.
struct GpuTree {
    static constexpr const char* ENTER_FRAME = display::DisplayEvent::ENTER_FRAME;
    static constexpr const char* REMOVED_FROM_STAGE = display::DisplayEvent::REMOVED_FROM_STAGE;
    // Children step before their parent because the parent's new frame may show other children,
    // which should not advance in the same step. With a parent on frame 3 of 5 and a child on 2 of
    // 2, the child stays and the parent goes to 4.
    static void stepRecursively(anim::MovieClip& clip) {
        for (int i = 0; i < clip.numChildMovieClips(); ++i)
            if (anim::MovieClip* child = clip.getChildMovieClipAt(i)) stepRecursively(*child);
        // gotoAndStop() keeps the clip from also running by itself between steps, and the test
        // keeps it from going past its last frame.
        if (clip.currentFrame() < clip.totalFrames()) clip.gotoAndStop(clip.currentFrame() + 1);
    }
};
using Playback = ClipPlayback<anim::MovieClip, GpuTree>;

}  // namespace

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playUntilFrame(const std::shared_ptr<anim::MovieClip>& clip,
                                                                      int untilFrame, std::function<void()> callback,
                                                                      bool skipFrames, bool recursively) {
    return Playback::playUntilFrame(clip, untilFrame, std::move(callback), skipFrames, recursively);
}

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playOnce(const std::shared_ptr<anim::MovieClip>& clip,
                                                                std::function<void()> callback, bool skipFrames,
                                                                bool recursively) {
    return Playback::playOnce(clip, std::move(callback), skipFrames, recursively);
}

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playUntilLabel(const std::shared_ptr<anim::MovieClip>& clip,
                                                                      const std::string& label,
                                                                      std::function<void()> callback, bool skipFrames) {
    return Playback::playUntilLabel(clip, label, std::move(callback), skipFrames);
}

// Unlike the functions above, this one hands back no cancel function, so the callback must stay
// valid until the playback is over.
void StarlingMovieClipUtils::playBack(const std::shared_ptr<anim::MovieClip>& clip, unsigned stepFrames,
                                      std::function<void()> callback) {
    Playback::playBack(clip, stepFrames, std::move(callback));
}

}  // namespace game
