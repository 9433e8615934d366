#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct ItemSize {
    double width = 0, height = 0;
};

struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class HorizontalAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom };

// The result of laying items out in a view port.
struct LayoutResult {
    std::vector<Placement> items;
    double contentWidth = 0, contentHeight = 0;
};

// Places items of known sizes; lists use the visible range to make renderers
// only for the items they can show.
class ILayout {
public:
    virtual ~ILayout() = default;
    virtual LayoutResult layout(const std::vector<ItemSize>& items, double viewportWidth,
                                double viewportHeight) const = 0;
    // The items [first, last) that touch the view port scrolled to (scrollX,
    // scrollY), with every item of `typical` size.
    virtual std::pair<std::size_t, std::size_t> visibleRange(std::size_t count, ItemSize typical, double viewportWidth,
                                                             double viewportHeight, double scrollX,
                                                             double scrollY) const = 0;
};

// Items one under the other.
class VerticalLayout : public ILayout {
public:
    double gap = 0;
    double paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    // Where a column shorter than the view port stands.
    VerticalAlign verticalAlign = VerticalAlign::Top;

    LayoutResult layout(const std::vector<ItemSize>& items, double viewportWidth,
                        double viewportHeight) const override;
    std::pair<std::size_t, std::size_t> visibleRange(std::size_t count, ItemSize typical, double viewportWidth,
                                                     double viewportHeight, double scrollX,
                                                     double scrollY) const override;
};

// Tiles of one size (the largest item's) in rows, left to right, then down.
class TiledRowsLayout : public ILayout {
public:
    double horizontalGap = 0, verticalGap = 0;
    double paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    // Where the block of tiles stands across the view port.
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    // Where an item stands inside its tile.
    HorizontalAlign tileHorizontalAlign = HorizontalAlign::Center;
    VerticalAlign tileVerticalAlign = VerticalAlign::Middle;
    // 0: as many columns as fit.
    std::size_t requestedColumnCount = 0;

    void setGap(double g) { horizontalGap = verticalGap = g; }
    std::size_t columnCount(double tileWidth, double viewportWidth) const;

    LayoutResult layout(const std::vector<ItemSize>& items, double viewportWidth,
                        double viewportHeight) const override;
    std::pair<std::size_t, std::size_t> visibleRange(std::size_t count, ItemSize typical, double viewportWidth,
                                                     double viewportHeight, double scrollX,
                                                     double scrollY) const override;
};

}  // namespace ui
