/*
 * Builds a help page on demand and lays it out. The first content() call creates the container,
 * runs `initialize` to open groups and add items, and then calls arrange(). Items go into the
 * group opened last, so a group has to be started before its items are added. arrange() works from
 * the inside out: items within their group first, then the groups under each other by the heights
 * found.
 */
#include "game_view/help/HelpDialogPage.h"

#include <algorithm>

#include "display/Mesh.h"

namespace game {

HelpDialogPage::HelpDialogPage(double gap, double width) : width_(width) { layout_.gap = gap; }

const std::shared_ptr<display::Sprite>& HelpDialogPage::content() {
    // The container exists before `initialize` runs because the group starters add to it and
    // addItem drops items without it. A page destroyed before its first use returns null.
    if (!content_ && !destroyed_) {
        content_ = std::make_shared<display::Sprite>();
        if (initialize) initialize(*this);
        arrange();
    }
    return content_;
}

// The reference points at a layout owned by the group, so it survives growth of groups_ and lasts
// until destroy(). Changes made through it count at the next arrange().
ui::TiledRowsLayout& HelpDialogPage::startTableLayout(double horizontalGap, double verticalGap,
                                                      ui::HorizontalAlign halign) {
    auto layout = std::make_shared<ui::TiledRowsLayout>();
    layout->horizontalGap = horizontalGap;
    layout->verticalGap = verticalGap;
    layout->horizontalAlign = halign;
    layout->tileVerticalAlign = ui::VerticalAlign::Top;
    Group group{std::make_shared<display::Sprite>(), layout, {}};
    content_->addChild(group.sprite);
    groups_.push_back(std::move(group));
    return *layout;
}

ui::VerticalLayout& HelpDialogPage::startList(double gap) {
    auto layout = std::make_shared<ui::VerticalLayout>();
    layout->gap = gap;
    Group group{std::make_shared<display::Sprite>(), layout, {}};
    content_->addChild(group.sprite);
    groups_.push_back(std::move(group));
    return *layout;
}

void HelpDialogPage::addItem(const std::shared_ptr<HelpDialogPageItem>& item) {
    if (!item || !content_) return;
    if (groups_.empty()) {
        // Straight into the content: a group of the page's own layout.
        Group group{content_, nullptr, {}};
        // The null layout makes arrange() fall back to layout_ for these items.
        groups_.push_back(std::move(group));
    }
    // The boxes must reach their final size before arrange() measures the item.
    item->growFieldsToTheirTexts();
    Group& group = groups_.back();
    group.sprite->addChild(item);
    group.items.push_back(item);
    allItems_.push_back(item);
    destroyer_.addChild(item);
}

void HelpDialogPage::arrange() {
    if (!content_) return;
    std::vector<ui::ItemSize> groupSizes;
    for (Group& group : groups_) {
        std::vector<ui::ItemSize> sizes;
        for (const auto& item : group.items) sizes.push_back({item->itemWidth(), item->itemHeight()});
        const ui::ILayout& layout = group.layout ? *group.layout : static_cast<const ui::ILayout&>(layout_);
        const ui::LayoutResult placed = layout.layout(sizes, width_, 0);
        for (std::size_t i = 0; i < group.items.size() && i < placed.items.size(); ++i) {
            group.items[i]->setX(static_cast<float>(placed.items[i].x));
            group.items[i]->setY(static_cast<float>(placed.items[i].y));
        }
        groupSizes.push_back({width_, placed.contentHeight});
    }
    const ui::LayoutResult outer = layout_.layout(groupSizes, width_, 0);
    for (std::size_t i = 0; i < groups_.size() && i < outer.items.size(); ++i) {
        // Items of this group sit directly in the container; moving its sprite would shift the
        // whole page.
        if (groups_[i].sprite == content_) continue;
        groups_[i].sprite->setX(static_cast<float>(outer.items[i].x));
        groups_[i].sprite->setY(static_cast<float>(outer.items[i].y));
    }
    contentHeight_ = outer.contentHeight;
    // The list measures its content by its drawn extent, which ends at the text boxes: an
    // invisible strut the page's full height (its margins and every item's measured height)
    // lets it scroll to the last line.
    if (!strut_) {
        strut_ = std::make_shared<display::Quad>(1, 1, 0xFFFFFF);
        strut_->setAlpha(0);
        strut_->setTouchable(false);
        content_->addChildAt(strut_, 0);
    }
    // Later calls only resize the strut; an empty page still gets a height of 1.
    strut_->setHeight(static_cast<float>(std::max(1.0, contentHeight_)));
}

// The container is detached but kept, so built() stays true for a page that was built.
void HelpDialogPage::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    destroyer_.destroy();
    groups_.clear();
    allItems_.clear();
    if (content_) content_->removeFromParent();
}

}  // namespace game
