#pragma once

#include <deque>
#include <memory>

#include "core/callbacks/FunctionsSequence.h"
#include "core/destroyer/IDestroyable.h"

namespace game {

// Plays the playback sequences of the engine's record lists strictly one after
// another, in the order they were reported, so that the animations of two
// engine steps never interleave.
class FunctionsSequenceManager : public IDestroyable {
public:
    FunctionsSequenceManager();
    ~FunctionsSequenceManager() override;

    // Queues the sequence (its completion now belongs to the manager); starts nothing.
    void add(const std::shared_ptr<FunctionsSequence>& sequence);
    // Starts the first waiting sequence when none runs.
    void start();
    void destroy() override;

    bool isStarted() const { return isStarted_; }
    std::size_t waiting() const { return sequences_.size(); }

private:
    void completed();

    std::deque<std::shared_ptr<FunctionsSequence>> sequences_;
    std::shared_ptr<FunctionsSequence> currentSequence_;
    bool isStarted_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
