#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "dialogs/expert_levels/ExpertItems.h"

namespace game {

// Items of one kind in a grid of pages on a container of the expert-levels
// dialog: `columns` x `rows` items a page from the start position, one step
// across and down between them, and a page offset (0 or negative: the pages
// scrolled forward, negated). Owns its items: clearing or destroying it
// destroys them and takes their clips off the container.
class ItemsContainer {
public:
    struct Grid {
        int columns = 1, rows = 1;
        double startX = 0, startY = 0, stepX = 0, stepY = 0;
        int pageSize() const { return columns * rows; }
    };

    ItemsContainer(std::shared_ptr<display::DisplayObjectContainer> container, Grid grid);
    ~ItemsContainer();

    void setItems(std::vector<std::shared_ptr<BaseExpertItem>> items);
    // Destroys the items and takes their clips off the container.
    void clear();
    const std::vector<std::shared_ptr<BaseExpertItem>>& items() const { return items_; }
    const Grid& grid() const { return grid_; }

    int offset() const { return offset_; }
    // The item count over the page size, rounded up.
    int pages() const;
    bool hasNext() const { return pages() + offset_ > 1; }
    bool hasPrevious() const { return offset_ < 0; }
    // A page on or back; nothing past the last page or before the first.
    void next();
    void previous();
    // Opens the page that holds the item at `index`.
    void openAt(std::size_t index);

    // Where the item at list index `index` stands with page offset `offset`,
    // none when its slot lies outside the page.
    static std::optional<std::pair<double, double>> place(const Grid& grid, std::size_t index, int offset);

    // Runs after every change of the page (the dialog shows or hides its page buttons).
    std::function<void()> onPageChanged;

private:
    void layOut();

    std::shared_ptr<display::DisplayObjectContainer> container_;
    Grid grid_;
    std::vector<std::shared_ptr<BaseExpertItem>> items_;
    // Items cleared away are kept until the next filling: the click of one of
    // them may be what clears them, and its button is still running.
    std::vector<std::shared_ptr<BaseExpertItem>> retired_;
    int offset_ = 0;
};

}  // namespace game
