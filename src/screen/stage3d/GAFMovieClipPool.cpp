/*
 * Keeps idle animation clips for reuse, fed by a small juggler entry. Ticks first fill the stock
 * one clip at a time, then take the entry off the juggler and run the start callback once; getMC
 * and putMC do not wait for this. The derived pool supplies only the way a clip is made.
 */
#include "screen/stage3d/GAFMovieClipPool.h"

#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

// The pool's entry on the juggler; it forwards to the pool while the pool lives.
struct GAFMovieClipPool::Ticker : runtime::IAnimatable {
    GAFMovieClipPool* pool = nullptr;
    void advanceTime(double seconds) override {
        if (pool) pool->advanceTime(seconds);
    }
};

GAFMovieClipPool::GAFMovieClipPool(int min, int max, std::function<void()> initCallback)
    : min_(min), max_(max), initCallback_(std::move(initCallback)), ticker_(std::make_shared<Ticker>()) {
    ticker_->pool = this;
    StarlingEnv::juggler()->add(ticker_);
}

GAFMovieClipPool::~GAFMovieClipPool() {
    leaveJuggler();
    // The ticker is shared and may outlive the pool, so its pointer is cleared.
    if (ticker_) ticker_->pool = nullptr;
}

void GAFMovieClipPool::leaveJuggler() {
    if (ticker_) StarlingEnv::juggler()->remove(ticker_.get());
}

std::shared_ptr<anim::MovieClip> GAFMovieClipPool::getMC() {
    if (!stock_.empty()) {
        auto clip = stock_.back();
        stock_.pop_back();
        return clip;
    }
    return createNewMovieClip();
}

void GAFMovieClipPool::putMC(const std::shared_ptr<anim::MovieClip>& clip, bool destroyIfOverflow) {
    if (!clip) return;
    // A destroyed pool takes nothing back, so a late clip goes the overflow way.
    if (!destroyed_ && static_cast<int>(stock_.size()) < max_) {
        clip->removeFromParent(false);
        resetClip(*clip);
        stock_.push_back(clip);
    } else if (destroyIfOverflow) {
        clip->removeFromParent(true);
        clip->dispose();
    }
}

void GAFMovieClipPool::resetClip(anim::MovieClip& clip) {
    // Only the child clips shown in the current frame, from the last to the first.
    for (int i = clip.numChildMovieClips() - 1; i >= 0; --i)
        if (anim::MovieClip* child = clip.getChildMovieClipAt(i)) resetClip(*child);
    // The children went first, because moving the parent could change which of them are shown.
    clip.gotoAndStop(1);
}

void GAFMovieClipPool::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    leaveJuggler();
    for (auto& clip : stock_) {
        clip->removeFromParent(true);
        clip->dispose();
    }
    stock_.clear();
    initCallback_ = nullptr;
}

void GAFMovieClipPool::advanceTime(double) {
    if (destroyed_) return;
    // With min 3 and no clip taken out, ticks 1 to 3 build, tick 4 ends the warm-up and tick 5
    // calls back.
    if (warmUp_) {
        if (static_cast<int>(stock_.size()) < min_) {
            if (auto clip = createNewMovieClip()) {
                clip->stop(true);
                stock_.push_back(clip);
            }
        } else {
            warmUp_ = false;
        }
        return;
    }
    leaveJuggler();
    // The callback may destroy the pool, so it runs from a local and nothing of the pool is used
    // after it.
    auto cb = std::move(initCallback_);
    initCallback_ = nullptr;
    if (cb) cb();
}

std::shared_ptr<anim::MovieClip> SMovieClipPool::createNewMovieClip() { return SMovieClip::create(timelineId_); }

}  // namespace game
