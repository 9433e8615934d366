#include "dialogs/market/BuyBoosterDialog.h"

#include "core/localization/Localization.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

BuyBoosterDialog::BuyBoosterDialog(std::shared_ptr<Booster> booster, BuyCallback buy)
    : BaseInfoDialog(BUY_BOOSTER, booster ? loc(booster->presentationName()) : std::string(), true),
      booster_(std::move(booster)),
      onBuy_(std::move(buy)) {
    anim::MovieClip* box = content();
    if (!box || !booster_) return;
    if (auto* message = neededText(box, "message")) {
        message->setText(loc(booster_->presentationDescription()));
        message->setVerticalAlign("center");
        message->setFieldSize(message->fieldWidth() + 30, message->fieldHeight());
    }
    // The booster's picture fills the place of the icon.
    if (display::DisplayObject* icon = ArtContract::part(box, "icon")) {
        if (auto picture = SMovieClip::create(booster_->resName())) {
            const display::Rectangle place = icon->getBounds(box);
            const display::Rectangle own = picture->getBounds(picture.get());
            if (own.width > 0 && own.height > 0) {
                picture->setScaleX(static_cast<float>(place.width / own.width));
                picture->setScaleY(static_cast<float>(place.height / own.height));
                picture->setX(static_cast<float>(place.x - own.x * place.width / own.width));
                picture->setY(static_cast<float>(place.y - own.y * place.height / own.height));
            }
            picture->setTouchable(false);
            icon->setVisible(false);
            box->addChild(picture);
        }
    }
    buy_ = makeButton("btn_buy", [this] {
        auto callback = std::move(onBuy_);
        onBuy_ = nullptr;
        auto booster = booster_;
        closeAction();
        if (callback) callback(booster);
    });
    if (buy_) buy_->setLabel("label", markettext::groupedCount(uint64_t(std::max<int64_t>(0, booster_->price().amount))));
}

BuyBoosterDialog::~BuyBoosterDialog() = default;

}  // namespace game
