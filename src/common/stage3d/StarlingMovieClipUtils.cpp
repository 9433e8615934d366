/*
 * Plays display-list movie clips to a frame, to a label or to their end, and rewinds them, all
 * driven by ENTER_FRAME listeners. The forward methods meet in playUntilFrame, whose listeners and
 * returned cancel function share one Playback. Reaching the target, leaving the stage and
 * cancelling all end in Playback::cancel, but only the first runs the callback.
 */
#include "common/stage3d/StarlingMovieClipUtils.h"

#include <algorithm>
#include <cmath>

#include "display/DisplayEvent.h"
#include "runtime/Clock.h"

namespace game {

namespace {

// Moves every nested clip shown (depth first, in child order) and then the
// clip itself one frame on, stopped; a clip on its last frame stays there.
void stepRecursively(anim::MovieClip& clip) {
    for (int i = 0; i < clip.numChildMovieClips(); ++i)
        if (anim::MovieClip* child = clip.getChildMovieClipAt(i)) stepRecursively(*child);
    if (clip.currentFrame() < clip.totalFrames()) clip.gotoAndStop(clip.currentFrame() + 1);
}

// Held by both listeners and the cancel function, so a late cancel is still valid after the clip
// is gone: the weak pointer then fails to lock and only the fields are cleared.
struct Playback {
    std::weak_ptr<anim::MovieClip> clip;
    std::function<void()> callback;
    runtime::ListenerId frameListener = 0, removedListener = 0;
    bool cancelled = false;

    void cancel() {
        if (cancelled) return;
        // Raised first, so that repeated cancels, or one set off by the calls below, do nothing.
        cancelled = true;
        if (auto c = clip.lock()) {
            if (frameListener) c->removeEventListener(frameListener);
            if (removedListener) c->removeEventListener(removedListener);
            c->stop();
        }
        clip.reset();
        // Releases whatever the callback captured, even if the caller keeps the cancel function.
        callback = nullptr;
    }
};

}  // namespace

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playUntilFrame(const std::shared_ptr<anim::MovieClip>& clip,
                                                                      int untilFrame, std::function<void()> callback,
                                                                      bool skipFrames, bool recursively) {
    if (!clip) return [] {};
    auto state = std::make_shared<Playback>();
    state->clip = clip;
    state->callback = std::move(callback);
    // Time and frame are taken once, here; each tick works from them rather than from the last
    // tick, so rounding does not add up.
    const int64_t start = runtime::Clock::instance().monotonicMs();
    const int startFrame = clip->currentFrame();
    // Capturing the shared pointer instead would let the clip own itself through its listener.
    anim::MovieClip* raw = clip.get();
    // The clip's listeners keep the state (which holds the clip only weakly) until cancelled.
    state->frameListener = clip->addEventListener(display::DisplayEvent::ENTER_FRAME, [=](runtime::Event&) {
        std::shared_ptr<Playback> s = state;  // the listener may go while it runs
        if (s->cancelled) return;
        if (skipFrames) {
            const int64_t elapsed = runtime::Clock::instance().monotonicMs() - start;
            const int total = raw->totalFrames();
            const double duration = std::floor(total * 1000.0 / 60);
            // With 90 frames the duration is 1500 ms; 250 ms after starting on frame 10 this gives
            // 90 * 250 / 1500 + 10 = 25. A clip without frames has a duration of 0 and goes
            // straight to the target, which avoids the division.
            int frame = duration > 0 ? static_cast<int>(std::floor(total * elapsed / duration + startFrame)) : untilFrame;
            // Holds the result at the target: with an untilFrame of 20, the 25 above becomes 20
            // and the playback can end.
            frame = std::min(frame, untilFrame);
            if (!recursively) {
                raw->gotoAndStop(frame);
            } else {
                // The number of steps is fixed before the loop, and a distance of 0 or less moves
                // nothing. The flag is checked each time because a step may cancel the playback.
                for (int n = frame - raw->currentFrame(); n > 0 && !s->cancelled; --n) stepRecursively(*raw);
            }
        }
        // Moving the clip may have cancelled the playback, and the callback must not run then.
        if (s->cancelled) return;
        if (raw->currentFrame() == untilFrame) {
            auto cb = s->callback;
            // Ends this playback before the callback runs, so the callback can start another on
            // the same clip without having it stopped here.
            s->cancel();
            if (cb) cb();
        }
    });
    state->removedListener = clip->addEventListener(display::DisplayEvent::REMOVED_FROM_STAGE,
                                                    [state](runtime::Event&) { std::shared_ptr<Playback>(state)->cancel(); });
    clip->play();
    return [state] { state->cancel(); };
}

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playOnce(const std::shared_ptr<anim::MovieClip>& clip,
                                                                std::function<void()> callback, bool skipFrames,
                                                                bool recursively) {
    if (!clip) return [] {};
    // The last frame is read now and stays the target.
    return playUntilFrame(clip, clip->totalFrames(), std::move(callback), skipFrames, recursively);
}

StarlingMovieClipUtils::Cancel StarlingMovieClipUtils::playUntilLabel(const std::shared_ptr<anim::MovieClip>& clip,
                                                                      const std::string& label,
                                                                      std::function<void()> callback, bool skipFrames) {
    if (!clip) return [] {};
    const int current = clip->currentFrame();
    // Jumps to the label only to learn its frame number, then returns, because the current frame
    // is where playUntilFrame starts counting.
    clip->gotoAndStop(label);
    const int target = clip->currentFrame();
    clip->gotoAndStop(current);
    return playUntilFrame(clip, target, std::move(callback), skipFrames, false);
}

void StarlingMovieClipUtils::playBack(const std::shared_ptr<anim::MovieClip>& clip, unsigned stepFrames,
                                      std::function<void()> callback) {
    if (!clip) return;
    clip->stop();
    // Filled in after registration and read by the listener when it removes itself.
    auto id = std::make_shared<runtime::ListenerId>(0);
    anim::MovieClip* raw = clip.get();
    *id = clip->addEventListener(display::DisplayEvent::ENTER_FRAME, [raw, id, stepFrames, callback](runtime::Event&) {
        if (raw->currentFrame() > 1) {
            // Never goes below frame 1: from frame 5 in steps of 3 the clip shows 2, then 1. The
            // callback waits for the following tick.
            raw->gotoAndStop(std::max(1, raw->currentFrame() - static_cast<int>(stepFrames)));
            return;
        }
        raw->stop();
        // The closure may be destroyed with the listener, so the callback is copied out first.
        auto cb = callback;
        raw->removeEventListener(*id);
        if (cb) cb();
    });
}

}  // namespace game
