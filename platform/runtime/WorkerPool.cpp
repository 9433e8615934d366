/*
 * Moves work through a queue to worker threads and its continuations through a second queue back
 * to the thread that calls `deliver`. One mutex guards both queues, the counters and the stop
 * flag, and it is released while work or a continuation runs, so either may call `submit`. A
 * shared flag tells frame listeners and a running `deliver` whether the pool still exists.
 */
#include "runtime/WorkerPool.h"

#include <exception>

#include "runtime/Diagnostics.h"
#include "runtime/FrameLoop.h"

namespace runtime {

namespace {

// A work that throws still finishes: its continuation says so on the main thread.
WorkerPool::Continuation runGuarded(const WorkerPool::Work& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        // Copied into a string because the exception is gone by the time the continuation runs.
        std::string what = e.what();
        return [what] { reportError("WorkerPool", "a background work failed: " + what); };
    } catch (...) {
        return [] { reportError("WorkerPool", "a background work failed"); };
    }
}

}  // namespace

std::size_t WorkerPool::defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    // Four cores give 3 workers and sixteen give 8; one core, or an unknown count reported as 0,
    // gives 1.
    return cores > 1 ? std::min<std::size_t>(cores - 1, 8) : 1;
#endif
}

WorkerPool::WorkerPool(std::size_t threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 0;
#endif
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    *alive_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker about to sleep cannot miss the wake-up that follows.
        stopping_ = true;
        queue_.clear();  // work not started yet is dropped: nobody waits for it any more
    }
    wake_.notify_all();
    // Waits for work already running; its continuation is dropped with the pool.
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::submit(Work work) {
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
        ++outstanding_;
    }
    wake_.notify_one();
}

void WorkerPool::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Work work = std::move(queue_.front());
        queue_.pop_front();
        // Counted before the lock is released, or `waitIdle` could see an empty queue and return
        // while this work still runs.
        ++running_;
        lock.unlock();
        Continuation done = runGuarded(work);
        lock.lock();
        --running_;
        finished_.push_back(std::move(done));
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

std::size_t WorkerPool::deliver() {
    std::deque<Continuation> ready;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (threads_.empty()) {
            // No workers: the queued work runs here, on the main thread.
            std::deque<Work> work;
            // Taken out whole, so work submitted by this work waits for the next `deliver`.
            work.swap(queue_);
            lock.unlock();
            for (const Work& w : work) {
                Continuation done = runGuarded(w);
                std::lock_guard<std::mutex> again(mutex_);
                finished_.push_back(std::move(done));
            }
            lock.lock();
        }
        ready.swap(finished_);
    }
    // A continuation may submit more work or destroy the pool's owner: the
    // rest are dropped once the pool is gone.
    std::weak_ptr<bool> alive = alive_;
    std::size_t ran = 0;
    for (Continuation& done : ready) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Lowered before the call, so `pending` asked from inside a continuation no longer
            // counts it.
            --outstanding_;
        }
        if (done) done();
        ++ran;
        auto a = alive.lock();
        // Must come before the next turn, which locks a member mutex; `ready` and `alive` are
        // locals and outlive the pool.
        if (!a || !*a) break;
    }
    return ran;
}

void WorkerPool::attach(FrameLoop& loop) {
    std::weak_ptr<bool> alive = alive_;
    // The listener holds a bare `this`, so it checks the flag before touching the pool.
    loop.frameEvents().addEventListener(FrameLoop::ENTER_FRAME, [this, alive](Event&) {
        if (auto a = alive.lock(); a && *a) deliver();
    });
}

void WorkerPool::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without workers the queue empties only in `deliver`, so waiting here would block forever.
    if (threads_.empty()) return;
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t WorkerPool::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outstanding_;
}

}  // namespace runtime
