#include "dialogs/market/PurchaseCompleteDialog.h"

#include <algorithm>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

PurchaseCompleteDialog::PurchaseCompleteDialog(std::function<void()> onClose)
    : BaseInfoDialog(PURCHASE_CONFIRMATION, loc("purchase_confirmation_dialog_title"), true), onClose_(std::move(onClose)) {
    confirm_ = makeButton("btn_confirm", [this] { closeAction(); });
    if (confirm_) {
        setButtonColor(*confirm_, BTN_GREEN_WIDE);
        confirm_->setLabel("label", loc("dialog_btn_continue"));
    }
    setNeededText(content(), "tf__message", loc("purchase_confirmation_dialog_message"));
}

PurchaseCompleteDialog::~PurchaseCompleteDialog() = default;

std::string PurchaseCompleteDialog::pictureOf(const Product& product) {
    const ProductPack& pack = product.pack();
    if (pack.infiniteHours > 0 && pack.coins == 0) return "lives";
    // The heap grows with the pack: the shop's six packs of the first start, 1 000 to 135 000 coins, each a coin more.
    static constexpr uint32_t HEAP_FROM[] = {2000, 10000, 20000, 40000, 100000};
    int coins = 1;
    for (uint32_t from : HEAP_FROM) coins += pack.coins >= from;
    return "coins_" + std::to_string(coins);
}

void PurchaseCompleteDialog::setProduct(const Product& product) {
    if (auto image = neededClip(content(), "image")) {
        if (auto kind = neededClip(image.get(), "kind")) {
            try {
                kind->gotoAndStop(pictureOf(product));
            } catch (const std::exception& e) {
                Log::w("PurchaseCompleteDialog", e.what());
            }
        }
    }
    const uint32_t coins = product.pack().coins;
    setNeededText(content(), "count", markettext::groupedCount(coins) + " ");
    setNeededText(content(), "coins",
                  markettext::fill(loc("purchase_confirmation_dialog_coins"), {locNum(coins, "coin_num_")}));
    setNeededText(content(), "tf__message", loc("purchase_confirmation_dialog_message"));
}

void PurchaseCompleteDialog::playShowAnimation(std::function<void()> completeCallback) {
    // The picture plays up to its "loop", then loops from there to a frame short of its end.
    if (auto image = childClip(content(), "image")) {
        auto grow = GAFMCUtils::create(image);
        grow->setDestroyer(destroyer()).setSkipFrames(false);
        try {
            grow->playUntilFrame(std::string("loop"));
            std::weak_ptr<anim::MovieClip> weakImage = image;
            grow->then([this, weakImage] {
                auto picture = weakImage.lock();
                if (!picture || isDestroyed()) return;
                GAFMCUtils::create(picture)->setDestroyer(destroyer()).setSkipFrames(false).setAutoDestroy(false).loop(
                    std::max(1, picture->totalFrames() - 1), true);
            });
        } catch (const std::exception&) {
            grow->playOnce();
        }
    }
    BaseInfoDialog::playShowAnimation(std::move(completeCallback));
}

void PurchaseCompleteDialog::closeAction() {
    if (closed_) return;
    closed_ = true;
    if (confirm_) confirm_->setEnabled(false);
    auto callback = std::move(onClose_);
    onClose_ = nullptr;
    BaseInfoDialog::closeAction();
    if (callback) callback();
}

}  // namespace game
