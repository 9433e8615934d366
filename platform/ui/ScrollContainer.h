#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/Mesh.h"
#include "ui/Control.h"
#include "ui/Layout.h"
#include "ui/ScrollBar.h"
#include "ui/Scroller.h"

namespace ui {

// A view port over content that is larger than it, scrolled by touch (drag
// and throw), by scroll bars, or both. While a drag is under way a touch
// blocker covers the content, so its items do not take the drag as a tap.
//
// Scroll bars: display mode "fixed" (the bars take room beside the view port),
// "fixedFloat" (they float over the content and stay shown), "float" (they
// float and show while scrolling) or "none". Interaction mode "touch",
// "scrollBars" or "touchAndScrollBars".
class ScrollContainer : public Control {
public:
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";
    using ScrollBarFactory = std::function<std::shared_ptr<ScrollBar>()>;

    ScrollContainer();

    // Content ---------------------------------------------------------------
    display::Sprite& viewPort() { return *viewPort_; }
    void addContent(std::shared_ptr<display::DisplayObject> child);
    // Lays the content out; without one the content keeps its own places.
    std::shared_ptr<ILayout> layout;
    std::shared_ptr<display::DisplayObject> backgroundSkin;

    float paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;

    // Scrolling ----------------------------------------------------------------
    ScrollPolicy horizontalScrollPolicy = ScrollPolicy::Auto;
    ScrollPolicy verticalScrollPolicy = ScrollPolicy::Auto;
    std::string scrollBarDisplayMode = "float";
    std::string interactionMode = "touch";
    ScrollBarFactory horizontalScrollBarFactory;
    ScrollBarFactory verticalScrollBarFactory;

    double horizontalScrollPosition() const { return scroller_.horizontalScrollPosition(); }
    double verticalScrollPosition() const { return scroller_.verticalScrollPosition(); }
    double maxHorizontalScrollPosition() const { return scroller_.maxHorizontalScrollPosition(); }
    double maxVerticalScrollPosition() const { return scroller_.maxVerticalScrollPosition(); }
    void scrollToPosition(double x, double y, double seconds = 0);
    bool isScrolling() const { return scroller_.isScrolling(); }
    Scroller& scroller() { return scroller_; }

    ScrollBar* horizontalScrollBar() const { return hBar_.get(); }
    ScrollBar* verticalScrollBar() const { return vBar_.get(); }
    const display::Quad* touchBlocker() const { return blocker_.get(); }

    // Offsets of the view port inside the control and its visible size.
    float leftViewPortOffset() const { return leftOffset_; }
    float topViewPortOffset() const { return topOffset_; }
    float visibleWidth() const { return visibleW_; }
    float visibleHeight() const { return visibleH_; }

protected:
    void draw() override;
    // Measures the content, in the view port's space.
    virtual void measureContent(float& width, float& height);
    // Places the view port, the bars, the background and the touch blocker;
    // subclasses may place the bars their own way.
    virtual void layoutChildren();
    // Called whenever the scroll position changed.
    virtual void scrolled() {}
    bool scrollBarsFloat() const { return scrollBarDisplayMode != "fixed"; }
    bool touchScrolls() const { return interactionMode != "scrollBars"; }
    bool barsScroll() const { return interactionMode != "touch"; }

    std::shared_ptr<display::Sprite> viewPort_;
    std::shared_ptr<ScrollBar> hBar_, vBar_;
    std::shared_ptr<display::Quad> blocker_;
    Scroller scroller_;

private:
    void onTouch(runtime::Event& e);
    void syncBars();
    float leftOffset_ = 0, topOffset_ = 0, visibleW_ = 0, visibleH_ = 0;
    bool syncing_ = false;
};

}  // namespace ui
