/*
 * Steps, plays and rewinds vector movie clips. The free functions walk a clip and its nested clips
 * at once, while the class's methods listen to ENTER_FRAME and work over time. Playing once or up
 * to a label first settles a target frame, then hands over to playUntilFrame. There, one shared
 * state links the clip's two listeners and the returned cancel function. The callback runs only
 * when the target frame is reached, not after a cancel or a removal from the stage.
 */
#include "common/display/MovieClipUtils.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clock.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

template <typename Fn>
void forEachNestedClip(vector::DisplayObjectContainer& container, Fn fn) {
    // Children that are not movie clips are passed over, along with whatever they hold; deeper
    // levels are reached only because the callers recurse.
    for (const auto& child : container.children())
        if (auto clip = std::dynamic_pointer_cast<vector::MovieClip>(child)) fn(*clip);
}

// Wraps round, unlike stepForward: frame 10 of 10 is followed by frame 1.
void nextFrameOnly(vector::MovieClip& clip) {
    if (clip.currentFrame() >= clip.totalFrames())
        clip.gotoAndStop(1);
    else
        clip.gotoAndStop(clip.currentFrame() + 1);
}

// Nested clips first (depth first, in child order), then the clip; a clip on
// its last frame stays there.
void stepForward(vector::MovieClip& clip) {
    forEachNestedClip(clip, [](vector::MovieClip& c) { stepForward(c); });
    if (clip.currentFrame() < clip.totalFrames()) clip.gotoAndStop(clip.currentFrame() + 1);
}

// The clip owns the listeners and they own this state, so a strong pointer back to the clip would
// form a cycle that keeps both alive.
struct Playback {
    std::weak_ptr<vector::MovieClip> clip;
    std::function<void()> callback;
    // An id of 0 means the listener was not registered, and cancel() skips it.
    runtime::ListenerId frameListener = 0, removedListener = 0;
    bool cancelled = false;
    void cancel() {
        if (cancelled) return;
        // Set before anything else, so a second or nested call returns at once.
        cancelled = true;
        if (auto c = clip.lock()) {
            if (frameListener) c->removeEventListener(frameListener);
            if (removedListener) c->removeEventListener(removedListener);
            c->stop();
        }
        clip.reset();
        callback = nullptr;
    }
};

}  // namespace

void nextFrameRecursively(vector::MovieClip* clip) {
    if (!clip) return;
    // The clip moves first, so the nested clips visited are its children after the move.
    nextFrameOnly(*clip);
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
    if (!clip) return [] {};
    auto state = std::make_shared<Playback>();
    state->clip = clip;
    state->callback = std::move(callback);
    const int64_t start = runtime::Clock::instance().monotonicMs();
    const int startFrame = clip->currentFrame();
    // A plain pointer will do inside the listener, because the clip itself holds and dispatches
    // it.
    vector::MovieClip* raw = clip.get();
    // The clip's listeners keep the state (which holds the clip only weakly) until cancelled.
    state->frameListener = clip->addEventListener(vector::VectorEvent::ENTER_FRAME, [=](runtime::Event&) {
        // cancel() removes this listener and may destroy its captures; the local copy keeps the
        // state alive until the end of the call.
        std::shared_ptr<Playback> s = state;
        if (s->cancelled) return;
        if (skipFrames) {
            const int64_t elapsed = runtime::Clock::instance().monotonicMs() - start;
            const int total = raw->totalFrames();
            const double duration = std::floor(total * 1000.0 / 60);
            // The frame follows the time passed, at 60 frames a second. With 120 frames the
            // duration is 2000 ms, so 500 ms after starting on frame 1 it is 120 * 500 / 2000 + 1
            // = 31.
            int frame = duration > 0 ? static_cast<int>(std::floor(total * elapsed / duration + startFrame)) : untilFrame;
            // Without this cap a late tick could jump past the target, and the equality test below
            // would miss it.
            frame = std::min(frame, untilFrame);
            // Nested clips have to advance once for each frame of the parent, so the recursive
            // case walks the distance step by step, and stops if a step cancels the playback.
            if (!recursively)
                raw->gotoAndStop(frame);
            else
                for (int n = frame - raw->currentFrame(); n > 0 && !s->cancelled; --n) stepForward(*raw);
        }
        if (s->cancelled) return;
        if (raw->currentFrame() == untilFrame) {
            auto cb = s->callback;
            // Cancelling clears the stored callback, hence the copy above. It also stops the clip
            // before the callback runs, so a playback started by the callback is not halted.
            s->cancel();
            if (cb) cb();
        }
    });
    state->removedListener = clip->addEventListener(vector::VectorEvent::REMOVED_FROM_STAGE,
                                                    [state](runtime::Event&) { std::shared_ptr<Playback>(state)->cancel(); });
    clip->play();
    return [state] { state->cancel(); };
}

MovieClipUtils::Cancel MovieClipUtils::playOnce(const std::shared_ptr<vector::MovieClip>& clip,
                                                std::function<void()> callback, bool skipFrames, bool recursively) {
    if (!clip) return [] {};
    return playUntilFrame(clip, clip->totalFrames(), std::move(callback), skipFrames, recursively);
}

MovieClipUtils::Cancel MovieClipUtils::playUntilLabel(const std::shared_ptr<vector::MovieClip>& clip,
                                                      const std::string& label, std::function<void()> callback,
                                                      bool skipFrames) {
    if (!clip) return [] {};
    const int current = clip->currentFrame();
    // The label is resolved by visiting it and reading the frame number. The clip must then go
    // back, as playUntilFrame counts from the current frame.
    clip->gotoAndStop(label);
    const int target = clip->currentFrame();
    clip->gotoAndStop(current);
    return playUntilFrame(clip, target, std::move(callback), skipFrames, false);
}

void MovieClipUtils::playBack(const std::shared_ptr<vector::MovieClip>& clip, unsigned stepFrames,
                              std::function<void()> callback) {
    if (!clip) return;
    clip->stop();
    // The listener needs its own id to remove itself, but the id is known only after registration,
    // so both share this cell.
    auto id = std::make_shared<runtime::ListenerId>(0);
    vector::MovieClip* raw = clip.get();
    *id = clip->addEventListener(vector::VectorEvent::ENTER_FRAME, [raw, id, stepFrames, callback](runtime::Event&) {
        if (raw->currentFrame() > 1) {
            // From frame 10 in steps of 4 the clip shows 6, 2 and 1; the tick after frame 1 ends
            // the rewind.
            raw->gotoAndStop(std::max(1, raw->currentFrame() - static_cast<int>(stepFrames)));
            return;
        }
        raw->stop();
        // Copied because removing the listener may destroy the closure that holds the callback.
        auto cb = callback;
        raw->removeEventListener(*id);
        if (cb) cb();
    });
}

}  // namespace game
