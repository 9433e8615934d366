#include "dialogs/expert_levels/ItemsContainer.h"

namespace game {

ItemsContainer::ItemsContainer(std::shared_ptr<display::DisplayObjectContainer> container, Grid grid)
    : container_(std::move(container)), grid_(grid) {
    if (grid_.columns < 1) grid_.columns = 1;
    if (grid_.rows < 1) grid_.rows = 1;
}

ItemsContainer::~ItemsContainer() { clear(); }

void ItemsContainer::setItems(std::vector<std::shared_ptr<BaseExpertItem>> items) {
    retired_.clear();
    clear();
    items_ = std::move(items);
    if (container_)
        for (const auto& item : items_)
            if (item && item->clip()) container_->addChild(item->clip());
    layOut();
}

void ItemsContainer::clear() {
    for (const auto& item : items_) {
        if (!item) continue;
        if (item->clip()) item->clip()->removeFromParent();
        item->destroy();
        retired_.push_back(item);
    }
    items_.clear();
    offset_ = 0;
}

int ItemsContainer::pages() const {
    const int size = grid_.pageSize();
    return (int(items_.size()) + size - 1) / size;
}

void ItemsContainer::next() {
    if (!hasNext()) return;
    --offset_;
    layOut();
}

void ItemsContainer::previous() {
    if (!hasPrevious()) return;
    ++offset_;
    layOut();
}

void ItemsContainer::openAt(std::size_t index) {
    offset_ = index < items_.size() ? -int(index / std::size_t(grid_.pageSize())) : 0;
    layOut();
}

std::optional<std::pair<double, double>> ItemsContainer::place(const Grid& grid, std::size_t index, int offset) {
    const long long slot = static_cast<long long>(index) + static_cast<long long>(offset) * grid.pageSize();
    if (slot < 0 || slot >= grid.pageSize()) return std::nullopt;
    const int column = int(slot % grid.columns), row = int(slot / grid.columns);
    return std::make_pair(grid.startX + column * grid.stepX, grid.startY + row * grid.stepY);
}

void ItemsContainer::layOut() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& clip = items_[i] ? items_[i]->clip() : nullptr;
        if (!clip) continue;
        const auto at = place(grid_, i, offset_);
        clip->setVisible(at.has_value());
        if (at) {
            clip->setX(float(at->first));
            clip->setY(float(at->second));
        }
    }
    if (onPageChanged) onPageChanged();
}

}  // namespace game
