#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

// Runs one asynchronous task at a time with a bounded waiting list in which the
// newest request wins: once `limit` tasks wait, a new one takes the last
// waiting place and the task that stood there never starts.
class LimitedTaskQueue {
public:
    using Resolve = std::function<void()>;
    using Reject = std::function<void()>;
    // Starts the work; the work calls resolve (or reject) exactly once when done.
    using Task = std::function<void(Resolve resolve, Reject reject)>;

    // Throws std::invalid_argument "Tasks limit can't be less than 2" below 2.
    explicit LimitedTaskQueue(int limit);

    // Adds a task and answers its id (from 1).
    int addTask(Task task, std::function<void()> callback);
    // Forgets a task that has not started.
    bool cancelTask(int id);
    // Forgets a task, running or waiting; the next waiting one starts when none runs.
    bool removeTask(int id);
    // Forgets every waiting task and every id; the running task goes on.
    void clearQueue();

    int runningTaskId() const { return current_ ? current_->id : 0; }
    int waitingCount() const { return int(queue_.size()); }

private:
    struct Record {
        Task task;
        std::function<void()> callback;
        int id = 0;
    };
    void start(std::shared_ptr<Record> record);
    void next();
    void finish(int id, bool resolved);

    int limit_;
    std::shared_ptr<Record> current_;
    std::vector<std::shared_ptr<Record>> queue_;
    int idCounter_ = 0;
    std::map<int, std::shared_ptr<Record>> taskIdMap_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
