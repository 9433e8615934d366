/*
 * Renders clips frame by frame into a static cache keyed by name, from which animations are then
 * made. The direct path draws all frames in one call; the background path queues tasks that
 * onEnterFrame advances in order of arrival. Both draw the clip's current state, step it and its
 * nested clips on by one frame, and put the list in the cache only when it is complete, so a name
 * in the cache never stands for a half-drawn clip.
 */
#include "graphics/vector/AnimationRasterizator.h"

#include <deque>
#include <exception>

#include "core/logger/Log.h"
#include "runtime/Clock.h"

namespace game {

namespace {

using Frames = std::vector<std::shared_ptr<FrameData>>;

std::map<std::string, Frames>& cache() {
    static std::map<std::string, Frames> c;
    return c;
}

void store(const std::string& name, Frames frames) { cache()[name] = std::move(frames); }

void warn(const std::string& text) { Log::w("AnimationRasterizator", text); }

}  // namespace

// One background request of several clips, drawn one frame per clock check.
class AnimationRasterizator::AsyncTask {
public:
    // `lastFrame` is the index of the next frame to draw, counted from 0. `totalFrames` must be
    // above 0, which processListAsync ensures, since work() draws before it compares.
    struct Entry {
        std::string name;
        std::shared_ptr<vector::MovieClip> mc;
        Frames frames;
        int lastFrame = 0;
        int totalFrames = 0;
    };
    std::deque<Entry> entries;
    std::function<void()> callback;

    // True when done; false when the end time was reached first.
    bool work(int64_t endTime) {
        const runtime::Clock& clock = runtime::Clock::instance();
        for (;;) {
            // Tested before the clock, so a task whose last frame used up the budget still
            // finishes and calls back in the same application frame.
            if (entries.empty()) {
                // Moved out before the call, so it can run only once.
                auto done = std::move(callback);
                callback = nullptr;
                if (done) done();
                return true;
            }
            if (clock.monotonicMs() >= endTime) return false;
            Entry& e = entries.front();
            // The name may have been cached after this task was queued, by another task or a
            // direct call; the clip is then dropped, even when partly drawn.
            if (cache().count(e.name)) {
                Log::w("AnimationRasterizatorAsyncTask", e.name + "already loaded");
                entries.pop_front();
                continue;
            }
            e.frames[static_cast<std::size_t>(e.lastFrame)] = FrameData::createFromMC(*e.mc, e.lastFrame);
            // With 3 frames, indexes 0, 1 and 2 are drawn and the clip is stepped twice; the third
            // increment gives 3 and stores the list. `e` refers to the front entry and must not be
            // used after pop_front.
            if (++e.lastFrame >= e.totalFrames) {
                store(e.name, std::move(e.frames));
                entries.pop_front();
            } else {
                nextFrameAll(*e.mc);
            }
        }
    }
};

namespace {
std::deque<std::unique_ptr<AnimationRasterizator::AsyncTask>>& queue() {
    static std::deque<std::unique_ptr<AnimationRasterizator::AsyncTask>> q;
    return q;
}
}  // namespace

void AnimationRasterizator::setDisplayObjectFactory(IDisplayObjectFactory* factory) {
    if (!factory_) factory_ = factory;
}

// Stopped clips move only when nextFrameAll steps them. A clip left playing could advance between
// two background steps and put the wrong picture into a frame.
void AnimationRasterizator::stopAll(vector::DisplayObject& object) {
    if (auto* mc = dynamic_cast<vector::MovieClip*>(&object)) mc->stop();
    if (auto* c = dynamic_cast<vector::DisplayObjectContainer*>(&object))
        for (const auto& child : c->children()) stopAll(*child);
}

void AnimationRasterizator::nextFrameAll(vector::DisplayObject& object) {
    if (auto* mc = dynamic_cast<vector::MovieClip*>(&object)) {
        // Each clip wraps on its own length: a nested clip of 4 frames starts again at 1 while its
        // parent of 10 goes on to 5. A clip of one frame stays on 1.
        if (mc->currentFrame() >= mc->totalFrames()) mc->gotoAndStop(1);
        else mc->nextFrame();
    }
    if (auto* c = dynamic_cast<vector::DisplayObjectContainer*>(&object)) {
        // Read after the clip itself has moved, so the children are those of the new frame, and
        // copied, so that changes to the container's list cannot disturb the loop.
        const auto children = c->children();
        for (const auto& child : children) nextFrameAll(*child);
    }
}

// Drawing starts from the clip's current state, with no rewind, and the clip is left where the
// last step put it. A negative count draws nothing but still caches an empty list. A name already
// cached gets the new frames.
void AnimationRasterizator::processMC(vector::MovieClip& mc, const std::string& name, int framesCount, bool recursively) {
    try {
        const int count = framesCount == 0 ? mc.totalFrames() : framesCount;
        Frames frames(static_cast<std::size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            frames[static_cast<std::size_t>(i)] = FrameData::createFromMC(mc, i);
            if (recursively) nextFrameAll(mc);
            else mc.nextFrame();
        }
        // Reached only when every frame succeeded; after an exception the cache is as it was
        // before.
        store(name, std::move(frames));
    } catch (...) {
        warn("Caching movieClip error " + name);
        throw;
    }
}

void AnimationRasterizator::processMCFromRM(const std::string& name, int frames) {
    if (has(name)) {
        warn("Animation " + name + " already exist");
        return;
    }
    if (!factory_) {
        warn("IDisplayObjectFactory not set");
        return;
    }
    auto mc = factory_->createMovieClip(name);
    if (!mc) {
        warn("No such movieClip " + name);
        return;
    }
    stopAll(*mc);
    processMC(*mc, name, frames);
}

void AnimationRasterizator::processListAsync(const std::vector<ListEntry>& data, std::function<void()> callback) {
    // With nothing to draw the callback runs at once, before this function returns.
    if (data.empty()) {
        if (callback) callback();
        return;
    }
    if (!factory_) {
        warn("IDisplayObjectFactory not set");
        return;
    }
    auto task = std::make_unique<AsyncTask>();
    task->callback = std::move(callback);
    for (const ListEntry& entry : data) {
        // Names cached by now are left out here; a name listed twice is queued twice, and work()
        // drops the second.
        if (has(entry.name)) continue;
        std::shared_ptr<vector::MovieClip> mc = entry.mc ? entry.mc : factory_->createMovieClip(entry.name);
        if (!mc) {
            Log::w("AnimationRasterizatorAsyncTask", "No such movieClip " + entry.name);
            continue;
        }
        stopAll(*mc);
        AsyncTask::Entry e;
        e.name = entry.name;
        e.mc = mc;
        e.totalFrames = entry.frames != 0 ? entry.frames : mc->totalFrames();
        e.frames.resize(static_cast<std::size_t>(e.totalFrames > 0 ? e.totalFrames : 0));
        if (e.totalFrames <= 0) continue;
        task->entries.push_back(std::move(e));
    }
    // Queued even when every clip was left out, so the callback then comes from onEnterFrame,
    // after the tasks queued earlier.
    queue().push_back(std::move(task));
}

void AnimationRasterizator::onEnterFrame() {
    auto& q = queue();
    if (q.empty()) return;
    // The budget is shared by all tasks. With a priority of 5 and the clock at 1000, no frame is
    // started from 1005 on, but one begun at 1004 is completed.
    const int64_t end = runtime::Clock::instance().monotonicMs() + priority_;
    while (!q.empty()) {
        // The task stays at the front while its callback runs. A request queued from that callback
        // goes to the back and may start within the same budget.
        if (!q.front()->work(end)) return;
        q.pop_front();
    }
}

bool AnimationRasterizator::has(const std::string& name) { return cache().count(name) != 0; }

// Null when the name is not cached. The pointer is valid until the animation is released or the
// cache is reset.
const std::vector<std::shared_ptr<FrameData>>* AnimationRasterizator::getFrames(const std::string& name) {
    auto it = cache().find(name);
    return it == cache().end() ? nullptr : &it->second;
}

std::shared_ptr<RasterAnimation> AnimationRasterizator::createAnimation(const std::string& name, bool useEnterFrame) {
    auto it = cache().find(name);
    if (it == cache().end()) {
        warn("Animation " + name + " not exist");
        return nullptr;
    }
    return std::make_shared<RasterAnimation>(it->second, name, useEnterFrame);
}

void AnimationRasterizator::releaseAnimation(const std::string& name) {
    auto it = cache().find(name);
    if (it == cache().end()) return;
    // Taken out of the cache before the bitmaps are destroyed, so the name can no longer be looked
    // up while they go.
    Frames frames = std::move(it->second);
    cache().erase(it);
    for (auto& f : frames)
        if (f) f->destroy();
}

std::size_t AnimationRasterizator::pendingTasks() { return queue().size(); }

void AnimationRasterizator::reset() {
    // The names are copied first, because releaseAnimation erases from the map and would
    // invalidate a loop over it.
    std::vector<std::string> names;
    for (const auto& [name, frames] : cache()) names.push_back(name);
    for (const auto& n : names) releaseAnimation(n);
    // Tasks still waiting are dropped without running their callbacks.
    queue().clear();
    factory_ = nullptr;
    priority_ = ASYNC_TASK_PRIORITY_LOW;
}

}  // namespace game
