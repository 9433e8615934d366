#include "dialogs/utils/DialogTitleViewHandler.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "screen/display/ArtContract.h"

namespace game {

DialogTitleViewHandler::DialogTitleViewHandler(anim::MovieClip* title)
    : title_(title ? std::dynamic_pointer_cast<anim::MovieClip>(title->sharedSelf()) : nullptr) {}

void DialogTitleViewHandler::setText(const std::string& text) {
    text_ = text;
    if (!title_) return;
    anim::ClipTextField* label = ArtContract::text(title_.get(), "label");
    if (!label) return;
    label->setText(text);
    display::DisplayObject* left = title_->part("decore_left");
    display::DisplayObject* right = title_->part("decore_right");
    const double fieldX = label->x(), fieldY = label->y();
    const double fieldWidth = label->fieldWidth(), fieldHeight = label->fieldHeight();
    const double textWidth = label->textWidth();
    const double ornamentHeight = left ? left->height() : (right ? right->height() : 0);
    const double y = fieldY + (fieldHeight - ornamentHeight) / 2;
    if (left) {
        // Mirrored, the left ornament reaches leftwards from its x.
        left->setScaleX(-std::fabs(left->scaleX()));
        const double x = fieldX + (fieldWidth - textWidth) / 2 - ORNAMENT_GAP;
        left->setX(static_cast<float>(x));
        left->setY(static_cast<float>(y));
        left->setVisible(!restrictWidth || x > -*restrictWidth / 2);
    }
    if (right) {
        const double x = fieldX + (fieldWidth + textWidth) / 2 + ORNAMENT_GAP;
        right->setX(static_cast<float>(x));
        right->setY(static_cast<float>(y));
        right->setVisible(!restrictWidth || x < *restrictWidth / 2);
    }
}

}  // namespace game
