/*
 * Plays animation clips to a target frame on the juggler, with two helpers alongside. A run starts
 * in playUntilFrame, which fixes the target and the direction and joins the juggler; advanceTime
 * then moves the clip through stepClip until it passes the target, leaves the juggler and calls
 * the completion callback. Ending a run with stop drops the completion and update callbacks, so
 * they are set after the call that starts a run. AnimatorTool drives its runners through Animation
 * entries, while GAFMCFramesStorage uses no runner and shares only snapshotInto with loop.
 */
#include "screen/stage3d/GAFMCUtils.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/callbacks/invokeFunction.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/GAFMovieClipPool.h"
#include "screen/stage3d/StarlingEnv.h"
#include "runtime/Clock.h"

namespace game {

namespace {

// Built on the first call with POOL_MIN runners. create takes from the back and nothing is put
// back, so the eleventh call makes its own.
std::vector<std::shared_ptr<GAFMCUtils>>& reserve() {
    static std::vector<std::shared_ptr<GAFMCUtils>> runners = [] {
        std::vector<std::shared_ptr<GAFMCUtils>> r;
        for (int i = 0; i < GAFMCUtils::POOL_MIN; ++i) r.push_back(std::make_shared<GAFMCUtils>());
        return r;
    }();
    return runners;
}

// The whole frame a position shows; a hair of tolerance keeps sums such as
// 1 + 5 x 2.4 on frame 13.
int wholeFrame(double q) { return static_cast<int>(std::floor(q + 1e-9)); }

template <typename Fn>
void forShownChildClips(anim::MovieClip& clip, Fn fn) {
    std::vector<anim::MovieClip*> children;
    for (int i = 0; i < clip.numChildMovieClips(); ++i)
        if (anim::MovieClip* c = clip.getChildMovieClipAt(i)) children.push_back(c);
    for (anim::MovieClip* c : children) fn(*c);
}

// The clip itself is left out; only what lies below it is recorded. A snapshot does not keep its
// clips alive, so readers lock the weak pointers and use the address only as a key.
void snapshotInto(anim::MovieClip& clip,
                  std::map<const anim::MovieClip*, std::pair<std::weak_ptr<display::DisplayObject>, int>>& out) {
    forShownChildClips(clip, [&](anim::MovieClip& child) {
        out[&child] = {child.sharedSelf(), child.currentFrame()};
        snapshotInto(child, out);
    });
}

}  // namespace

void stopGAFMovieClipRecursively(anim::MovieClip* clip) {
    if (!clip) return;
    clip->stop();
    for (int i = 0; i < clip->numChildren(); ++i)
        if (auto child = std::dynamic_pointer_cast<anim::MovieClip>(clip->getChildAt(i)))
            stopGAFMovieClipRecursively(child.get());
}

// GAFMCUtils --------------------------------------------------------------------

std::shared_ptr<GAFMCUtils> GAFMCUtils::create(std::shared_ptr<anim::MovieClip> clip) {
    std::shared_ptr<GAFMCUtils> runner;
    auto& r = reserve();
    if (!r.empty()) {
        runner = r.back();
        r.pop_back();
    } else {
        runner = std::make_shared<GAFMCUtils>();
    }
    runner->bind(std::move(clip));
    return runner;
}

GAFMCUtils::GAFMCUtils() = default;
GAFMCUtils::~GAFMCUtils() = default;

void GAFMCUtils::bind(std::shared_ptr<anim::MovieClip> clip) {
    clip_ = std::move(clip);
    destroyed_ = playing_ = complete_ = false;
    positions_.clear();
    skipFrames_ = true;
    playChildren_ = false;
    autoDestroy_ = true;
    autoDestroyMC_ = false;
    cycleChildren_ = true;
    destroyer_ = nullptr;
    pool_.reset();
    completeCallback_ = updateCallback_ = nullptr;
    frameCallbacks_.clear();
    frameLabels_.clear();
    hasFrameCallbacks_ = false;
    step_ = 1;
    lastTime_ = -1;
}

int GAFMCUtils::resolve(const Frame& frame) const {
    if (const int* n = std::get_if<int>(&frame)) return *n;
    return clip_->getFrameByLabel(std::get<std::string>(frame));
}

void GAFMCUtils::recordPositions(anim::MovieClip& clip, bool children) {
    positions_[&clip] = clip.currentFrame();
    if (children) forShownChildClips(clip, [&](anim::MovieClip& child) { recordPositions(child, true); });
}

// stop comes first, so a run in progress has already ended when an unknown label throws. Positions
// are recorded afresh, so the run starts from the frames shown now and not from fractions left by
// the last one.
GAFMCUtils& GAFMCUtils::playUntilFrame(const Frame& frame, int step) {
    if (destroyed_ || !clip_) return *this;
    stop(false);
    const int target = resolve(frame);  // throws before anything plays
    clip_->stop(true);
    positions_.clear();
    recordPositions(*clip_, playChildren_);
    joinJuggler();
    lastTime_ = runtime::Clock::instance().monotonicMs();
    targetFrame_ = target;
    // The sign comes from the direction: from frame 8 to 3 with step 2 gives -2. On the target
    // already, the step stays positive, and the first tick passes the target and completes without
    // moving the clip.
    step_ = target >= clip_->currentFrame() ? step : -step;
    playing_ = true;
    complete_ = false;
    return *this;
}

GAFMCUtils& GAFMCUtils::playOnce() {
    if (destroyed_ || !clip_) return *this;
    return playUntilFrame(clip_->totalFrames());
}

GAFMCUtils& GAFMCUtils::playBack(int stepFrames) { return playUntilFrame(1, stepFrames); }

GAFMCUtils& GAFMCUtils::loop(const Frame& untilFrame, bool saveFrames) {
    if (destroyed_ || !clip_) return *this;
    loopBegin_ = clip_->currentFrame();
    loopSaveFrames_ = saveFrames;
    playUntilFrame(untilFrame);  // ends a previous run, which drops its snapshot
    if (saveFrames && loopSnapshot_.empty()) snapshotInto(*clip_, loopSnapshot_);
    // The callback is stored in the runner itself, so a shared pointer here would keep the runner
    // alive through its own field.
    std::weak_ptr<GAFMCUtils> self = weak_from_this();
    completeCallback_ = [self] {
        if (auto s = self.lock()) s->passEnd();
    };
    return *this;
}

// Runs as the completion callback, when the clip stands on the target. For a loop from 3 to 10 it
// reads 10 as the end, goes back to 3 and plays to 10 again.
void GAFMCUtils::passEnd() {
    if (destroyed_ || !clip_) return;
    const int end = clip_->currentFrame();
    clip_->gotoAndStop(loopBegin_);
    if (loopSaveFrames_)
        for (auto& [key, entry] : loopSnapshot_)
            if (auto object = entry.first.lock())
                if (auto c = std::dynamic_pointer_cast<anim::MovieClip>(object)) c->gotoAndStop(entry.second);
    auto callback = completeCallback_;
    // playing_ is already false here, so the stop inside playUntilFrame returns at once and leaves
    // the snapshot as it is for the next pass.
    playUntilFrame(end);
    completeCallback_ = callback;
}

// Does nothing between runs. Both callback fields are cleared before the callback is called, so it
// may start another run and give it callbacks of its own.
void GAFMCUtils::stop(bool invokeCb) {
    if (!playing_) return;
    leaveJuggler();
    playing_ = complete_ = false;
    loopSnapshot_.clear();
    auto callback = std::move(completeCallback_);
    completeCallback_ = updateCallback_ = nullptr;
    if (invokeCb) invokeFunction(callback);
}

GAFMCUtils& GAFMCUtils::then(std::function<void()> callback) {
    if (!destroyed_) completeCallback_ = std::move(callback);
    return *this;
}

GAFMCUtils& GAFMCUtils::on(std::function<void()> callback) {
    if (!destroyed_) updateCallback_ = std::move(callback);
    return *this;
}

GAFMCUtils& GAFMCUtils::onFrame(const std::string& label, std::function<void()> callback) {
    if (destroyed_ || !clip_) return *this;
    int frame;
    try {
        frame = clip_->getFrameByLabel(label);
    } catch (const std::exception&) {
        return *this;
    }
    frameLabels_[label] = frame;
    frameCallbacks_[frame] = std::move(callback);
    hasFrameCallbacks_ = true;
    return *this;
}

GAFMCUtils& GAFMCUtils::setSkipFrames(bool value) {
    if (playing_) throw std::logic_error("Can't change parameters while playing");
    skipFrames_ = value;
    return *this;
}

GAFMCUtils& GAFMCUtils::setPlayChildren(bool value) {
    if (playing_) throw std::logic_error("Can't change parameters while playing");
    playChildren_ = value;
    return *this;
}

GAFMCUtils& GAFMCUtils::setAutoDestroy(bool value) {
    autoDestroy_ = value;
    return *this;
}

GAFMCUtils& GAFMCUtils::setAutoDestroyMC(bool value) {
    autoDestroyMC_ = value;
    return *this;
}

GAFMCUtils& GAFMCUtils::setCycleChildren(bool value) {
    cycleChildren_ = value;
    return *this;
}

GAFMCUtils& GAFMCUtils::setDestroyer(Destroyer& destroyer) {
    if (destroyed_) return *this;
    destroyer_ = &destroyer;
    destroyer.addChild(shared_from_this());
    return *this;
}

GAFMCUtils& GAFMCUtils::setPool(std::shared_ptr<IGAFMovieClipPool> pool) {
    pool_ = std::move(pool);
    return *this;
}

double GAFMCUtils::position(const anim::MovieClip* clip) const {
    auto it = positions_.find(clip);
    return it == positions_.end() ? 0 : it->second;
}

void GAFMCUtils::joinJuggler() {
    const auto& juggler = StarlingEnv::juggler();
    if (!juggler->contains(this)) juggler->add(shared_from_this());
}

void GAFMCUtils::leaveJuggler() { StarlingEnv::juggler()->remove(this); }

void GAFMCUtils::advanceTime(double) {
    if (destroyed_) return;
    // Leaving the juggler or a callback may drop the last other reference, so this one lasts to
    // the end of the method.
    std::shared_ptr<GAFMCUtils> keep = shared_from_this();
    if (playing_ && !complete_ && clip_) {
        stepClip(*clip_, true);
        invokeFunction(updateCallback_);
    }
    // Checked after the update callback, which may have destroyed the runner or started a new run;
    // a new run clears complete_, so the old end is not reported.
    if (complete_ && !destroyed_) {
        leaveJuggler();
        auto callback = completeCallback_;
        invokeFunction(callback);
        if (autoDestroy_) destroy();
    }
}

// Positions are fractional while the shown frame is whole, so time left over from one tick counts
// in the next. lastTime_ is shared by the whole tick: the root takes up the elapsed time, and
// children stepped right after it find next to none and move by one step_.
void GAFMCUtils::stepClip(anim::MovieClip& c, bool isRoot) {
    const int64_t now = runtime::Clock::instance().monotonicMs();
    double n = 1;
    // A gap of 40 ms is 2.4 frames, so a clip at 1 goes to 3.4 and shows frame 3; another 40 ms
    // brings 5.8 and frame 5.
    if (skipFrames_ && lastTime_ > 0) n = static_cast<double>(now - lastTime_) / FRAME_MS;
    lastTime_ = now;
    if (n < 1) n = 1;

    auto it = positions_.find(&c);
    const double p = (it != positions_.end() && it->second != 0) ? it->second : c.currentFrame();
    double q = p + step_ * n;
    const int limit = isRoot ? targetFrame_ : (step_ > 0 ? c.totalFrames() : 1);
    // Passing the limit ends the run, not reaching it. At 9 with target 10, one tick shows frame
    // 10; the next computes 11, is cut back to 10 and completes.
    if (step_ > 0 && q > limit) {
        if (isRoot) {
            q = limit;
            complete_ = true;
            playing_ = false;
        } else if (cycleChildren_) {
            // Frames count from 1, so the wrap is done on q - 1: with 10 frames, 12 becomes 2 and
            // 11.4 becomes 1.4. A single-frame clip is pinned to 1.
            q = limit == 1 ? 1 : std::fmod(q - 1, limit) + 1;
        } else {
            q = limit;
        }
    } else if (step_ < 0 && q < limit) {
        q = isRoot ? limit : 1;
        if (isRoot) {
            complete_ = true;
            playing_ = false;
        }
    }
    if (p != std::trunc(q)) {
        c.gotoAndStop(wholeFrame(q));
        positions_[&c] = q;
        if (isRoot && hasFrameCallbacks_) {
            // The sequence is read after the move and its label compared with the position before
            // it. With a label starting at 5, a step from 5 to 6 calls back, while one from 4 to 7
            // does not.
            if (auto sequence = c.currentSequence()) {
                auto label = frameLabels_.find(*sequence);
                if (label != frameLabels_.end() && static_cast<int>(std::trunc(p)) == label->second) {
                    auto cb = frameCallbacks_[label->second];
                    invokeFunction(cb);
                    // A callback that destroyed the runner has also released the clip, so c must
                    // not be used any more.
                    if (destroyed_) return;
                }
            }
        }
    }
    if (isRoot ? playChildren_ : true) {
        // Taken after the move, so these are the children of the new frame. playChildren_ is asked
        // only at the root; below it the recursion is unconditional.
        std::vector<anim::MovieClip*> children;
        for (int i = 0; i < c.numChildMovieClips(); ++i) children.push_back(c.getChildMovieClipAt(i));
        for (auto r = children.rbegin(); r != children.rend(); ++r)
            if (*r) stepClip(**r, false);
    }
}

// The flag goes up first, so a nested call from the destroyer or the pool returns at once. keep
// covers the case that removeChild or the juggler lets go of the last reference halfway.
void GAFMCUtils::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    std::shared_ptr<GAFMCUtils> keep = weak_from_this().lock();
    if (destroyer_ && !destroyer_->isDestroyed()) destroyer_->removeChild(this);
    destroyer_ = nullptr;
    leaveJuggler();
    completeCallback_ = updateCallback_ = nullptr;
    frameCallbacks_.clear();
    frameLabels_.clear();
    hasFrameCallbacks_ = false;
    positions_.clear();
    loopSnapshot_.clear();
    playing_ = false;
    if (clip_) {
        // The pool has precedence over autoDestroyMC_. With neither, the clip is left where it is,
        // on its current frame.
        if (pool_) {
            pool_->putMC(clip_);
        } else if (autoDestroyMC_) {
            clip_->removeFromParent(true);
            clip_->dispose();
        }
    }
    clip_.reset();
    pool_.reset();
}

// AnimatorTool ------------------------------------------------------------------

class AnimatorTool::Animation : public IDestroyable {
public:
    // Auto-destroy is off because one runner serves every pass and every resume; otherwise
    // advanceTime would destroy it right after the completion callback.
    Animation(std::shared_ptr<anim::MovieClip> target, Frame from, Frame to, bool loop, std::function<void()> cb)
        : target_(std::move(target)), from_(std::move(from)), to_(std::move(to)), loop_(loop), callback_(std::move(cb)) {
        runner_ = GAFMCUtils::create(target_);
        runner_->setAutoDestroy(false).setPlayChildren(false);
    }
    void start() {
        if (!target_) return;
        if (const int* n = std::get_if<int>(&from_))
            target_->gotoAndStop(*n);
        else
            target_->gotoAndStop(std::get<std::string>(from_));
        play();
    }
    void pause() {
        // The stop drops the callback and the clip keeps its frame, so resume goes through play,
        // which sets the callback again. A range 3 to 10 paused at 7 plays on from 7.
        if (runner_) runner_->stop();
    }
    void resume() { play(); }
    void destroy() override {
        if (runner_) runner_->destroy();
        runner_.reset();
        target_.reset();
        callback_ = nullptr;
    }
    std::function<void()> onEnd;  // set by the tool: forgets the entry, then calls back

private:
    void play() {
        if (!runner_) return;
        // then has to follow playUntilFrame, which clears the callbacks of a run in progress. The
        // captured this stays valid because the tool destroys an entry before letting it go, and
        // that clears the runner's callbacks.
        runner_->playUntilFrame(to_).then([this] { ended(); });
    }
    void ended() {
        if (loop_) {
            start();
            return;
        }
        invokeFunction(onEnd);
    }
    std::shared_ptr<anim::MovieClip> target_;
    Frame from_, to_;
    bool loop_;
    std::function<void()> callback_;
    std::shared_ptr<GAFMCUtils> runner_;
    friend class AnimatorTool;
};

void AnimatorTool::endAnimation(const anim::MovieClip* target) {
    auto it = animations_.find(target);
    if (it == animations_.end()) return;
    auto animation = it->second;
    animations_.erase(it);
    animation->destroy();
}

void AnimatorTool::playFromTo(const std::shared_ptr<anim::MovieClip>& target, const Frame& from, const Frame& to,
                              std::function<void()> callback) {
    if (!target) return;
    endAnimation(target.get());
    auto animation = std::make_shared<Animation>(target, from, to, false, std::move(callback));
    const anim::MovieClip* key = target.get();
    Animation* raw = animation.get();
    // raw tells this animation from a later one for the same clip. The function lives inside the
    // animation, so keep holds it while the entry is erased. The callback is copied before destroy
    // clears it and called last, so it may start a new animation on the clip.
    animation->onEnd = [this, key, raw] {
        auto it = animations_.find(key);
        if (it == animations_.end() || it->second.get() != raw) return;
        auto keep = it->second;
        auto cb = keep->callback_;
        animations_.erase(it);
        keep->destroy();
        invokeFunction(cb);
    };
    animations_[key] = animation;
    animation->start();
}

void AnimatorTool::loop(const std::shared_ptr<anim::MovieClip>& target, const Frame& from, const Frame& to) {
    if (!target) return;
    endAnimation(target.get());
    auto animation = std::make_shared<Animation>(target, from, to, true, nullptr);
    animations_[target.get()] = animation;
    animation->start();
}

void AnimatorTool::gotoAndStop(const std::shared_ptr<anim::MovieClip>& target, const Frame& frame) {
    if (!target) return;
    endAnimation(target.get());
    if (const int* n = std::get_if<int>(&frame))
        target->gotoAndStop(*n);
    else
        target->gotoAndStop(std::get<std::string>(frame));
}

void AnimatorTool::stop(const std::shared_ptr<anim::MovieClip>& target) {
    if (!target) return;
    target->stop();
    endAnimation(target.get());
}

void AnimatorTool::pauseAll() {
    for (auto& [key, a] : animations_) a->pause();
}

void AnimatorTool::resumeAll() {
    auto copy = animations_;
    for (auto& [key, a] : copy) a->resume();
}

void AnimatorTool::stopAll() {
    // The map is emptied before an entry is destroyed, so a call that comes back into the tool
    // finds none of them.
    auto copy = std::move(animations_);
    animations_.clear();
    for (auto& [key, a] : copy) a->destroy();
}

// GAFMCFramesStorage ------------------------------------------------------------

void GAFMCFramesStorage::save(const std::string& name, bool saveSelf) {
    if (!target_) return;
    Snapshot snapshot;
    snapshotInto(*target_, snapshot);
    // snapshotInto leaves the target out, so it is added by hand.
    if (saveSelf) snapshot[target_.get()] = {target_->sharedSelf(), target_->currentFrame()};
    snapshots_[name] = std::move(snapshot);
}

void GAFMCFramesStorage::restore(const std::string& name) {
    auto it = snapshots_.find(name);
    if (it == snapshots_.end()) return;
    for (auto& [key, entry] : it->second)
        if (auto object = entry.first.lock())
            if (auto clip = std::dynamic_pointer_cast<anim::MovieClip>(object)) clip->gotoAndStop(entry.second);
}

}  // namespace game
