#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/market/MarketItemView.h"
#include "model/Product.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The coin shop on the clip "MarketDialog": the title, six pack slots
// (`field.slot_0` to `field.slot_5`) and the close button. While it shows, the
// common HUD stands on it (the coins plate rises over the shop when a pack is
// credited) with its menu off; the shop's mascot "MarketDialogChamAnimation"
// stands at the bottom edge of the screen; in a lives game the HUD's more-lives
// button is hidden meanwhile. It closes by playing its clip backwards.
class MarketDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "MarketDialog";
    static constexpr const char* MASCOT_CLIP = "MarketDialogChamAnimation";
    static constexpr int SLOTS = 6;

    // `buy`: the code of the pack tapped.
    explicit MarketDialog(MarketItemView::BuyCallback buy, bool hidePriceInBigSlots = false);
    ~MarketDialog() override;

    // The first six products into the slots in order; slots left over hide.
    void showProducts(const std::vector<Product>& products);
    void clear();
    // The lucky-card sale's factor: this shop shows nothing of it.
    void showLuckyCard(uint32_t) {}

    const std::vector<std::shared_ptr<MarketItemView>>& slots() const { return slots_; }
    GameButton* closeButton() const { return close_.get(); }
    // Each shown pack's coins and price, and its badge's per cent and old count where they show.
    std::vector<std::string> valuedTexts() const override;
    anim::MovieClip* mascot() const { return mascot_.get(); }

    // With animation: untouchable at once, the shadow fades, the main clip and
    // the mascot play backwards, and the hiding completes when the clip is back
    // at its first frame.
    void hide(bool withAnimation = true) override;
    void destroy() override;

protected:
    void preShow() override;
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void onHided() override;

private:
    void restoreHud();

    std::shared_ptr<anim::MovieClip> field_;
    std::vector<std::shared_ptr<MarketItemView>> slots_;
    std::shared_ptr<GameButton> close_;
    std::shared_ptr<anim::MovieClip> mascot_;
    double gameHeight_ = 1080;
    float scale_ = 1;
    bool hudMoved_ = false;
    bool hiding_ = false;
    std::weak_ptr<GAFMCUtils> showRun_, hideRun_;
    Destroyer destroyer_;
};

}  // namespace game
