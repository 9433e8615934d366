/*
 * Steps, plays and stops whole trees of vector clips, and binds the shared ClipPlayback template
 * to that tree. The recursive functions handle a clip and then its nested clips, while VectorTree
 * steps the nested clips first.
 */
#include "screen/display/MovieClipUtils.h"

#include "screen/display/ClipPlayback.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

// Goes one level down and passes over children that are not clips; the callers do the recursion.
template <typename Fn>
void forEachNestedClip(vector::DisplayObjectContainer& container, Fn fn) {
    for (const auto& child : container.children())
        if (auto clip = std::dynamic_pointer_cast<vector::MovieClip>(child)) fn(*clip);
}

void nextFrameOnly(vector::MovieClip& clip) {
    // Wraps round: a clip of 5 frames goes 4, 5, 1.
    if (clip.currentFrame() >= clip.totalFrames())
        clip.gotoAndStop(1);
    else
        clip.gotoAndStop(clip.currentFrame() + 1);
}

// The classic tree's events; a step moves the nested clips first (depth first,
// in child order), then the clip; a clip on its last frame stays there.
struct VectorTree {
    static constexpr const char* ENTER_FRAME = vector::VectorEvent::ENTER_FRAME;
    static constexpr const char* REMOVED_FROM_STAGE = vector::VectorEvent::REMOVED_FROM_STAGE;
    static void stepRecursively(vector::MovieClip& clip) {
        forEachNestedClip(clip, [](vector::MovieClip& c) { stepRecursively(c); });
        // Does not wrap, so a clip of 5 frames stays on 5 and playback can end there.
        if (clip.currentFrame() < clip.totalFrames()) clip.gotoAndStop(clip.currentFrame() + 1);
    }
};
using Playback = ClipPlayback<vector::MovieClip, VectorTree>;

}  // namespace

void nextFrameRecursively(vector::MovieClip* clip) {
    if (!clip) return;
    nextFrameOnly(*clip);
    // The children are read after the clip has moved, so those visited belong to its new frame.
    forEachNestedClip(*clip, [](vector::MovieClip& c) { nextFrameRecursively(&c); });
}

void playMovieClipRecursively(vector::MovieClip* clip) {
    if (!clip) return;
    clip->play();
    forEachNestedClip(*clip, [](vector::MovieClip& c) { playMovieClipRecursively(&c); });
}

void stopMovieClipRecursively(vector::MovieClip* clip) {
    if (!clip) return;
    clip->stop();
    forEachNestedClip(*clip, [](vector::MovieClip& c) { stopMovieClipRecursively(&c); });
}

MovieClipUtils::Cancel MovieClipUtils::playUntilFrame(const std::shared_ptr<vector::MovieClip>& clip, int untilFrame,
                                                      std::function<void()> callback, bool skipFrames,
                                                      bool recursively) {
    // With skipFrames and no recursion, a clip of 30 frames started on frame 1 shows frame 7 after
    // 100 ms (30 * 100 / 500 + 1), capped at untilFrame. A null clip gives a cancel that does
    // nothing, and the callback is not called.
    return Playback::playUntilFrame(clip, untilFrame, std::move(callback), skipFrames, recursively);
}

MovieClipUtils::Cancel MovieClipUtils::playOnce(const std::shared_ptr<vector::MovieClip>& clip,
                                                std::function<void()> callback, bool skipFrames, bool recursively) {
    return Playback::playOnce(clip, std::move(callback), skipFrames, recursively);
}

MovieClipUtils::Cancel MovieClipUtils::playUntilLabel(const std::shared_ptr<vector::MovieClip>& clip,
                                                      const std::string& label, std::function<void()> callback,
                                                      bool skipFrames) {
    // The label's frame is found by jumping to it and back before playback starts, so the clip
    // briefly changes frame here. Nested clips are not stepped.
    return Playback::playUntilLabel(clip, label, std::move(callback), skipFrames);
}

void MovieClipUtils::playBack(const std::shared_ptr<vector::MovieClip>& clip, unsigned stepFrames,
                              std::function<void()> callback) {
    // From frame 6 with stepFrames 2 the clip shows 4, 2, 1, and the next frame event calls back.
    // There is no cancel function to hold on to.
    Playback::playBack(clip, stepFrames, std::move(callback));
}

}  // namespace game
