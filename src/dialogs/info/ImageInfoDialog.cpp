#include "dialogs/info/ImageInfoDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"

namespace game {

ImageInfoDialog::ImageInfoDialog(const std::string& title, bool withCloseButton)
    : BaseInfoDialog(IMAGE, title, withCloseButton) {
    if (anim::ClipTextField* message = neededText(content(), "message")) message->setVerticalAlign("middle");
    confirm_ = makeButton("btn_confirm", [this] { onConfirm(); });
    if (confirm_) setButtonColor(*confirm_, BTN_GREEN);
}

void ImageInfoDialog::setImage(const std::string& id) {
    if (auto image = neededClip(content(), "image")) image->gotoAndStop(id);
}

void ImageInfoDialog::setText(const std::string& text) {
    setNeededText(content(), "message", text);
}

void ImageInfoDialog::setBtnLabel(const std::string& text) {
    if (confirm_) confirm_->setLabel("label", text);
}

LuckyCardDialog::LuckyCardDialog() : BaseInfoDialog(LUCKY_CARD, loc("lucky_card_dialog_header"), false) {
    setNeededText(content(), "title", loc("lucky_card_dialog_desc_1"));
    setNeededText(content(), "message", loc("lucky_card_dialog_desc_2"));
    LocalizationStarling::translateResources(content());
    if (auto button = makeButton("btn", [this] { closeAction(); })) {
        setButtonColor(*button, BTN_GREEN);
        button->setLabel("label", loc("lucky_card_dialog_btn"));
    }
}

TotemDialog::TotemDialog() : StarlingDialog("StartMiniGameDialog", true) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    auto view = neededClip(mainMovieClip_.get(), "view");
    if (!view) return;
    LocalizationStarling::translateResources(view.get());
    for (const char* name : {"btn_confirm", "btn_close"}) {
        auto clip = neededClip(view.get(), name);
        if (!clip) continue;
        auto button = std::make_shared<GameButton>(clip);
        const bool dismiss = std::string(name) == "btn_close";
        button->setSelectHandler([this, dismiss] { dismiss ? requestClose(CloseRoute::CloseButton) : closeAction(); });
        destroyer_.addChild(button);
    }
}

void TotemDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void TotemDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void TotemDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    // The middle of the clip's own bounds goes to the middle of the area, wherever the art has its origin.
    const display::Rectangle b = mainMovieClip_->getBounds(mainMovieClip_.get());
    const double scale = mainMovieClip_->scaleX();
    setupPosition(std::round(area.x + area.width / 2 - (b.x + b.width / 2) * scale),
                  std::round(gameHeight / 2 - (b.y + b.height / 2) * scale));
}

void TotemDialog::actionOnClose() { destroyer_.destroy(); }

void TotemDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    destroyer_.destroy();
}

}  // namespace game
