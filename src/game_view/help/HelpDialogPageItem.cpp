/*
 * Measures a help entry for the page's layout and fits its text boxes to their wrapped texts. The
 * page calls growFieldsToTheirTexts() when it adds the item and reads the sizes later, when it
 * arranges.
 */
#include "game_view/help/HelpDialogPageItem.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipParts.h"
#include "display/TextField.h"

namespace game {

HelpDialogPageItem::HelpDialogPageItem(const std::string& clipName) : SMovieClip(clipName, false) { gotoAndStop(1); }

double HelpDialogPageItem::itemWidth() const { return layoutWidth ? *layoutWidth * scaleX() : width(); }

// A field at y 40 with text 60 high at scale 0.5 gives 40 + 30 = 70; a minHeight of 80 would raise
// that to 80.
double HelpDialogPageItem::itemHeight() {
    if (measureHeight.empty()) return std::max<double>(height(), minHeight);
    anim::ClipTextField* field = textField(measureHeight);
    if (!field) return std::max<double>(height(), minHeight);
    const double measured = field->y() + field->textHeight() * field->scaleY();
    return std::max(measured, minHeight);
}

void HelpDialogPageItem::growFieldsToTheirTexts() {
    for (const std::string& name : {std::string("title"), measureHeight}) {
        anim::ClipTextField* field = name.empty() ? nullptr : textField(name);
        // Only top-aligned text keeps its place when the box grows downward.
        if (!field || !field->renderer() || field->verticalAlign() != "top") continue;
        auto* drawn = dynamic_cast<display::TextField*>(field->renderer().get());
        if (!drawn) continue;
        const display::Rectangle text = drawn->textBounds();
        // Text from y 2 with height 50.3 ends at 52.3, rounded up to 53, plus 2 gives 55.
        const double needed = std::ceil(text.y + text.height) + 2;
        if (needed > field->fieldHeight()) field->setFieldSize(field->fieldWidth(), needed);
    }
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
