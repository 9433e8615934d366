#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vector/Sprite.h"

namespace vector {

class MovieLibrary;

// One placement on a frame of a timeline.
struct FramePlacement {
    int depth = 0;
    std::string symbol;  // linkage name in the library
    std::string name;    // instance name
    Matrix matrix;
    float alpha = 1;
};

struct TimelineFrame {
    std::string label;  // empty: none starts here
    std::vector<FramePlacement> placements;
};

// The frames of a clip; shared by every instance of its symbol.
struct Timeline {
    std::vector<TimelineFrame> frames;
};

// A sprite with a timeline. Frames count from 1. On each frame the timeline's
// placements are applied by depth: an instance of the same symbol at the same
// depth stays (and takes the frame's matrix, alpha and name), others are made or
// removed. Children added by code are left alone, above the timeline's.
class MovieClip : public Sprite {
public:
    // An empty clip of one frame.
    MovieClip();
    MovieClip(std::shared_ptr<const Timeline> timeline, std::shared_ptr<const MovieLibrary> library);

    int currentFrame() const { return current_; }
    int totalFrames() const;
    // The label of the latest labelled frame at or before the current one.
    std::string currentLabel() const;
    // The label of the current frame itself, or empty.
    std::string currentFrameLabel() const;
    // (label, frame) in frame order.
    std::vector<std::pair<std::string, int>> labels() const;
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Frames out of range are clamped; an unknown label throws std::invalid_argument.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();
    // Runs `script` each time the clip enters `frame` (one script a frame; null removes it).
    void addFrameScript(int frame, std::function<void()> script);

    // One tick of the stage: a playing clip moves on (wrapping at the end), then its children.
    void advanceFrame() override;

private:
    void showFrame(int frame);
    int frameOfLabel(const std::string& label) const;

    std::shared_ptr<const Timeline> timeline_;
    std::shared_ptr<const MovieLibrary> library_;
    int current_ = 0;
    bool playing_ = true;
    std::map<int, std::pair<std::string, std::weak_ptr<DisplayObject>>> placed_;  // depth → (symbol, instance)
    std::map<int, std::function<void()>> scripts_;
};

}  // namespace vector
