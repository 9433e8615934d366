#pragma once

#include <memory>

#include "anim/MovieClip.h"
#include "display/DisplayObjectContainer.h"
#include "comics/FrameBubbleTracker.h"
#include "comics/IFrameController.h"
#include "runtime/EventDispatcher.h"

namespace game {

// Plays a plain page: its timeline runs once, frame by frame; its bubbles come
// at their frames; the next button is called for 60 frames before the end, or
// with the page's last bubble when that comes later.
class FrameController : public IFrameController {
public:
    // Frames before the page's end at which the next button comes.
    static constexpr int NEXT_BUTTON_FRAMES_BEFORE_END = 60;

    FrameController(const FrameConfig& config, const IFrameConfigProvider& provider);
    ~FrameController() override;

    std::shared_ptr<display::DisplayObject> getView() override;
    std::unique_ptr<IFrameController> getNextFrame() override;
    void play() override;
    void gotoFinish() override;
    bool isOverlay() const override { return config_.overlay.has_value(); }
    const std::string& resourceName() const override { return config_.res; }
    void setOnBubble(BubbleHandler handler) override { onBubble_ = std::move(handler); }
    void setOnTimeForNextButton(std::function<void()> handler) override { onTimeForNextButton_ = std::move(handler); }
    void setOnPreviousFramesShift(ShiftHandler) override {}
    void destroy() override;

    // What the page does on each display frame while it plays (the clip's
    // enter-frame listener calls it).
    void onDisplayFrame();

    bool playing() const { return playing_; }
    bool finished() const { return finished_; }
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }

private:
    anim::MovieClip* timingTarget() const;
    void stopListening();

    FrameConfig config_;
    const IFrameConfigProvider& provider_;
    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<display::Sprite> placeholder_;
    runtime::ListenerId frameListener_ = 0;
    bool playing_ = false, finished_ = false, destroyed_ = false;
    bool nextCalled_ = false;  // the next button was called for by the page's frames
    FrameBubbleTracker tracker_;
    BubbleHandler onBubble_;
    std::function<void()> onTimeForNextButton_;
};

}  // namespace game
