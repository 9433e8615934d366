#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

namespace game {

// Clip playback both display trees share: once, up to a frame or a label, or
// backwards, on the tree's frame event, with a callback at the end. With frame
// skipping the frame shown follows the time since the start at 60 frames a
// second. The answered function cancels without the callback; removing the
// clip from the stage cancels too.
//
// `Tree` names the tree's frame and removed-from-stage events
// (ENTER_FRAME, REMOVED_FROM_STAGE) and moves a clip and its nested clips one
// frame on (`stepRecursively`).
template <typename Clip, typename Tree>
class ClipPlayback {
public:
    using Cancel = std::function<void()>;

    static Cancel playUntilFrame(const std::shared_ptr<Clip>& clip, int untilFrame, std::function<void()> callback,
                                 bool skipFrames, bool recursively) {
        if (!clip) return [] {};
        auto state = std::make_shared<Playback>();
        state->clip = clip;
        state->callback = std::move(callback);
        const int64_t start = runtime::Clock::instance().monotonicMs();
        const int startFrame = clip->currentFrame();
        Clip* raw = clip.get();
        // The clip's listeners keep the state (which holds the clip only weakly) until cancelled.
        state->frameListener = clip->addEventListener(Tree::ENTER_FRAME, [=](runtime::Event&) {
            std::shared_ptr<Playback> s = state;  // the listener may go while it runs
            if (s->cancelled) return;
            if (skipFrames) {
                const int64_t elapsed = runtime::Clock::instance().monotonicMs() - start;
                const int total = raw->totalFrames();
                const double duration = std::floor(total * 1000.0 / 60);
                int frame =
                    duration > 0 ? static_cast<int>(std::floor(total * elapsed / duration + startFrame)) : untilFrame;
                frame = std::min(frame, untilFrame);
                if (!recursively) {
                    raw->gotoAndStop(frame);
                } else {
                    for (int n = frame - raw->currentFrame(); n > 0 && !s->cancelled; --n) Tree::stepRecursively(*raw);
                }
            }
            if (s->cancelled) return;
            if (raw->currentFrame() == untilFrame) {
                auto cb = s->callback;
                s->cancel();
                if (cb) cb();
            }
        });
        state->removedListener = clip->addEventListener(
            Tree::REMOVED_FROM_STAGE, [state](runtime::Event&) { std::shared_ptr<Playback>(state)->cancel(); });
        clip->play();
        return [state] { state->cancel(); };
    }

    static Cancel playOnce(const std::shared_ptr<Clip>& clip, std::function<void()> callback, bool skipFrames,
                           bool recursively) {
        if (!clip) return [] {};
        return playUntilFrame(clip, clip->totalFrames(), std::move(callback), skipFrames, recursively);
    }

    static Cancel playUntilLabel(const std::shared_ptr<Clip>& clip, const std::string& label,
                                 std::function<void()> callback, bool skipFrames) {
        if (!clip) return [] {};
        const int current = clip->currentFrame();
        clip->gotoAndStop(label);
        const int target = clip->currentFrame();
        clip->gotoAndStop(current);
        return playUntilFrame(clip, target, std::move(callback), skipFrames, false);
    }

    // Steps back `stepFrames` a frame event; calls back one event after frame 1 is reached.
    static void playBack(const std::shared_ptr<Clip>& clip, unsigned stepFrames, std::function<void()> callback) {
        if (!clip) return;
        clip->stop();
        auto id = std::make_shared<runtime::ListenerId>(0);
        Clip* raw = clip.get();
        *id = clip->addEventListener(Tree::ENTER_FRAME, [raw, id, stepFrames, callback](runtime::Event&) {
            if (raw->currentFrame() > 1) {
                raw->gotoAndStop(std::max(1, raw->currentFrame() - static_cast<int>(stepFrames)));
                return;
            }
            raw->stop();
            auto cb = callback;
            raw->removeEventListener(*id);
            if (cb) cb();
        });
    }

private:
    struct Playback {
        std::weak_ptr<Clip> clip;
        std::function<void()> callback;
        runtime::ListenerId frameListener = 0, removedListener = 0;
        bool cancelled = false;

        void cancel() {
            if (cancelled) return;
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
};

}  // namespace game
