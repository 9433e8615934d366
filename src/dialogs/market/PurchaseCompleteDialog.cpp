#include "dialogs/market/PurchaseCompleteDialog.h"

#include "core/localization/Localization.h"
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
    setChildText(content(), "tf__message", loc("purchase_confirmation_dialog_message"));
}

PurchaseCompleteDialog::~PurchaseCompleteDialog() = default;

void PurchaseCompleteDialog::setProduct(const Product& product) {
    const uint32_t coins = product.pack().coins;
    setChildText(content(), "count", markettext::groupedCount(coins) + " ");
    setChildText(content(), "coins", markettext::fill(loc("purchase_confirmation_dialog_coins"), {locNum(coins, "coin_num_")}));
    setChildText(content(), "tf__message", loc("purchase_confirmation_dialog_message"));
}

void PurchaseCompleteDialog::playShowAnimation(std::function<void()> completeCallback) {
    // The picture plays up to its "loop" and then loops from there.
    if (auto image = childClip(content(), "image")) {
        try {
            GAFMCUtils::create(image)->setDestroyer(destroyer()).loop(std::string("loop"), true);
        } catch (const std::exception&) {
            GAFMCUtils::create(image)->setDestroyer(destroyer()).playOnce();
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
