#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/Timeline.h"

namespace anim {

// The timeline side of a clip: frames (numbered from 1), labels (sequence ids),
// play and stop, going to frames, loops, reverse play, frame skipping, frame
// actions and playback events. It knows nothing of drawing: a clip derives
// from it and fills in the hooks (draw a frame, dispatch events, its nested
// clips, the shared animator). On its own it is a complete, testable model.
class Playback {
public:
    static constexpr const char* EVENT_SEQUENCE_START = "typeSequenceStart";
    static constexpr const char* EVENT_SEQUENCE_END = "typeSequenceEnd";
    static constexpr const char* EVENT_COMPLETE = "complete";

    // `fps` at or below 0 takes the timeline's stage rate (or `defaultFps`
    // when the archive has no stage).
    explicit Playback(std::shared_ptr<Timeline> timeline, double fps = -1, double defaultFps = 60);
    virtual ~Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    const std::shared_ptr<Timeline>& timeline() const { return timeline_; }
    const TimelineConfig& config() const { return timeline_->config(); }

    int currentFrame() const { return current_ + 1; }
    int totalFrames() const { return total_; }
    // First frame of the sequence of that id; throws std::invalid_argument
    // "Frame label X not found".
    int getFrameByLabel(const std::string& label) const;
    // Id of the first sequence holding the current frame, or none.
    std::optional<std::string> currentSequence() const;
    std::vector<Sequence> getSequences() const { return config().sequences; }
    // Plays (or shows, stopped) one sequence; null when no sequence has the id.
    const Sequence* setSequence(const std::string& id, bool play = true);
    void clearSequence() { sequence_ = nullptr; }
    const Sequence* playingSequence() const { return sequence_; }

    virtual void play(bool applyToAllChildren = false);
    virtual void stop(bool applyToAllChildren = false);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& frameOrLabel);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& frameOrLabel);

    bool loop() const { return loop_; }
    virtual void setLoop(bool value) { loop_ = value; }
    bool reverse() const { return reverse_; }
    virtual void setReverse(bool value) { reverse_ = value; }
    bool skipFrames() const { return skipFrames_; }
    virtual void setSkipFrames(bool value) { skipFrames_ = value; }
    double fps() const { return std::isfinite(frameDuration_) ? 1.0 / frameDuration_ : 0.0; }
    virtual void setFps(double value);

    bool inPlay() const { return inPlay_; }
    bool started() const { return started_; }
    bool resetPending() const { return resetPending_; }

    // Back to the first frame of the latest range, not playing, time cleared;
    // a started clip plays again when its parent next draws it.
    virtual void reset();

    void advanceTime(double seconds);

protected:
    // Hooks for the clip. The defaults suit a clip without parts.
    virtual void renderFrame() {}
    virtual void frameEvent(const FrameAction& action) {}
    virtual void playbackEvent(const std::string& type, const Sequence* sequence) {}
    virtual void wrapped() {}
    virtual bool isDisposed() const { return false; }
    // Called when the timeline's configuration was disposed under the clip.
    virtual void disposeForTimeline() {}
    virtual void advanceDisposed() {}
    // Internal play of the nested clips (with children); `byCaller` when a
    // caller asked for `play(true)`.
    virtual void playChildren(bool byCaller) {}
    virtual void stopChildren(bool byCaller) {}
    virtual void resetChildren() {}
    virtual void afterAdvance(double seconds) {}

    // Internal play (playing by drawing, or from `play`).
    void startPlaying(bool children, bool byCaller);
    // Stops without touching the started mark.
    void stopPlaying() { inPlay_ = false; }
    void markStarted(bool value) { started_ = value; }
    void clearResetPending() { resetPending_ = false; }
    void setResetPending() { resetPending_ = true; }
    // Draws the current frame and checks the playback events.
    void draw();
    void runActions();

private:
    int resolve(const std::string& frameOrLabel) const;
    void gotoFrame(int frame);
    void step(bool render);
    void checkPlaybackEvents();
    bool timelineGone() const { return timeline_->disposed(); }

    std::shared_ptr<Timeline> timeline_;
    int total_;
    int current_ = 0;  // from 0
    bool loop_ = true, reverse_ = false, skipFrames_ = false;
    bool started_ = false, inPlay_ = false, resetPending_ = false;
    double frameDuration_ = std::numeric_limits<double>::infinity();
    double accumulated_ = 0, lastFrameTime_ = 0;
    const Sequence* sequence_ = nullptr;
    int rangeFirst_ = 0, rangeLast_ = 0;  // from 0, of the latest step
    bool stepped_ = false;
    int actionDepth_ = 0;
};

}  // namespace anim
