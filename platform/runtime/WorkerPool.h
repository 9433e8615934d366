#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

class FrameLoop;

// Runs work that would stall a frame (decoding images, hashing big files) on
// worker threads, and hands each result back on the main thread: `work` runs on
// a worker and returns the continuation, which runs inside `deliver` (every
// frame once attached), in the order the work finished. The work must touch
// nothing the main thread uses; its continuation may touch anything.
//
// With no threads (a build without them, or `threads` 0) the work runs inside
// `deliver` too, so callers see the same order of events everywhere: never a
// continuation inside `submit`.
class WorkerPool {
public:
    using Continuation = std::function<void()>;
    using Work = std::function<Continuation()>;

    // `threads` workers; the default leaves one core to the main thread.
    explicit WorkerPool(std::size_t threads = defaultThreads());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static std::size_t defaultThreads();

    void submit(Work work);
    // Runs the continuations of finished work; returns how many ran.
    std::size_t deliver();
    // Calls `deliver` on every frame of `loop`, for as long as both live.
    void attach(FrameLoop& loop);
    // Blocks until every submitted work has finished (its continuation still
    // waits for `deliver`). For tests and shutdown.
    void waitIdle();

    std::size_t threadCount() const noexcept { return threads_.size(); }
    // Work submitted whose continuation has not run yet.
    std::size_t pending() const;

private:
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Work> queue_;
    std::deque<Continuation> finished_;
    std::size_t running_ = 0;
    std::size_t outstanding_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace runtime
