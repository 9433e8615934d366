#pragma once

#include <functional>
#include <memory>
#include <string>

#include "comics/ComicsData.h"
#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObject.h"

namespace game {

// One page of a comics as the player runs it.
class IFrameController : public IDestroyable {
public:
    using BubbleHandler = std::function<void(const BubbleConfig&, bool animate)>;
    using ShiftHandler = std::function<void(double shift, double delay, double time)>;

    // The page's display object, made on the first call.
    virtual std::shared_ptr<display::DisplayObject> getView() = 0;
    // A new controller of the page after this one, or null on the last page.
    virtual std::unique_ptr<IFrameController> getNextFrame() = 0;
    virtual void play() = 0;
    // Shows at once everything the page has left to show.
    virtual void gotoFinish() = 0;
    virtual bool isOverlay() const = 0;
    virtual const std::string& resourceName() const = 0;
    virtual void setOnBubble(BubbleHandler handler) = 0;
    virtual void setOnTimeForNextButton(std::function<void()> handler) = 0;
    virtual void setOnPreviousFramesShift(ShiftHandler handler) = 0;
};

}  // namespace game
