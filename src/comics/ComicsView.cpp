/*
 * Stacks three areas, page, bubbles and controls, and turns touches into the two handlers set by
 * the owner. Its content is laid out in the original art size divided by SCALE, about 1280.64 by
 * 720.36, and setScreenSize fits that to the screen.
 */
#include "comics/ComicsView.h"

#include <algorithm>

#include "display/TouchEvent.h"

namespace game {

ComicsView::ComicsView() {
    setName("comics");
    pageArea_ = std::make_shared<display::Sprite>();
    pageArea_->setName("comics_page");
    pageArea_->setTouchGroup(true);
    bubbleArea_ = std::make_shared<display::Sprite>();
    // Lets a tap on a bubble reach the page below it.
    bubbleArea_->setTouchable(false);
    controlArea_ = std::make_shared<display::Sprite>();
    addChild(pageArea_);
    addChild(bubbleArea_);
    addChild(controlArea_);
    nextButton_ = NextFrameButton::create();
    // The button may not have been created, so each use of it is guarded.
    if (nextButton_) {
        nextButton_->target()->setName("btn_comics_next");
        controlArea_->addChild(nextButton_->target());
        nextButton_->setSelectHandler([this] {
            if (onNextButton_) onNextButton_();
        });
    }
    touchListener_ = pageArea_->addEventListener(display::TouchEvent::TOUCH, [this](runtime::Event& event) {
        auto* touch = dynamic_cast<display::TouchEvent*>(&event);
        // Only the beginning of a touch counts, so moving or lifting the finger does not rewind
        // again.
        if (touch && touch->getTouch(pageArea_.get(), display::TouchPhase::Began) && onRewind_) onRewind_();
    });
    setClipRect(display::Rectangle(0, 0, float(ORIGINAL_WIDTH / SCALE), float(ORIGINAL_HEIGHT / SCALE)));
}

ComicsView::~ComicsView() { dispose(); }

void ComicsView::showFrame(const std::shared_ptr<display::DisplayObject>& view, bool overlay) {
    if (!overlay) clear();
    if (view) pageArea_->addChild(view);
}

void ComicsView::showBubble(const std::shared_ptr<display::DisplayObject>& view) {
    if (view) bubbleArea_->addChild(view);
}

void ComicsView::clear() {
    pageArea_->removeChildren();
    bubbleArea_->removeChildren();
}

void ComicsView::showNextButton() {
    if (nextButton_) nextButton_->show();
}

void ComicsView::hideNextButton() {
    if (nextButton_) nextButton_->hide();
}

void ComicsView::setNextButtonPosition(double x, double y) {
    if (!nextButton_ || !nextButton_->target()) return;
    nextButton_->target()->setX(float(x));
    nextButton_->target()->setY(float(y));
}

void ComicsView::setScreenSize(double width, double height) {
    // The smaller ratio makes the whole page fit. On a 1600 by 720 screen the ratios are 0.833 and
    // 0.667, so the scale is about 0.9995 and the page is 1280 wide.
    const double scale = SCALE * std::min(width / ORIGINAL_WIDTH, height / ORIGINAL_HEIGHT);
    // An empty screen size keeps the previous layout and avoids the divisions by zero below.
    if (scale <= 0) return;
    setScale(float(scale));
    setPivotY(float(-(height - scale * ORIGINAL_HEIGHT / SCALE) / 2 / scale));
    // A negative pivot pushes the content right. The pivot is in unscaled units, hence the last
    // division: bars of 160 on that 1600-wide screen need a pivot of about -160.08.
    setPivotX(float(-(width - scale * ORIGINAL_WIDTH / SCALE) / 2 / scale));
    // Gives about (1097.2, 631.6) in the view's own units, so the button scales with the page.
    setNextButtonPosition((ORIGINAL_WIDTH - NEXT_BUTTON_OFFSET_X) / SCALE,
                          (ORIGINAL_HEIGHT - NEXT_BUTTON_OFFSET_Y) / SCALE);
    setClipRect(display::Rectangle(0, 0, float(ORIGINAL_WIDTH / SCALE), float(ORIGINAL_HEIGHT / SCALE)));
}

void ComicsView::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // The listener captures this view, so it must not outlive it on the page area.
    if (touchListener_) pageArea_->removeEventListener(touchListener_);
    touchListener_ = 0;
    onRewind_ = nullptr;
    onNextButton_ = nullptr;
    // The button may be disposed from its own press: it is kept until the view goes.
    if (nextButton_) nextButton_->destroy();
    clear();
    display::Sprite::dispose();
}

}  // namespace game
