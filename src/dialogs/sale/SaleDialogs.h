#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/sale/SaleType.h"
#include "model/Product.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The base of the sale dialogs: one named clip with a confirm button, a close
// button and, for the kinds that show it, the sale's countdown. The close
// button, the back key and a tap beside the dialog close this very dialog.
class AbstractSaleDialog : public StarlingDialog, public ITimerView {
public:
    struct Parts {
        std::string confirm = "view.btn_confirm";
        std::string close = "view.btn_close";
        // Empty: the kind shows no countdown.
        std::string timer = "view.timer.label.tf";
    };
    AbstractSaleDialog(const std::string& clipName, std::function<void()> onConfirm, bool closable, Parts parts);
    ~AbstractSaleDialog() override;

    void updateTime(const std::string& text) override;
    const std::string& shownTime() const { return shownTime_; }
    GameButton* confirmButton() const { return confirm_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    void destroy() override;

protected:
    virtual void handleConfirm();
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    Destroyer& destroyer() { return destroyer_; }
    // A runner for the clip at `path` of the main clip, ending with the dialog
    // (null when the art has no such clip): with its nested clips, every frame shown.
    std::shared_ptr<GAFMCUtils> runner(const std::string& path, bool withChildren = true);
    // Plays the clip at `path` (without its nested clips) once and then, again
    // and again, from `label` to its last frame.
    void playThenLoopFrom(const std::string& path, const std::string& label);
    void setText(const std::string& path, const std::string& text);
    void setVisible(const std::string& path, bool visible);

    std::function<void()> onConfirm_;

private:
    Parts parts_;
    std::shared_ptr<GameButton> confirm_, close_;
    std::string shownTime_;
    Destroyer destroyer_;
};

// The starter pack: coins, up to three boosters with the highest count, the
// price on the button (no touches until a price is set), the struck old price
// and the discount. No countdown.
class StarterPackSaleDialog : public AbstractSaleDialog {
public:
    static constexpr const char* CLIP_NAME = "SaleStarterPackDialog";
    StarterPackSaleDialog(std::function<void()> buy, std::function<void()> close);
    void setProduct(const Product& product);
    void updateTime(const std::string&) override {}
    // The coins, the boosters' count, the old price and the discount.
    std::vector<std::string> valuedTexts() const override {
        return {"content.coins.tf", "content.boosters.multiplier.tf", "old_tf", "discount_tf"};
    }

protected:
    void closeAction() override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    // The rays, the content, the chest's splash, the chest and the boosters (once per dialog).
    void startContentAnimations();
    void strikeOldPrice();
    std::function<void()> onClose_;
    bool contentAnimated_ = false;
};

// The flash sale: its price and old price; the countdown on its plate.
class FlashSaleDialog : public AbstractSaleDialog {
public:
    static constexpr const char* CLIP_NAME = "FlashSaleDialog";
    FlashSaleDialog(std::function<void()> buy, std::function<void()> close);
    void showProduct(const Product* product);
    // The old price and the coins the chest holds.
    std::vector<std::string> valuedTexts() const override { return {"topAnim.old_price.value", "topAnim.coins_tf"}; }

protected:
    void closeAction() override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    // One pass of the chest loop: the content back at "Idle", the chest's
    // frames as they were there, and the content played to two frames before its end.
    void chestLoopPass();
    std::function<void()> onClose_;
    std::shared_ptr<GAFMCFramesStorage> chestFrames_;
};

// The offer to players who never paid: frame 1 for a pack with boosters, 2
// for coins only. No countdown.
class NonPayingSaleDialog : public AbstractSaleDialog {
public:
    static constexpr const char* CLIP_NAME = "SpecialOfferDialog";
    explicit NonPayingSaleDialog(std::function<void()> buy);
    void showProduct(const Product* product);
    void updateTime(const std::string&) override {}
    // The old price, the coins of the frame shown and the discount.
    std::vector<std::string> valuedTexts() const override {
        return {"anim.old_price.tf_value", "anim.content_" + std::to_string(frame_) + ".coins_tf", "anim.bonus_tf"};
    }

protected:
    void playShowAnimation(std::function<void()> completeCallback) override;
    double timeShowShadow() const override { return 1; }

private:
    // The chest's idle: from its "idle" frame once with its nested clips, again and again.
    void iconIdlePass(const std::string& iconPath);
    int frame_ = 2;
};

// The lucky-card sale: the coin multiplier of the packs and the countdown;
// use opens the shop, close only reports (the sale hides the dialog).
class LuckyCardSaleDialog : public AbstractSaleDialog {
public:
    static constexpr const char* CLIP_NAME = "LuckyCardSaleDialog";
    LuckyCardSaleDialog(std::function<void()> use, std::function<void()> close);
    void setMulti(uint32_t value);
    // The packs' coin multiplier.
    std::vector<std::string> valuedTexts() const override { return {"view.factor.label.tf"}; }

protected:
    void closeAction() override;

private:
    std::function<void()> onClose_;
};

}  // namespace game
