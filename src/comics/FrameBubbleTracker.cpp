/*
 * Keeps the bubbles in a queue sorted by whole frame and hands them to one handler, either as
 * frames reach the front bubble or all at once. currentTiming_ mirrors the front of that queue, so
 * whatever changes the queue must also refresh or zero it.
 */
#include "comics/FrameBubbleTracker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

int FrameBubbleTracker::wholeFrame(double timing) {
    // The checks come before the cast, since converting NaN or an out-of-range double to int is
    // undefined. 7.9 gives 7; 0.5 and infinity give 0.
    if (!std::isfinite(timing) || timing < 1) return 0;
    // Timings past any page's length wait for ever, like the latest frame.
    return timing > 1e9 ? 1000000000 : int(timing);
}

FrameBubbleTracker::FrameBubbleTracker(const FrameConfig& frameConfig) {
    std::vector<BubbleConfig> sorted(frameConfig.bubbles.begin(), frameConfig.bubbles.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const BubbleConfig& a, const BubbleConfig& b) {
        return wholeFrame(a.timing) < wholeFrame(b.timing);
    });
    bubbles_.assign(sorted.begin(), sorted.end());
    updateTiming();
}

void FrameBubbleTracker::updateTiming() { currentTiming_ = bubbles_.empty() ? 0 : wholeFrame(bubbles_.front().timing); }

void FrameBubbleTracker::updateFrame(int frame) {
    while (!bubbles_.empty() && currentTiming_ > 0 && frame >= currentTiming_) {
        BubbleConfig bubble = std::move(bubbles_.front());
        bubbles_.pop_front();
        // The queue moves on before the handler runs, so a handler that calls gotoFinish() gets
        // only the bubbles after this one.
        updateTiming();
        if (onBubbleTracked_) onBubbleTracked_(bubble, true);
    }
}

void FrameBubbleTracker::gotoFinish() {
    if (bubbles_.empty()) return;
    // The latest first; bubbles of one whole frame in the document's order.
    std::vector<BubbleConfig> left(bubbles_.begin(), bubbles_.end());
    bubbles_.clear();
    currentTiming_ = 0;
    std::stable_sort(left.begin(), left.end(), [](const BubbleConfig& a, const BubbleConfig& b) {
        return wholeFrame(a.timing) > wholeFrame(b.timing);
    });
    // The loop runs on copies, so a handler replaced midway still receives the rest.
    const Handler handler = onBubbleTracked_;
    for (const auto& bubble : left)
        if (handler) handler(bubble, false);
}

void FrameBubbleTracker::destroy() {
    bubbles_.clear();
    currentTiming_ = 0;
    onBubbleTracked_ = nullptr;
}

}  // namespace game
