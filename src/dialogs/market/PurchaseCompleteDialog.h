#pragma once

#include <functional>
#include <memory>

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

    void setProduct(const Product& product);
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
