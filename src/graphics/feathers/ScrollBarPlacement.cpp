/*
 * Places the background, blocker, view port and bars of a scroll container in one pass. The bars
 * are validated first, then the visible area is read from the container, and the positions below
 * are worked out from it. Null children are skipped.
 */
#include "graphics/feathers/ScrollBarPlacement.h"

#include <algorithm>

namespace game {

void ScrollBarPlacement::layout(ui::ScrollContainer& c, display::DisplayObject* viewPort, display::Quad* blocker,
                                ui::ScrollBar* h, ui::ScrollBar* v, const std::string& displayMode) const {
    if (c.backgroundSkin) {
        c.backgroundSkin->setX(0);
        c.backgroundSkin->setY(0);
        c.backgroundSkin->setWidth(c.controlWidth());
        c.backgroundSkin->setHeight(c.controlHeight());
    }
    if (h) h->validate();
    if (v) v->validate();
    const float left = c.leftViewPortOffset(), top = c.topViewPortOffset();
    const float visibleW = c.visibleWidth(), visibleH = c.visibleHeight();
    if (blocker) {
        blocker->setX(left);
        blocker->setY(top);
        // A side of the blocker is at least 1, even when the visible area has shrunk to nothing.
        blocker->setSize(std::max(1.0f, visibleW), std::max(1.0f, visibleH));
    }
    if (viewPort) {
        // Scrolling moves the view port the other way: with an offset of 10 and a scroll position
        // of 30 it stands at -20.
        viewPort->setX(left - static_cast<float>(c.horizontalScrollPosition()));
        viewPort->setY(top - static_cast<float>(c.verticalScrollPosition()));
    }
    auto shown = [](ui::ScrollBar* bar) { return bar && bar->visible(); };
    // Length of a sized bar. Outside "fixed" mode the padding comes off twice and a visible
    // crossing bar takes its thickness: 400 visible, padding 20 and a crossing bar of 16 give 400
    // - 40 - 16 = 344.
    auto length = [&](float visible, ui::ScrollBar* other, float otherThickness) {
        if (displayMode == "fixed") return visible;
        float l = visible - 2 * scrollBarPadding;
        if (shown(other)) l -= otherThickness;
        return l;
    };
    if (h) {
        if (scaleScrollBars || (sizeUnsetBars && h->controlWidth() <= 0))
            h->setSize(length(visibleW, v, v ? v->controlWidth() : 0), h->controlHeight());
        h->setX(left + (visibleW - h->controlWidth()) / 2);
        // Inside, the bar ends at the lower edge of the visible area; outside, it starts there.
        h->setY(top + visibleH - (scrollBarInside ? h->controlHeight() : 0));
        h->validate();
    }
    if (v) {
        if (scaleScrollBars || (sizeUnsetBars && v->controlHeight() <= 0))
            v->setSize(v->controlWidth(), length(visibleH, h, h ? h->controlHeight() : 0));
        // The left position counts from the container's padding, not from the view port's offset:
        // with padding 10 and a bar 16 wide, x is 10 inside and -6 outside.
        if (verticalScrollBarPosition == "left")
            v->setX(c.paddingLeft - (scrollBarInside ? 0 : v->controlWidth()));
        else
            v->setX(left + visibleW - (scrollBarInside ? v->controlWidth() : 0));
        v->setY(top + (visibleH - v->controlHeight()) / 2);
        v->validate();
    }
}

}  // namespace game
