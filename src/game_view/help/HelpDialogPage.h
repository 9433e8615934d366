#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "game_view/help/HelpDialogPageItem.h"
#include "ui/Layout.h"

namespace game {

// A page of the help, of a fixed width: groups of items, each group a list or
// a table, one under the other. The content is built the first time it is
// read and kept while the page lives.
class HelpDialogPage : public IDestroyable {
public:
    HelpDialogPage(double gap, double width);

    // Fills the page on first use.
    std::function<void(HelpDialogPage&)> initialize;
    const std::shared_ptr<display::Sprite>& content();
    bool built() const { return content_ != nullptr; }
    ui::VerticalLayout& layout() { return layout_; }
    double width() const { return width_; }
    // Content height once laid out.
    double contentHeight() const { return contentHeight_; }

    // Start a new group, appended to the content; items go into it from now on.
    ui::TiledRowsLayout& startTableLayout(double horizontalGap, double verticalGap,
                                          ui::HorizontalAlign halign = ui::HorizontalAlign::Center);
    ui::VerticalLayout& startList(double gap);
    void addItem(const std::shared_ptr<HelpDialogPageItem>& item);
    // Places the items in their groups and the groups one under the other.
    void arrange();

    const std::vector<std::shared_ptr<HelpDialogPageItem>>& items() const { return allItems_; }
    void destroy() override;

private:
    struct Group {
        std::shared_ptr<display::Sprite> sprite;
        std::shared_ptr<ui::ILayout> layout;
        std::vector<std::shared_ptr<HelpDialogPageItem>> items;
    };
    double width_;
    ui::VerticalLayout layout_;
    std::shared_ptr<display::Sprite> content_;
    std::vector<Group> groups_;
    std::vector<std::shared_ptr<HelpDialogPageItem>> allItems_;
    double contentHeight_ = 0;
    std::shared_ptr<display::DisplayObject> strut_;
    Destroyer destroyer_;
    bool destroyed_ = false;
};

}  // namespace game
