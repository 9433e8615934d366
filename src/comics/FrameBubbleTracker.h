#pragma once

#include <deque>
#include <functional>

#include "comics/ComicsData.h"
#include "core/destroyer/IDestroyable.h"

namespace game {

// Releases a page's bubbles as the page's frames pass their timings.
//
// Bubbles are ordered by their timing truncated to whole frames, and bubbles of
// the same whole frame keep the document's order, so a page shows them the same
// way on every run. A timing that is missing or below 1 counts as frame 0: that
// bubble, the first in the order, never comes by itself and holds back every
// bubble after it until a tap shows them all.
class FrameBubbleTracker : public IDestroyable {
public:
    // (bubble, animate): animate is false when a tap shows the bubble at once.
    using Handler = std::function<void(const BubbleConfig&, bool animate)>;

    explicit FrameBubbleTracker(const FrameConfig& frameConfig);

    // Hands over, in ascending timing, every bubble whose frame has come.
    void updateFrame(int frame);
    // Hands over every bubble left, at once, the latest first.
    void gotoFinish();
    void setOnBubbleTracked(Handler handler) { onBubbleTracked_ = std::move(handler); }
    // The whole frame the next bubble waits for; 0 when none is waited for.
    int currentTiming() const { return currentTiming_; }
    std::size_t remaining() const { return bubbles_.size(); }
    void destroy() override;

    // A bubble's timing as the tracker counts it.
    static int wholeFrame(double timing);

private:
    void updateTiming();

    std::deque<BubbleConfig> bubbles_;  // ascending whole frame, document order within one
    int currentTiming_ = 0;
    Handler onBubbleTracked_;
};

}  // namespace game
