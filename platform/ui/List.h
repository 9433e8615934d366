#pragma once

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ui/RendererRecycler.h"
#include "ui/ScrollContainer.h"

namespace ui {

class List;

// One row (or tile) of a list: shows the item it is given. Renderers are
// reused as the list scrolls, so `commitData` may be called many times with
// different items.
class ItemRenderer : public Control {
public:
    ItemRenderer();
    int index() const { return index_; }
    const std::any& data() const { return data_; }
    bool isSelected() const { return selected_; }
    List* owner() const { return owner_; }

    void assign(List* owner, int index, const std::any& data);
    void setSelected(bool value);

protected:
    // Shows `data()`; the default does nothing.
    virtual void commitData() {}
    virtual void selectionChanged() {}

private:
    List* owner_ = nullptr;
    int index_ = -1;
    std::any data_;
    bool selected_ = false;
};

// A scrolling list of items drawn by reused item renderers: only the items in
// view have renderers. Items are laid out by `layout` (a vertical layout by
// default) at the size of the first renderer made. A tap on a renderer
// selects its item ("change"); a drag never does.
class List : public ScrollContainer {
public:
    static constexpr const char* CHANGE = "change";

    List();

    std::function<std::shared_ptr<ItemRenderer>()> itemRendererFactory;
    void setDataProvider(std::vector<std::any> items);
    const std::vector<std::any>& dataProvider() const { return items_; }

    bool isSelectable = true;
    bool allowMultipleSelection = false;
    int selectedIndex() const { return selected_.empty() ? -1 : *selected_.begin(); }
    std::vector<int> selectedIndices() const { return {selected_.begin(), selected_.end()}; }
    void setSelectedIndex(int index);
    void setSelectedIndices(const std::vector<int>& indices);
    void toggle(int index);

    ItemRenderer* rendererFor(int index) const { return recycler_.rendererFor(static_cast<std::size_t>(index)); }
    std::size_t renderersMade() const { return recycler_.created(); }
    std::size_t renderersActive() const { return recycler_.active().size(); }
    // Shows every visible item's data again (after the items changed in place).
    void refreshRenderers() { recycler_.refresh(); }

protected:
    void draw() override;
    void measureContent(float& width, float& height) override;
    void scrolled() override { updateRenderers(); }

private:
    void updateRenderers();
    void selectionChanged();
    std::vector<std::any> items_;
    std::set<int> selected_;
    RendererRecycler<ItemRenderer> recycler_;
    ItemSize typical_;
    LayoutResult placements_;
};

}  // namespace ui
