#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/vector/FrameData.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "graphics/vector/RasterAnimation.h"

namespace game {

// Draws every frame of a classic clip once into bitmaps and keeps them under
// the clip's name, at once or in the background: queued tasks advance on
// every frame of the application within a time budget, so that many clips do
// not stall the screen. Each check of the clock is followed by at most one
// drawn frame: a frame that is started is finished, even past the budget.
class AnimationRasterizator {
public:
    static constexpr unsigned ASYNC_TASK_PRIORITY_LOW = 5;
    static constexpr unsigned ASYNC_TASK_PRIORITY_NORMAL = 10;
    static constexpr unsigned ASYNC_TASK_PRIORITY_HIGH = 15;
    static constexpr unsigned ASYNC_TASK_PRIORITY_EXTRA_HIGH = 30;

    // One clip of a background request: a name, and optionally a ready clip and a frame count.
    struct ListEntry {
        std::string name;
        std::shared_ptr<vector::MovieClip> mc;
        int frames = 0;
        ListEntry(const char* n) : name(n) {}
        ListEntry(std::string n, std::shared_ptr<vector::MovieClip> m = nullptr, int f = 0)
            : name(std::move(n)), mc(std::move(m)), frames(f) {}
    };

    // Only the first factory set is kept.
    static void setDisplayObjectFactory(IDisplayObjectFactory* factory);
    // Milliseconds of drawing per frame.
    static void setAsyncTasksPriority(unsigned milliseconds) { priority_ = milliseconds; }

    // Draws the factory's clip of that name now.
    static void processMCFromRM(const std::string& name, int frames = 0);
    // Draws a given clip now, `framesCount` frames (0: all), under `name`.
    // A failure is logged and passed on.
    static void processMC(vector::MovieClip& mc, const std::string& name, int framesCount = 0, bool recursively = true);
    // Queues one background task; `callback` runs when it is done.
    static void processListAsync(const std::vector<ListEntry>& data, std::function<void()> callback = nullptr);
    // Advances the background tasks within this frame's budget (runtime::Clock).
    static void onEnterFrame();

    static bool has(const std::string& name);
    static const std::vector<std::shared_ptr<FrameData>>* getFrames(const std::string& name);
    static std::shared_ptr<RasterAnimation> createAnimation(const std::string& name, bool useEnterFrame = false);
    // Forgets the frames and disposes their bitmaps; destroy animations playing them first.
    static void releaseAnimation(const std::string& name);

    static std::size_t pendingTasks();
    // Forgets the cache, the queue, the factory and the budget (tests).
    static void reset();

    // The classic clip helpers this uses: stop a clip and every nested clip;
    // one frame on for a clip and every nested clip, wrapping after the last.
    static void stopAll(vector::DisplayObject& object);
    static void nextFrameAll(vector::DisplayObject& object);

    // One queued background request (defined with the rasterizer).
    class AsyncTask;

private:
    static inline IDisplayObjectFactory* factory_ = nullptr;
    static inline unsigned priority_ = ASYNC_TASK_PRIORITY_LOW;
};

}  // namespace game
