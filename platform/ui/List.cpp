/*
 * Shows a long run of items through a few reused renderers. Drawing measures one renderer, lays
 * every item out at that size, then asks the layout which indices are in view and hands them to
 * the recycler, which assigns or parks renderers. Scrolling repeats just that last step. Selection
 * is a set of indices held by the list, so it outlives a renderer's move to another item.
 */
#include "ui/List.h"

#include "display/TouchEvent.h"

namespace ui {

ItemRenderer::ItemRenderer() {
    addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) {
        auto touch = static_cast<display::TouchEvent&>(e).getTouch(this, display::TouchPhase::Ended);
        if (!touch || !owner_ || !owner_->isSelectable) return;
        if (owner_->scroller().lastTouchDragged()) return;  // a drag, not a tap
        if (!getBounds(this).contains(touch->getLocation(this))) return;
        owner_->toggle(index_);
    });
}

void ItemRenderer::assign(List* owner, int index, const std::any& data) {
    owner_ = owner;
    index_ = index;
    data_ = data;
    commitData();
}

// A reused renderer still holds its last item's state, so the hook runs only when the new item's
// state differs.
void ItemRenderer::setSelected(bool value) {
    if (value == selected_) return;
    selected_ = value;
    selectionChanged();
}

List::List() {
    layout = std::make_shared<VerticalLayout>();
    recycler_.create = [this] {
        auto r = itemRendererFactory ? itemRendererFactory() : std::make_shared<ItemRenderer>();
        viewPort_->addChild(r);
        return r;
    };
    recycler_.assign = [this](ItemRenderer& r, std::size_t i) {
        r.setVisible(true);
        r.assign(this, static_cast<int>(i), items_[i]);
        r.setSelected(selected_.count(static_cast<int>(i)) != 0);
        const Placement& p = placements_.items[i];
        r.setX(static_cast<float>(p.x));
        r.setY(static_cast<float>(p.y));
    };
    // A parked renderer stays a hidden child of the view port, so reusing it needs no second
    // addChild.
    recycler_.park = [](ItemRenderer& r) { r.setVisible(false); };
}

void List::setDataProvider(std::vector<std::any> items) {
    items_ = std::move(items);
    selected_.clear();
    typical_ = {};  // measured again from the new first item
    recycler_.invalidate();
    invalidate();
}

void List::measureContent(float& width, float& height) {
    if (typical_.width <= 0 && typical_.height <= 0 && !items_.empty()) {
        // The first renderer made gives every item's size.
        auto probe = recycler_.create();
        probe->assign(this, 0, items_[0]);
        probe->validate();
        typical_ = {probe->controlWidth() > 0 ? probe->controlWidth() : probe->width(),
                    probe->controlHeight() > 0 ? probe->controlHeight() : probe->height()};
        probe->removeFromParent(true);
    }
    placements_ = layout->layout(std::vector<ItemSize>(items_.size(), typical_), visibleWidth(), visibleHeight());
    width = static_cast<float>(placements_.contentWidth);
    height = static_cast<float>(placements_.contentHeight);
    // Placements may have changed, so all renderers go idle here and draw() assigns them afresh.
    recycler_.invalidate();
}

void List::draw() {
    // The base draw calls measureContent(), which fills placements_; the renderers are positioned
    // from it, so they come second.
    ScrollContainer::draw();
    updateRenderers();
}

void List::updateRenderers() {
    if (items_.empty()) {
        recycler_.update(0, 0);
        return;
    }
    auto range = layout->visibleRange(items_.size(), typical_, visibleWidth(), visibleHeight(),
                                      horizontalScrollPosition(), verticalScrollPosition());
    recycler_.update(range.first, range.second);
}

void List::setSelectedIndex(int index) {
    selected_.clear();
    if (index >= 0 && index < static_cast<int>(items_.size())) selected_.insert(index);
    selectionChanged();
}

void List::setSelectedIndices(const std::vector<int>& indices) {
    selected_.clear();
    // Without multiple selection the first valid index wins: {9, 2, 4} over five items selects
    // only 2.
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(items_.size())) {
            selected_.insert(i);
            if (!allowMultipleSelection) break;
        }
    selectionChanged();
}

void List::toggle(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    if (allowMultipleSelection) {
        if (!selected_.erase(index)) selected_.insert(index);
    } else {
        // In single mode, toggling the selected item keeps it and sends no change event.
        if (selected_.count(index)) return;
        selected_ = {index};
    }
    selectionChanged();
}

void List::selectionChanged() {
    // Items without a renderer pick up their state in recycler_.assign when they come into view.
    for (auto& [i, r] : recycler_.active()) r->setSelected(selected_.count(static_cast<int>(i)) != 0);
    dispatchEventWith(CHANGE);
}

}  // namespace ui
