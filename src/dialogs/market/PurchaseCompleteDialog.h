#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/info/BaseInfoDialog.h"
#include "model/Product.h"

namespace game {

// The thanks after a confirmed store purchase: the coins the pack gave and a
// continue button. Its close (the button, the close button, the back key or a
// tap beside it) closes this dialog and then calls the close callback once.
class PurchaseCompleteDialog : public BaseInfoDialog {
public:
    explicit PurchaseCompleteDialog(std::function<void()> onClose = {});
    ~PurchaseCompleteDialog() override;

    // Fills the texts and shows in the picture what the pack gave.
    void setProduct(const Product& product);
    // The picture's frame for a pack: "lives" for hours of infinite lives
    // without coins, else a heap of "coins_1" to "coins_6" that grows with the coins.
    static std::string pictureOf(const Product& product);
    GameButton* confirmButton() const { return confirm_.get(); }

protected:
    void closeAction() override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    std::function<void()> onClose_;
    std::shared_ptr<GameButton> confirm_;
    bool closed_ = false;
};

}  // namespace game
