/*
 * Moves a clip along its timeline, by elapsed time or by jumps, and calls virtual hooks to draw
 * and report events. advanceTime turns time into steps; a step picks the next frame, runs its
 * actions, then draws and checks events. Jumps clamp the frame number and follow the same order.
 * Callers count frames from 1, while current_ counts from 0. An action can jump, stop or dispose
 * the clip, so isDisposed() is asked again before drawing.
 */
#include "anim/Playback.h"

#include <stdexcept>

#include "anim/Settings.h"

namespace anim {
namespace {

// Frames that chain gotos into each other would recurse without end; past
// this depth the actions of further frames are not run.
constexpr int MAX_ACTION_DEPTH = 32;
// Time accounting in frames tolerates this much rounding, so 0.1 s at 30 fps
// is three frames and not 2.9999.
constexpr double FRAME_EPSILON = 1e-6;

bool readsAsFrameNumber(const std::string& s, int& out) {
    // Nine digits at most keep std::stoi within int; a longer digit string is looked up as a label
    // instead.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return out > 0;
}

}  // namespace

Playback::Playback(std::shared_ptr<Timeline> timeline, double fps, double defaultFps)
    : timeline_(std::move(timeline)), total_(timeline_->config().frameCount) {
    const auto& stage = timeline_->asset().stage;
    setFps(fps > 0 ? fps : stage ? stage->fps : defaultFps);
}

void Playback::setFps(double value) {
    // An infinite duration freezes the clip: advanceTime then takes no steps, and fps() reports 0.
    frameDuration_ = value > 0 ? 1.0 / value : std::numeric_limits<double>::infinity();
}

int Playback::getFrameByLabel(const std::string& label) const {
    const Sequence* s = config().sequence(label);
    if (!s) throw std::invalid_argument("Frame label " + label + " not found");
    return s->startFrame;
}

std::optional<std::string> Playback::currentSequence() const {
    for (const auto& s : config().sequences)
        if (current_ + 1 >= s.startFrame && current_ + 1 <= s.endFrame) return s.id;
    return std::nullopt;
}

const Sequence* Playback::setSequence(const std::string& id, bool playIt) {
    const Sequence* s = config().sequence(id);
    if (!s) {
        sequence_ = nullptr;
        return nullptr;
    }
    // Set before the jump, whose target lies inside the range, so gotoFrame keeps it.
    sequence_ = s;
    int frame = reverse_ ? s->endFrame : s->startFrame;
    if (playIt) gotoAndPlay(frame);
    else gotoAndStop(frame);
    return s;
}

int Playback::resolve(const std::string& frameOrLabel) const {
    int n = 0;
    if (readsAsFrameNumber(frameOrLabel, n)) return std::min(n, total_);
    return getFrameByLabel(frameOrLabel);
}

void Playback::gotoFrame(int frame) {
    frame = frame > 0 ? std::min(frame, total_) : 1;
    if (sequence_ && (frame < sequence_->startFrame || frame > sequence_->endFrame)) sequence_ = nullptr;
    // Going to the frame already shown neither reruns its actions nor redraws it.
    if (frame - 1 == current_) return;
    current_ = frame - 1;
    runActions();
    if (!isDisposed()) draw();
}

void Playback::gotoAndStop(int frame) {
    gotoFrame(frame);
    if (!isDisposed()) stop();
}

void Playback::gotoAndStop(const std::string& frameOrLabel) { gotoAndStop(resolve(frameOrLabel)); }

void Playback::gotoAndPlay(int frame) {
    gotoFrame(frame);
    if (!isDisposed()) play();
}

void Playback::gotoAndPlay(const std::string& frameOrLabel) { gotoAndPlay(resolve(frameOrLabel)); }

void Playback::play(bool applyToAllChildren) {
    started_ = true;
    startPlaying(applyToAllChildren, true);
}

void Playback::stop(bool applyToAllChildren) {
    started_ = false;
    inPlay_ = false;
    if (applyToAllChildren) stopChildren(true);
}

void Playback::startPlaying(bool children, bool byCaller) {
    // A clip already in play returns here, so a repeated play() doesn't run the frame's actions
    // twice.
    if (inPlay_ && !children) return;
    if (total_ > 1) inPlay_ = true;
    if (children) {
        for (const auto& a : config().frames[current_].actions) {
            int target = 0;
            // A frame that would stop the clip at once, by Stop or by a numeric jump to itself
            // ("5" on frame 5), ends the call before nested clips start. A label naming the same
            // frame doesn't count.
            if (a.type == ActionType::Stop ||
                (a.type == ActionType::GotoAndStop && !a.params.empty() && readsAsFrameNumber(a.params[0], target) &&
                 target == current_ + 1)) {
                inPlay_ = false;
                return;
            }
        }
        playChildren(byCaller);
        if (isDisposed()) return;
    }
    runActions();
    resetPending_ = false;
}

void Playback::runActions() {
    if (current_ < 0 || current_ >= total_ || actionDepth_ >= MAX_ACTION_DEPTH) return;
    // A copy: an action may move the clip, yet every action of this frame runs.
    const std::vector<FrameAction> actions = config().frames[current_].actions;
    if (actions.empty()) return;
    ++actionDepth_;
    // Lowers the depth on every way out, including the early return and an exception from
    // params.at(0).
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } guard{actionDepth_};
    for (const auto& a : actions) {
        if (isDisposed()) return;
        switch (a.type) {
            case ActionType::Stop: stop(); break;
            case ActionType::Play: play(); break;
            case ActionType::GotoAndStop: gotoAndStop(a.params.at(0)); break;
            case ActionType::GotoAndPlay: gotoAndPlay(a.params.at(0)); break;
            case ActionType::DispatchEvent:
                if (Settings::frameEventsEnabled) frameEvent(a);
                break;
        }
    }
}

void Playback::advanceTime(double seconds) {
    if (isDisposed()) {
        advanceDisposed();
        return;
    }
    if (timelineGone()) {
        disposeForTimeline();
        return;
    }
    if (inPlay_ && std::isfinite(frameDuration_)) {
        accumulated_ += seconds;
        double frames = (accumulated_ - lastFrameTime_) / frameDuration_;
        // At 25 fps, 0.1 s is 2.5 frames, so n is 2. The unused 0.02 s stays in accumulated_ -
        // lastFrameTime_ for the next call.
        long n = static_cast<long>(frames + FRAME_EPSILON);
        if (skipFrames_) {
            for (long i = 0; i < n; ++i) {
                // An action stopped the clip midway. Earlier steps didn't render, so the frame
                // reached is drawn now.
                if (!inPlay_) {
                    if (!isDisposed()) draw();
                    break;
                }
                step(i == n - 1);
                if (isDisposed()) return;
            }
        } else if (n > 0) {
            // Without skipping, one call moves one frame at most; the remaining time carries over
            // to later calls.
            step(true);
        }
    }
    if (!isDisposed()) afterAdvance(seconds);
}

void Playback::step(bool render) {
    int next = reverse_ ? current_ - 1 : current_ + 1;
    if (sequence_) {
        rangeFirst_ = sequence_->startFrame - 1;
        rangeLast_ = sequence_->endFrame - 1;
    } else {
        rangeFirst_ = 0;
        rangeLast_ = total_ - 1;
    }
    stepped_ = true;
    bool didWrap = false;
    if (next >= rangeFirst_ && next <= rangeLast_) {
        current_ = next;
        // Adding one frame's duration, rather than copying accumulated_, keeps the fractional
        // remainder.
        lastFrameTime_ += frameDuration_;
    } else if (!loop_) {
        stop();
    } else {
        current_ = reverse_ ? rangeLast_ : rangeFirst_;
        lastFrameTime_ += frameDuration_;
        didWrap = true;
    }
    runActions();
    if (isDisposed()) return;
    // The actions just run may have disposed the timeline, which drawing would still read.
    if (timelineGone()) {
        disposeForTimeline();
        return;
    }
    if (render) renderFrame();
    checkPlaybackEvents();
    if (didWrap) wrapped();
}

void Playback::draw() {
    renderFrame();
    checkPlaybackEvents();
}

void Playback::checkPlaybackEvents() {
    if (!Settings::playbackEventsEnabled || isDisposed()) return;
    int frame = current_ + 1;
    for (const auto& s : config().sequences)
        if (s.startFrame == frame) {
            playbackEvent(EVENT_SEQUENCE_START, &s);
            break;
        }
    for (const auto& s : config().sequences)
        if (s.endFrame == frame) {
            playbackEvent(EVENT_SEQUENCE_END, &s);
            break;
        }
    // Before the first step the range isn't set, so the timeline's last frame counts. Afterwards
    // it is the range's: for a sequence of frames 10 to 20, rangeLast_ is 19.
    if (current_ == (stepped_ ? rangeLast_ : total_ - 1)) playbackEvent(EVENT_COMPLETE, nullptr);
}

void Playback::reset() {
    int target = reverse_ ? rangeLast_ : rangeFirst_;
    bool changed = target != current_;
    current_ = target;
    inPlay_ = false;
    resetPending_ = true;
    // Both clocks are cleared together, as only their difference counts towards steps.
    accumulated_ = 0;
    lastFrameTime_ = 0;
    resetChildren();
    // Calls renderFrame rather than draw, so a reset sends no playback events from here.
    if (changed && !isDisposed()) renderFrame();
}

}  // namespace anim
