/*
 * Plays queued sequences one at a time: add() routes each sequence's completion to completed(),
 * which clears the running flag and lets start() take the next one.
 */
#include "game_view/field/FunctionsSequenceManager.h"

namespace game {

FunctionsSequenceManager::FunctionsSequenceManager() = default;

FunctionsSequenceManager::~FunctionsSequenceManager() { destroy(); }

void FunctionsSequenceManager::add(const std::shared_ptr<FunctionsSequence>& sequence) {
    if (destroyed_ || !sequence) return;
    std::weak_ptr<bool> alive = alive_;
    // Once destroy() has dropped the token, a late completion no longer reaches the manager.
    sequence->setCompleteCallback([this, alive] {
        if (alive.lock()) completed();
    });
    sequences_.push_back(sequence);
}

void FunctionsSequenceManager::start() {
    if (destroyed_ || isStarted_) return;
    while (!sequences_.empty()) {
        currentSequence_ = sequences_.front();
        sequences_.pop_front();
        if (currentSequence_->isActive()) {
            // Set before starting: a sequence that completes inside start() re-enters through
            // completed(), which must find the flag and clear it.
            isStarted_ = true;
            currentSequence_->start();
            return;
        }
    }
}

void FunctionsSequenceManager::completed() {
    isStarted_ = false;
    start();
}

void FunctionsSequenceManager::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    sequences_.clear();
    if (currentSequence_) currentSequence_->destroy();
    currentSequence_.reset();
    isStarted_ = false;
}

}  // namespace game
