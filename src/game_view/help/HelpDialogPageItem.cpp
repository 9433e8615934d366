#include "game_view/help/HelpDialogPageItem.h"

#include <algorithm>

#include "anim/ClipParts.h"

namespace game {

HelpDialogPageItem::HelpDialogPageItem(const std::string& clipName) : SMovieClip(clipName, false) { gotoAndStop(1); }

double HelpDialogPageItem::itemWidth() const { return layoutWidth ? *layoutWidth * scaleX() : width(); }

double HelpDialogPageItem::itemHeight() {
    if (measureHeight.empty()) return std::max<double>(height(), minHeight);
    anim::ClipTextField* field = textField(measureHeight);
    if (!field) return std::max<double>(height(), minHeight);
    const double measured = field->y() + field->textHeight() * field->scaleY();
    return std::max(measured, minHeight);
}

void HelpDialogPageItem::addDestroyable(const std::shared_ptr<IDestroyable>& child) {
    if (child) destroyer_.addChild(child);
}

void HelpDialogPageItem::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    destroyer_.destroy();
}

}  // namespace game
