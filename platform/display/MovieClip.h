#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display/Mesh.h"
#include "runtime/Juggler.h"

namespace display {

// An image that flips through textures at a frame rate; add it to a juggler to
// play it. Frames count from 0. Dispatches COMPLETE (not bubbling) each time the
// last frame has shown its full duration; a looping clip then starts over.
class MovieClip : public Image, public runtime::IAnimatable {
public:
    static constexpr const char* COMPLETE = "complete";

    // `textures` must not be empty (std::invalid_argument); `fps` > 0.
    MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    void setCurrentFrame(int frame);
    float fps() const { return fps_; }
    // Sets every frame's duration to 1/fps.
    void setFps(float fps);
    float frameDuration(int frame) const;
    void setFrameDuration(int frame, float seconds);
    void addFrame(std::shared_ptr<Texture> texture, float duration = -1);
    void removeFrameAt(int frame);
    // Runs when the clip shows `frame` while playing (null removes it).
    void setFrameAction(int frame, std::function<void()> action);
    bool loop() const { return loop_; }
    void setLoop(bool v) { loop_ = v; }
    bool isPlaying() const { return playing_; }
    bool isComplete() const { return !loop_ && current_ == numFrames() - 1 && elapsed_ >= totalTime(); }
    float totalTime() const;
    float currentTime() const { return elapsed_; }

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    // Pauses and goes back to the first frame.
    void stop();

    void advanceTime(double seconds) override;

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        float duration;
        std::function<void()> action;
    };
    float startTimeOf(int frame) const;
    std::vector<Frame> frames_;
    float fps_;
    int current_ = 0;
    float elapsed_ = 0;  // since the first frame began
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace display
