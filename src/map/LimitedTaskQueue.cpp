/*
 * Starts a task at once when none runs and otherwise parks it in queue_. The task's own resolve or
 * reject leads to finish, which frees the place so that next can start the oldest waiting task.
 * taskIdMap_ finds records by id for cancelTask and removeTask.
 */
#include "map/LimitedTaskQueue.h"

#include <algorithm>
#include <stdexcept>

namespace game {

LimitedTaskQueue::LimitedTaskQueue(int limit) : limit_(limit) {
    if (limit < 2) throw std::invalid_argument("Tasks limit can't be less than 2");
}

int LimitedTaskQueue::addTask(Task task, std::function<void()> callback) {
    auto record = std::make_shared<Record>();
    record->task = std::move(task);
    record->callback = std::move(callback);
    record->id = ++idCounter_;
    taskIdMap_[record->id] = record;
    // With a limit of 2, task 1 runs, 2 and 3 wait, and 4 replaces 3 while 2 keeps its turn.
    if (!current_) {
        start(record);
    } else if (int(queue_.size()) < limit_) {
        queue_.push_back(record);
    } else {
        // The newest request takes the last waiting place; the one there is dropped
        // unheard, its id stays known so that cancelling it still answers true.
        queue_.back() = record;
    }
    return record->id;
}

void LimitedTaskQueue::start(std::shared_ptr<Record> record) {
    current_ = record;
    const int id = record->id;
    std::weak_ptr<bool> alive = alive_;
    // A resolve or reject is heard once, and only while its task is the running one.
    auto resolve = [this, alive, id] {
        if (!alive.expired()) finish(id, true);
    };
    auto reject = [this, alive, id] {
        if (!alive.expired()) finish(id, false);
    };
    // The task may finish inside this call; the by-value record keeps its function alive after
    // finish drops the other references.
    if (record->task) record->task(resolve, reject);
}

void LimitedTaskQueue::finish(int id, bool resolved) {
    if (!current_ || current_->id != id) return;
    std::function<void()> callback = resolved ? current_->callback : nullptr;
    taskIdMap_.erase(id);
    current_.reset();
    // The callback may destroy the queue, or add a task, which then starts ahead of the waiting
    // ones.
    std::weak_ptr<bool> alive = alive_;
    if (callback) callback();
    if (alive.expired()) return;
    if (!current_) next();
}

void LimitedTaskQueue::next() {
    if (queue_.empty()) return;
    auto record = queue_.front();
    queue_.erase(queue_.begin());
    start(record);
}

bool LimitedTaskQueue::cancelTask(int id) {
    auto found = taskIdMap_.find(id);
    if (found == taskIdMap_.end() || (current_ && current_->id == id)) return false;
    queue_.erase(std::remove(queue_.begin(), queue_.end(), found->second), queue_.end());
    taskIdMap_.erase(found);
    return true;
}

bool LimitedTaskQueue::removeTask(int id) {
    auto found = taskIdMap_.find(id);
    if (found == taskIdMap_.end()) return false;
    // The removed task's callback is never run: its later resolve fails the id check in finish.
    if (current_ && current_->id == id) current_.reset();
    queue_.erase(std::remove(queue_.begin(), queue_.end(), found->second), queue_.end());
    taskIdMap_.erase(found);
    if (!current_) next();
    return true;
}

void LimitedTaskQueue::clearQueue() {
    queue_.clear();
    taskIdMap_.clear();
}

}  // namespace game
