#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "runtime/Juggler.h"

namespace game {

// What the clip runner needs of a pool: a clip out, a clip back.
class IGAFMovieClipPool {
public:
    virtual ~IGAFMovieClipPool() = default;
    virtual std::shared_ptr<anim::MovieClip> getMC() = 0;
    virtual void putMC(const std::shared_ptr<anim::MovieClip>& clip, bool destroyIfOverflow = true) = 0;
    virtual void destroy() = 0;
};

// Ready-made clips of one kind for effects that come again and again. The
// pool builds `min` clips one per frame of the GPU display list's juggler,
// calls back on the frame after its stock is ready, and keeps at most `max`
// idle clips, used last in, first out.
class GAFMovieClipPool : public IGAFMovieClipPool {
public:
    GAFMovieClipPool(int min, int max, std::function<void()> initCallback = {});
    ~GAFMovieClipPool() override;
    GAFMovieClipPool(const GAFMovieClipPool&) = delete;
    GAFMovieClipPool& operator=(const GAFMovieClipPool&) = delete;

    // The clip put in last, or one made on the spot (not stopped, not reset).
    std::shared_ptr<anim::MovieClip> getMC() override;
    // Below `max`: off its parent, back on frame 1 with its shown child clips, into the stock.
    // Otherwise disposed with `destroyIfOverflow`, else left as it is.
    void putMC(const std::shared_ptr<anim::MovieClip>& clip, bool destroyIfOverflow = true) override;
    void destroy() override;

    // One warm-up step; the time is not used.
    void advanceTime(double time);

    std::size_t stockCount() const { return stock_.size(); }
    bool warmingUp() const { return warmUp_; }

    // Puts a clip and its shown child clips on frame 1, stopped.
    static void resetClip(anim::MovieClip& clip);

protected:
    // Makes one clip; none in the base.
    virtual std::shared_ptr<anim::MovieClip> createNewMovieClip() { return nullptr; }

private:
    void leaveJuggler();

    struct Ticker;
    int min_, max_;
    std::vector<std::shared_ptr<anim::MovieClip>> stock_;
    bool warmUp_ = true;
    bool destroyed_ = false;
    std::function<void()> initCallback_;
    std::shared_ptr<Ticker> ticker_;
};

// A pool of named clips of one timeline.
class SMovieClipPool : public GAFMovieClipPool {
public:
    SMovieClipPool(std::string timelineId, int min, int max, std::function<void()> initCallback = {})
        : GAFMovieClipPool(min, max, std::move(initCallback)), timelineId_(std::move(timelineId)) {}

protected:
    std::shared_ptr<anim::MovieClip> createNewMovieClip() override;

private:
    std::string timelineId_;
};

}  // namespace game
