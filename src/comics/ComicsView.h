#pragma once

#include <functional>
#include <memory>

#include "comics/NextFrameButton.h"
#include "display/DisplayObjectContainer.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The comics' screen area: the page, letterboxed and centred on the screen with
// bars on the long side, the bubbles over it and the next button in the
// bottom-right corner. Nothing outside the page is seen.
class ComicsView : public display::Sprite {
public:
    static constexpr const char* ON_NEXT_BUTTON = "onNextButton";
    static constexpr const char* ON_REWIND = "onRewind";
    static constexpr double SCALE = 1.4992503748125936;
    static constexpr double ORIGINAL_WIDTH = 1920, ORIGINAL_HEIGHT = 1080;
    static constexpr double NEXT_BUTTON_OFFSET_X = 275, NEXT_BUTTON_OFFSET_Y = 133;

    ComicsView();
    ~ComicsView() override;

    // A plain page replaces what was shown; an overlay page goes over it.
    void showFrame(const std::shared_ptr<display::DisplayObject>& view, bool overlay);
    void showBubble(const std::shared_ptr<display::DisplayObject>& view);
    // Empties the page and bubble areas.
    void clear();
    void showNextButton();
    void hideNextButton();
    void setNextButtonPosition(double x, double y);
    void setScreenSize(double width, double height);

    // A touch that begins on the page area; a press of the next button.
    void setOnRewind(std::function<void()> handler) { onRewind_ = std::move(handler); }
    void setOnNextButton(std::function<void()> handler) { onNextButton_ = std::move(handler); }

    void dispose() override;

    const std::shared_ptr<display::Sprite>& pageArea() const { return pageArea_; }
    const std::shared_ptr<display::Sprite>& bubbleArea() const { return bubbleArea_; }
    NextFrameButton* nextButton() const { return nextButton_.get(); }

private:
    std::shared_ptr<display::Sprite> pageArea_;
    std::shared_ptr<display::Sprite> bubbleArea_;
    std::shared_ptr<display::Sprite> controlArea_;
    std::unique_ptr<NextFrameButton> nextButton_;
    runtime::ListenerId touchListener_ = 0;
    std::function<void()> onRewind_, onNextButton_;
    bool disposed_ = false;
};

}  // namespace game
