/*
 * Connects touches and scroll bars to one Scroller, and moves and clips the view port to match its
 * position. The draw pass runs in a fixed order: make the bars, work out the visible size, measure
 * the content, give both sizes to the scroller, then place the children. Touches and bar changes
 * go into the scroller; its callbacks move the view port, update the bars and send the events.
 * Subclasses hook in by measuring content, placing children or reacting to each scroll.
 */
#include "ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "display/DisplayEvent.h"
#include "display/TouchEvent.h"

namespace ui {

ScrollContainer::ScrollContainer() : viewPort_(std::make_shared<display::Sprite>()) {
    addChild(viewPort_);
    blocker_ = std::make_shared<display::Quad>(1, 1, 0);
    blocker_->setAlpha(0);
    blocker_->setVisible(false);
    // Added after the view port, so it lies above the content when made visible.
    addChild(blocker_);
    scroller_.onScroll = [this] {
        // The view port moves against the scroll position: with a left offset of 10 and a position
        // of 50 it stands at -40. syncBars() moves the clip rectangle to 50 in the view port's own
        // space, so the visible window stays at 10.
        viewPort_->setX(leftOffset_ - static_cast<float>(scroller_.horizontalScrollPosition()));
        viewPort_->setY(topOffset_ - static_cast<float>(scroller_.verticalScrollPosition()));
        syncBars();
        scrolled();
        dispatchEventWith(SCROLL);
    };
    scroller_.onScrollStart = [this] {
        syncBars();  // floating bars show while scrolling
        dispatchEventWith(SCROLL_START);
    };
    scroller_.onScrollComplete = [this] {
        // After a throw the blocker stays up past the end of the touch, and comes down here.
        blocker_->setVisible(false);
        syncBars();
        dispatchEventWith(SCROLL_COMPLETE);
    };
    // Touches on the content reach the container before its items (capture), so a drag can take them over.
    addCaptureListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
    addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event& e) {
        scroller_.advanceTime(static_cast<display::EnterFrameEvent&>(e).passedTime());
    });
}

void ScrollContainer::addContent(std::shared_ptr<display::DisplayObject> child) {
    viewPort_->addChild(std::move(child));
    invalidate();
}

void ScrollContainer::scrollToPosition(double x, double y, double seconds) {
    // Brings the view port and content sizes up to date first, so that the scroller works with
    // current limits.
    validate();
    scroller_.scrollToPosition(x, y, seconds);
}

void ScrollContainer::measureContent(float& width, float& height) {
    if (layout) {
        std::vector<ItemSize> sizes;
        for (int i = 0; i < viewPort_->numChildren(); ++i) {
            auto c = viewPort_->getChildAt(i);
            sizes.push_back({c->width(), c->height()});
        }
        // Uses the visible size that draw() has just set. The result is matched to the children by
        // index, so the sizes must be gathered in child order.
        LayoutResult r = layout->layout(sizes, visibleW_, visibleH_);
        for (int i = 0; i < viewPort_->numChildren(); ++i) {
            auto c = viewPort_->getChildAt(i);
            c->setX(static_cast<float>(r.items[static_cast<std::size_t>(i)].x));
            c->setY(static_cast<float>(r.items[static_cast<std::size_t>(i)].y));
        }
        width = static_cast<float>(r.contentWidth);
        height = static_cast<float>(r.contentHeight);
        return;
    }
    // Without a layout the extent is the furthest right and bottom edge, counted from the origin:
    // a child at x 100 and 50 wide gives a width of 150. Parts at negative coordinates add
    // nothing.
    width = height = 0;
    for (int i = 0; i < viewPort_->numChildren(); ++i) {
        auto c = viewPort_->getChildAt(i);
        display::Rectangle b = c->getBounds(viewPort_.get());
        width = std::max(width, b.right());
        height = std::max(height, b.bottom());
    }
}

void ScrollContainer::draw() {
    // The parent check keeps later draws from adding the skin again; index 0 puts it behind
    // everything else.
    if (backgroundSkin && backgroundSkin->parent() != this) addChildAt(backgroundSkin, 0);
    scroller_.horizontalScrollPolicy = horizontalScrollPolicy;
    scroller_.verticalScrollPolicy = verticalScrollPolicy;
    // A bar is made on the first draw that allows one and is then kept, so later draws do not call
    // the factory again.
    if (!hBar_ && horizontalScrollBarFactory && horizontalScrollPolicy != ScrollPolicy::Off &&
        scrollBarDisplayMode != "none") {
        hBar_ = horizontalScrollBarFactory();
        hBar_->direction = ScrollBar::Direction::Horizontal;
        hBar_->addEventListener(ScrollBar::CHANGE, [this](runtime::Event&) {
            // syncBars() also triggers this event; the flag keeps those changes from being sent
            // back to the scroller.
            if (!syncing_ && barsScroll()) scroller_.scrollTo(hBar_->value(), scroller_.verticalScrollPosition());
        });
        addChild(hBar_);
    }
    if (!vBar_ && verticalScrollBarFactory && verticalScrollPolicy != ScrollPolicy::Off &&
        scrollBarDisplayMode != "none") {
        vBar_ = verticalScrollBarFactory();
        vBar_->direction = ScrollBar::Direction::Vertical;
        vBar_->addEventListener(ScrollBar::CHANGE, [this](runtime::Event&) {
            if (!syncing_ && barsScroll()) scroller_.scrollTo(scroller_.horizontalScrollPosition(), vBar_->value());
        });
        addChild(vBar_);
    }
    // The bars are validated before their thickness is read below, since an unsized bar is
    // measured by what it draws.
    if (hBar_) hBar_->validate();
    if (vBar_) vBar_->validate();
    leftOffset_ = paddingLeft;
    topOffset_ = paddingTop;
    visibleW_ = std::max(0.0f, controlWidth() - paddingLeft - paddingRight);
    visibleH_ = std::max(0.0f, controlHeight() - paddingTop - paddingBottom);
    // Only fixed bars take room: a control 300 wide with 10 of padding on each side and a bar 8
    // wide shows 272 of content.
    if (!scrollBarsFloat()) {
        // A bar's thickness: the size it was given, else what it draws.
        if (vBar_) visibleW_ = std::max(0.0f, visibleW_ - (vBar_->controlWidth() > 0 ? vBar_->controlWidth() : vBar_->width()));
        if (hBar_) visibleH_ = std::max(0.0f, visibleH_ - (hBar_->controlHeight() > 0 ? hBar_->controlHeight() : hBar_->height()));
    }
    float cw = 0, ch = 0;
    measureContent(cw, ch);
    scroller_.setViewport(visibleW_, visibleH_);
    // Content is reported as at least the view port's size, so short content leaves no distance to
    // scroll.
    scroller_.setContent(std::max(cw, visibleW_), std::max(ch, visibleH_));
    viewPort_->setClipRect(display::Rectangle(static_cast<float>(scroller_.horizontalScrollPosition()),
                                              static_cast<float>(scroller_.verticalScrollPosition()), visibleW_,
                                              visibleH_));
    layoutChildren();
    syncBars();
}

void ScrollContainer::layoutChildren() {
    if (backgroundSkin) {
        backgroundSkin->setX(0);
        backgroundSkin->setY(0);
        backgroundSkin->setWidth(controlWidth());
        backgroundSkin->setHeight(controlHeight());
    }
    blocker_->setX(leftOffset_);
    blocker_->setY(topOffset_);
    // The blocker is kept at least 1 by 1 even when padding or bars use up the whole control.
    blocker_->setSize(std::max(1.0f, visibleW_), std::max(1.0f, visibleH_));
    viewPort_->setX(leftOffset_ - static_cast<float>(scroller_.horizontalScrollPosition()));
    viewPort_->setY(topOffset_ - static_cast<float>(scroller_.verticalScrollPosition()));
    if (vBar_) {
        if (scrollBarsFloat()) vBar_->setSize(vBar_->controlWidth() > 0 ? vBar_->controlWidth() : 8, visibleH_);
        else vBar_->setSize(vBar_->controlWidth() > 0 ? vBar_->controlWidth() : 8, visibleH_);
        // A floating bar covers the view port's right edge, while a fixed one starts just past it,
        // in the room draw() set aside. With an offset of 10 and 272 visible, a fixed bar stands
        // at 282.
        vBar_->setX(leftOffset_ + visibleW_ - (scrollBarsFloat() ? vBar_->controlWidth() : 0));
        vBar_->setY(topOffset_);
        vBar_->validate();
    }
    if (hBar_) {
        hBar_->setSize(visibleW_, hBar_->controlHeight() > 0 ? hBar_->controlHeight() : 8);
        hBar_->setX(leftOffset_);
        hBar_->setY(topOffset_ + visibleH_ - (scrollBarsFloat() ? hBar_->controlHeight() : 0));
        hBar_->validate();
    }
}

void ScrollContainer::syncBars() {
    syncing_ = true;
    viewPort_->setClipRect(display::Rectangle(static_cast<float>(scroller_.horizontalScrollPosition()),
                                              static_cast<float>(scroller_.verticalScrollPosition()), visibleW_,
                                              visibleH_));
    if (vBar_) {
        // `page` is a plain field, so it is set before setRange(), which invalidates the bar. The
        // range comes before the value because setValue() clamps to it; a range that shrinks can
        // already change the value and send an event, which syncing_ covers.
        vBar_->page = visibleH_;
        vBar_->setRange(0, scroller_.maxVerticalScrollPosition());
        vBar_->setValue(scroller_.verticalScrollPosition());
        vBar_->setVisible(scrollBarDisplayMode != "float" || scroller_.isScrolling());
    }
    if (hBar_) {
        hBar_->page = visibleW_;
        hBar_->setRange(0, scroller_.maxHorizontalScrollPosition());
        hBar_->setValue(scroller_.horizontalScrollPosition());
        hBar_->setVisible(scrollBarDisplayMode != "float" || scroller_.isScrolling());
    }
    syncing_ = false;
}

void ScrollContainer::onTouch(runtime::Event& e) {
    if (!touchScrolls() || !isEnabled()) return;
    auto& te = static_cast<display::TouchEvent&>(e);
    auto touch = te.getTouch(this);
    if (!touch) return;
    // Touches on the scroll bars are theirs.
    if ((vBar_ && touch->isTouching(vBar_.get())) || (hBar_ && touch->isTouching(hBar_.get()))) return;
    validate();
    // Touch timestamps are in seconds and the scroller takes milliseconds: 1.5 becomes 1500.
    const auto ms = static_cast<int64_t>(touch->timestamp() * 1000);
    // Global coordinates do not shift as the view port moves under the finger.
    const float x = touch->globalX(), y = touch->globalY();
    switch (touch->phase()) {
        case display::TouchPhase::Began: scroller_.touchBegan(x, y, ms); break;
        case display::TouchPhase::Moved:
            scroller_.touchMoved(x, y, ms);
            // Raised only once the scroller calls the movement a drag, so a plain tap still
            // reaches the item under it.
            if (scroller_.isDragging()) blocker_->setVisible(true);
            break;
        case display::TouchPhase::Ended:
            scroller_.touchEnded(x, y, ms);
            // If the content is still gliding after release, the blocker stays until
            // onScrollComplete hides it.
            if (!scroller_.isScrolling()) blocker_->setVisible(false);
            break;
        default: break;
    }
}

}  // namespace ui
