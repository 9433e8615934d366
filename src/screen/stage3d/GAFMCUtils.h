#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"
#include "runtime/Juggler.h"

namespace game {

class Destroyer;
class IGAFMovieClipPool;

// Stops a clip and, from the first to the last, every display child of it
// that is an animation clip, recursively. Nothing for null.
void stopGAFMovieClipRecursively(anim::MovieClip* clip);

// The clip runner: steps one animation clip (and on request its child clips)
// frame by frame on the GPU display list's juggler, from the current frame to
// a target frame, forward or backward, keeping real-time speed by skipping
// frames, and reports the end through a callback. Most uses are one chain:
//
//     GAFMCUtils::create(clip)->setPlayChildren(true).playOnce().then(done);
//
// A runner destroys itself when its run completes unless auto-destroy is off.
// Runners are not recycled, so calls on a destroyed runner reach nothing.
class GAFMCUtils : public runtime::IAnimatable, public IDestroyable, public std::enable_shared_from_this<GAFMCUtils> {
public:
    static constexpr int POOL_MIN = 10;
    static constexpr int POOL_MAX = 20;
    static constexpr double FRAME_MS = 16.666666666666668;

    using Frame = std::variant<int, std::string>;

    static std::shared_ptr<GAFMCUtils> create(std::shared_ptr<anim::MovieClip> clip);
    GAFMCUtils();
    ~GAFMCUtils() override;

    // Ends the current run silently, stops the clip and its children in the
    // shared animator and plays to `frame` (a number or a label; an unknown
    // label throws std::invalid_argument and nothing plays).
    GAFMCUtils& playUntilFrame(const Frame& frame, int step = 1);
    GAFMCUtils& playOnce();
    GAFMCUtils& playBack(int stepFrames = 1);
    // Plays to `untilFrame` and starts again from the frame it began on, without
    // end; with `saveFrames` the child clips go back to their frames at each pass.
    GAFMCUtils& loop(const Frame& untilFrame, bool saveFrames = false);
    // Only while playing: ends the run, calls the completion callback with
    // `invokeCb`, then clears both callbacks.
    void stop(bool invokeCb = false);
    GAFMCUtils& then(std::function<void()> callback);
    GAFMCUtils& on(std::function<void()> callback);
    // Calls `callback` on the step that moves the clip off the label's first frame
    // into the same sequence; an unknown label is ignored.
    GAFMCUtils& onFrame(const std::string& label, std::function<void()> callback);

    // Both throw std::logic_error "Can't change parameters while playing" during a run.
    GAFMCUtils& setSkipFrames(bool value);
    GAFMCUtils& setPlayChildren(bool value);
    GAFMCUtils& setAutoDestroy(bool value);
    GAFMCUtils& setAutoDestroyMC(bool value);
    GAFMCUtils& setCycleChildren(bool value);
    // The destroyer keeps the runner as a child until either is destroyed; it must outlive the runner.
    GAFMCUtils& setDestroyer(Destroyer& destroyer);
    GAFMCUtils& setPool(std::shared_ptr<IGAFMovieClipPool> pool);

    void destroy() override;
    void advanceTime(double time) override;

    bool playing() const { return playing_; }
    bool complete() const { return complete_; }
    bool destroyed() const { return destroyed_; }
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    // The stored position of a clip of the run (0 when none).
    double position(const anim::MovieClip* clip) const;

private:
    void bind(std::shared_ptr<anim::MovieClip> clip);
    void recordPositions(anim::MovieClip& clip, bool children);
    void stepClip(anim::MovieClip& clip, bool isRoot);
    void joinJuggler();
    void leaveJuggler();
    int resolve(const Frame& frame) const;
    void passEnd();
    void snapshot(anim::MovieClip& clip);

    std::shared_ptr<anim::MovieClip> clip_;
    bool skipFrames_ = true, playChildren_ = false, autoDestroy_ = true, autoDestroyMC_ = false, cycleChildren_ = true;
    Destroyer* destroyer_ = nullptr;
    std::shared_ptr<IGAFMovieClipPool> pool_;
    std::function<void()> completeCallback_, updateCallback_;
    std::map<int, std::function<void()>> frameCallbacks_;
    std::map<std::string, int> frameLabels_;
    bool hasFrameCallbacks_ = false;
    bool playing_ = false, complete_ = false;
    int targetFrame_ = 1, step_ = 1;
    int64_t lastTime_ = -1;
    std::map<const anim::MovieClip*, double> positions_;
    int loopBegin_ = 1;
    bool loopSaveFrames_ = false;
    std::map<const anim::MovieClip*, std::pair<std::weak_ptr<display::DisplayObject>, int>> loopSnapshot_;
    bool destroyed_ = false;
};

// Keeps at most one frame-range animation per clip, and pauses or resumes all of them.
class AnimatorTool : public IDestroyable {
public:
    using Frame = GAFMCUtils::Frame;
    ~AnimatorTool() override { destroy(); }

    void playFromTo(const std::shared_ptr<anim::MovieClip>& target, const Frame& from, const Frame& to,
                    std::function<void()> callback = {});
    void loop(const std::shared_ptr<anim::MovieClip>& target, const Frame& from, const Frame& to);
    void gotoAndStop(const std::shared_ptr<anim::MovieClip>& target, const Frame& frame);
    bool has(const anim::MovieClip* target) const { return animations_.count(target) != 0; }
    // The target stops its own playback; its animation ends without calling back.
    void stop(const std::shared_ptr<anim::MovieClip>& target);
    void pauseAll();
    void resumeAll();
    void stopAll();
    void destroy() override { stopAll(); }

private:
    class Animation;
    void endAnimation(const anim::MovieClip* target);
    std::map<const anim::MovieClip*, std::shared_ptr<Animation>> animations_;
};

// Named snapshots of the frames of a clip's child clips.
class GAFMCFramesStorage : public IDestroyable {
public:
    explicit GAFMCFramesStorage(std::shared_ptr<anim::MovieClip> target) : target_(std::move(target)) {}
    // The frames of every child clip shown now, recursively (and of the target with `saveSelf`).
    void save(const std::string& name, bool saveSelf = false);
    // Every clip of the snapshot goes to its saved frame and stops; an unknown name does nothing.
    void restore(const std::string& name);
    bool has(const std::string& name) const { return snapshots_.count(name) != 0; }
    void destroy() override {
        snapshots_.clear();
        target_.reset();
    }

private:
    using Snapshot = std::map<const anim::MovieClip*, std::pair<std::weak_ptr<display::DisplayObject>, int>>;
    std::shared_ptr<anim::MovieClip> target_;
    std::map<std::string, Snapshot> snapshots_;
};

}  // namespace game
