/*
 * Computes item positions and content size for a vertical list and for a grid of equal tiles
 * filled row by row. `layout` places every item from its measured size, while `visibleRange`
 * estimates from one typical size which indices a scrolled viewport covers, without measuring the
 * rest. Ranges are half-open: the first index is included, the last is not. The methods are const
 * and keep nothing between calls, so callers must pass matching sizes to both.
 */
#include "ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace ui {

LayoutResult VerticalLayout::layout(const std::vector<ItemSize>& items, double viewportWidth,
                                    double viewportHeight) const {
    LayoutResult r;
    double innerWidth = std::max(0.0, viewportWidth - paddingLeft - paddingRight);
    double y = paddingTop;
    double widest = 0;
    for (const auto& it : items) {
        Placement p{paddingLeft, y, it.width, it.height};
        switch (horizontalAlign) {
            case HorizontalAlign::Left: break;
            case HorizontalAlign::Center: p.x = paddingLeft + (innerWidth - it.width) / 2; break;
            case HorizontalAlign::Right: p.x = paddingLeft + innerWidth - it.width; break;
            case HorizontalAlign::Justify: p.width = innerWidth; break;
        }
        // Uses the placed width, so a justified item's own width does not widen the content.
        widest = std::max(widest, p.width);
        r.items.push_back(p);
        y += it.height + gap;
    }
    // Takes back the gap added after the last item. With padding 10, gap 5 and two items 20 high,
    // y ends at 60, the bottom is 55 and the content height 65.
    double bottom = items.empty() ? paddingTop : y - gap;
    r.contentHeight = bottom + paddingBottom;
    r.contentWidth = std::max(viewportWidth, widest + paddingLeft + paddingRight);
    if (r.contentHeight < viewportHeight && verticalAlign != VerticalAlign::Top) {
        // Only content shorter than the viewport is shifted: 65 in a viewport of 100 moves down 35
        // for bottom, 17.5 for middle.
        double shift = viewportHeight - r.contentHeight;
        if (verticalAlign == VerticalAlign::Middle) shift /= 2;
        for (auto& p : r.items) p.y += shift;
    }
    return r;
}

std::pair<std::size_t, std::size_t> VerticalLayout::visibleRange(std::size_t count, ItemSize typical, double,
                                                                 double viewportHeight, double,
                                                                 double scrollY) const {
    double step = typical.height + gap;
    // Without a positive step no index can be derived from the scroll position, so the whole list
    // is reported.
    if (count == 0 || step <= 0) return {0, count};
    double top = scrollY - paddingTop;
    // With step 25, top padding 10, scroll 60 and viewport 100, top is 50 and the range is 2 to 6.
    // Item 2 starts at 60, and item 6 would start at 160, just below the view.
    auto first = static_cast<long>(std::floor(top / step));
    auto last = static_cast<long>(std::ceil((top + viewportHeight) / step));
    first = std::clamp(first, 0L, static_cast<long>(count));
    last = std::clamp(last, first, static_cast<long>(count));
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

std::size_t TiledRowsLayout::columnCount(double tileWidth, double viewportWidth) const {
    if (requestedColumnCount > 0) return requestedColumnCount;
    double inner = viewportWidth - paddingLeft - paddingRight;
    if (tileWidth + horizontalGap <= 0) return 1;
    // A row has one gap fewer than tiles, so one gap is added to the width first: 320 wide with
    // tiles of 100 and gap 10 gives 330 / 110 = 3.
    auto n = static_cast<long>(std::floor((inner + horizontalGap) / (tileWidth + horizontalGap)));
    // At least one column, even when a tile is wider than the viewport, because callers divide by
    // this count.
    return n < 1 ? 1 : static_cast<std::size_t>(n);
}

LayoutResult TiledRowsLayout::layout(const std::vector<ItemSize>& items, double viewportWidth,
                                     double viewportHeight) const {
    LayoutResult r;
    double tileW = 0, tileH = 0;
    for (const auto& it : items) {
        tileW = std::max(tileW, it.width);
        tileH = std::max(tileH, it.height);
    }
    std::size_t columns = columnCount(tileW, viewportWidth);
    // Aligns only the columns really filled: two items in a three-column grid are centred as a
    // block of two. The minimum of 1 keeps the unsigned `used - 1` from wrapping.
    std::size_t used = std::min(columns, std::max<std::size_t>(items.size(), 1));
    double blockWidth = static_cast<double>(used) * tileW + static_cast<double>(used - 1) * horizontalGap;
    double inner = viewportWidth - paddingLeft - paddingRight;
    double left = paddingLeft;
    // The offset never goes negative, so a block wider than the viewport starts at the left
    // padding and extends the content width instead.
    if (horizontalAlign == HorizontalAlign::Center) left += std::max(0.0, (inner - blockWidth) / 2);
    else if (horizontalAlign == HorizontalAlign::Right) left += std::max(0.0, inner - blockWidth);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::size_t row = i / columns, col = i % columns;
        double tx = left + static_cast<double>(col) * (tileW + horizontalGap);
        double ty = paddingTop + static_cast<double>(row) * (tileH + verticalGap);
        const ItemSize& it = items[i];
        Placement p{tx, ty, it.width, it.height};
        // Aligns the item inside its tile, which is as large as the widest and the tallest item.
        if (tileHorizontalAlign == HorizontalAlign::Center) p.x += (tileW - it.width) / 2;
        else if (tileHorizontalAlign == HorizontalAlign::Right) p.x += tileW - it.width;
        else if (tileHorizontalAlign == HorizontalAlign::Justify) p.width = tileW;
        if (tileVerticalAlign == VerticalAlign::Middle) p.y += (tileH - it.height) / 2;
        else if (tileVerticalAlign == VerticalAlign::Bottom) p.y += tileH - it.height;
        r.items.push_back(p);
    }
    // Rounds up: 7 items in 3 columns make 9 / 3 = 3 rows. Zero rows is handled apart below, since
    // `rows - 1` would wrap.
    std::size_t rows = items.empty() ? 0 : (items.size() + columns - 1) / columns;
    r.contentHeight = paddingTop + paddingBottom +
                      (rows == 0 ? 0 : static_cast<double>(rows) * tileH + static_cast<double>(rows - 1) * verticalGap);
    r.contentWidth = std::max(viewportWidth, left + blockWidth + paddingRight);
    (void)viewportHeight;
    return r;
}

std::pair<std::size_t, std::size_t> TiledRowsLayout::visibleRange(std::size_t count, ItemSize typical,
                                                                  double viewportWidth, double viewportHeight, double,
                                                                  double scrollY) const {
    double step = typical.height + verticalGap;
    if (count == 0 || step <= 0) return {0, count};
    // Agrees with `layout` only if the typical width gives the same column count as the widest
    // item does.
    std::size_t columns = columnCount(typical.width, viewportWidth);
    double top = scrollY - paddingTop;
    auto firstRow = static_cast<long>(std::floor(top / step));
    auto lastRow = static_cast<long>(std::ceil((top + viewportHeight) / step));
    long total = static_cast<long>(count);
    // Whole rows become item indices: with 3 columns and 10 items, rows 2 to 4 give 6 to 12,
    // clamped to 6 to 10.
    long first = std::clamp(firstRow * static_cast<long>(columns), 0L, total);
    long last = std::clamp(lastRow * static_cast<long>(columns), first, total);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

}  // namespace ui
