#pragma once

#include <memory>

#include "core/destroyer/IDestroyable.h"

namespace game {

class BubbleView;

// One speech bubble of the page shown.
class IBubbleController : public IDestroyable {
public:
    virtual const std::shared_ptr<BubbleView>& getView() = 0;
    // Flies in from its start to its place, then widens and shows its text.
    virtual void play() = 0;
    // Shows it at once in its final state.
    virtual void gotoFinish() = 0;
    virtual bool finished() const = 0;
};

}  // namespace game
