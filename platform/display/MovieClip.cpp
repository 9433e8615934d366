/*
 * Plays a list of textures on one image by adding up time. `advanceTime` moves `elapsed_` through
 * the frame durations, and each crossing of a frame's end swaps the texture and runs that frame's
 * action. `elapsed_` counts from the start of frame 0, so code that sets `current_` sets it to
 * match through `startTimeOf`.
 */
#include "display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

namespace display {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps)
    : Image(textures.empty() ? nullptr : textures.front()), fps_(fps > 0 ? fps : 12) {
    if (textures.empty() || !textures.front()) throw std::invalid_argument("MovieClip: no frames");
    for (auto& t : textures) frames_.push_back({std::move(t), 1 / fps_, nullptr});
}

float MovieClip::totalTime() const {
    float t = 0;
    for (const Frame& f : frames_) t += f.duration;
    return t;
}

float MovieClip::startTimeOf(int frame) const {
    float t = 0;
    for (int i = 0; i < frame; ++i) t += frames_[i].duration;
    return t;
}

void MovieClip::setCurrentFrame(int frame) {
    current_ = std::clamp(frame, 0, numFrames() - 1);
    elapsed_ = startTimeOf(current_);
    setTexture(frames_[current_].texture);
}

void MovieClip::setFps(float fps) {
    if (fps <= 0) return;
    fps_ = fps;
    for (Frame& f : frames_) f.duration = 1 / fps;
    // The old position means nothing under the new durations, so the shown frame starts over: at
    // frame 3, changing to 10 fps gives 0.3 s.
    elapsed_ = startTimeOf(current_);
}

float MovieClip::frameDuration(int frame) const {
    return frame >= 0 && frame < numFrames() ? frames_[frame].duration : 0;
}

void MovieClip::setFrameDuration(int frame, float seconds) {
    if (frame >= 0 && frame < numFrames() && seconds > 0) frames_[frame].duration = seconds;
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, float duration) {
    if (!texture) return;
    frames_.push_back({std::move(texture), duration > 0 ? duration : 1 / fps_, nullptr});
}

void MovieClip::removeFrameAt(int frame) {
    if (numFrames() <= 1) throw std::invalid_argument("MovieClip: the last frame cannot be removed");
    if (frame < 0 || frame >= numFrames()) throw std::out_of_range("MovieClip: no such frame");
    frames_.erase(frames_.begin() + frame);
    setCurrentFrame(std::min(current_, numFrames() - 1));
}

void MovieClip::setFrameAction(int frame, std::function<void()> action) {
    if (frame >= 0 && frame < numFrames()) frames_[frame].action = std::move(action);
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || seconds <= 0) return;
    const float total = totalTime();
    // A finished clip that does not loop stops here, so COMPLETE is not dispatched again on later
    // ticks.
    if (!loop_ && elapsed_ >= total) return;
    std::shared_ptr<DisplayObject> keep = sharedSelf();  // listeners may remove it
    float remaining = static_cast<float>(seconds);
    // One call may cross several frames. At 12 fps, 0.2 s from the start passes frames 0 and 1
    // (0.167 s) and ends 0.033 s into frame 2.
    while (remaining > 0 && playing_) {
        const float frameEnd = startTimeOf(current_) + frames_[current_].duration;
        const float step = std::min(remaining, frameEnd - elapsed_);
        elapsed_ += step;
        remaining -= step;
        // The tolerance counts a frame as over when float rounding leaves `elapsed_` a hair before
        // its end.
        if (elapsed_ + 1e-6f < frameEnd) break;
        if (current_ == numFrames() - 1) {
            dispatchEventWith(COMPLETE);
            if (!loop_) {
                elapsed_ = total;
                break;
            }
            current_ = 0;
            elapsed_ = 0;
        } else {
            ++current_;
        }
        setTexture(frames_[current_].texture);
        if (frames_[current_].action) {
            // Called through a copy, because the action may replace itself or remove its frame
            // while it runs.
            auto action = frames_[current_].action;
            action();
        }
    }
}

}  // namespace display
