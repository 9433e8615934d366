#pragma once

#include <memory>

#include "comics/FrameController.h"
#include "comics/OverlayView.h"
#include "tween/Tween.h"

namespace game {

// Slides an overlay page in from beyond the right edge over the pages before
// it, along its slanted edge, then plays it as a plain page.
class FrameOverlayController : public IFrameController {
public:
    static constexpr double SLIDE_TIME = 0.9;
    // The page in page units: the art's 1920 x 1080 shown at 0.667.
    static constexpr double FRAME_SCALE = 1.4992503748125936;
    static constexpr double FRAME_WIDTH = 1920 / FRAME_SCALE;
    static constexpr double FRAME_HEIGHT = 1080 / FRAME_SCALE;

    // Throws std::invalid_argument for a page without an overlay section.
    FrameOverlayController(const FrameConfig& config, const IFrameConfigProvider& provider);
    ~FrameOverlayController() override;

    std::shared_ptr<display::DisplayObject> getView() override;
    std::unique_ptr<IFrameController> getNextFrame() override { return inner_.getNextFrame(); }
    void play() override;
    void gotoFinish() override;
    bool isOverlay() const override { return true; }
    const std::string& resourceName() const override { return inner_.resourceName(); }
    void setOnBubble(BubbleHandler handler) override { inner_.setOnBubble(std::move(handler)); }
    void setOnTimeForNextButton(std::function<void()> handler) override {
        inner_.setOnTimeForNextButton(std::move(handler));
    }
    void setOnPreviousFramesShift(ShiftHandler handler) override { onShift_ = std::move(handler); }
    void destroy() override;

    bool movingIn() const { return movingIn_; }
    bool movedIn() const { return movedIn_; }
    FrameController& inner() { return inner_; }
    const std::shared_ptr<OverlayView>& overlayView() const { return overlayView_; }

private:
    void onMovedIn();

    FrameController inner_;
    OverlayConfig overlay_;
    std::shared_ptr<display::Sprite> container_;
    std::shared_ptr<OverlayView> overlayView_;
    tween::Tween slide_;
    bool movingIn_ = false, movedIn_ = false, destroyed_ = false;
    ShiftHandler onShift_;
};

}  // namespace game
