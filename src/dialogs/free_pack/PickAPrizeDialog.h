#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "configuration/AdsConfig.h"
#include "core/destroyer/Destroyer.h"
#include "dialogs/utils/DialogTitleViewHandler.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

class FlyingCoins;
class ICommonHUD;

// The free coins pack's prize: three face-down cards on the clip
// "PickAPrizeDialog"; the first card the player turns wins `reward`, the other
// two show what was missed, and the won coins fly to the HUD's shop button.
// `completeCallback` (the claim) runs once, at the pick. The back key does not
// close it; its close button does, and, while another video may be watched,
// its watch-again button closes it and asks for one.
class PickAPrizeDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "PickAPrizeDialog";
    static constexpr int CARDS = 3;
    static constexpr double CARD_STEP_S = 0.5;
    static constexpr double OTHERS_AFTER_S = 1.5;
    static constexpr int FLYING_COINS = 7;
    // The missed cards' shading, and the wait before the won card glows again.
    static constexpr double MISSED_BRIGHTNESS = -0.1;
    static constexpr double GLOW_WAIT_MIN_S = 2;
    static constexpr double GLOW_WAIT_MAX_S = 8;

    // `hud`: the common HUD (none: the dialog shows without it).
    PickAPrizeDialog(ICommonHUD* hud, bool livesGame);
    ~PickAPrizeDialog() override;

    FreePackContent reward;
    std::vector<FreePackContent> missedRewards;
    std::function<bool()> adsAvailableGetter;
    std::function<void()> completeCallback;
    // What watch-again does once the dialog has closed (posts the free-coins click).
    std::function<void()> watchAgain;
    std::function<void(const std::string&)> playSound;

    // The card clips, in order, and which one was chosen (none yet: -1).
    const std::vector<std::shared_ptr<anim::MovieClip>>& cards() const { return cards_; }
    int chosen() const { return chosen_; }
    // Whether the card takes touches now.
    bool cardTouchable(int index) const;
    GameButton* watchAgainButton() const { return watchAgain_.get(); }
    GameButton* closeButton() const { return close_.get(); }

    void actionOnClose() override;
    void destroy() override;

protected:
    void preShow() override;
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void closeAction() override;

private:
    void showCards();
    void pick(int index);
    // Turns the card over; `opened` follows once it lies open.
    void openCard(const std::shared_ptr<anim::MovieClip>& card, std::function<void()> opened);
    // A button's clip shows and plays to its rest ("shown").
    void playIn(const char* name);
    // The won card, once open: the coin burst, the turning rays and the glow.
    void glowChosen();
    void glowOnce();
    void showReward(anim::MovieClip& card, const FreePackContent& content);
    void openOthers();
    void flyCoins();
    void restoreHud();

    ICommonHUD* hud_;
    bool livesGame_;
    std::shared_ptr<anim::MovieClip> view_;
    std::vector<std::shared_ptr<anim::MovieClip>> cards_;
    std::vector<std::shared_ptr<GameButton>> cardButtons_;
    std::vector<bool> appeared_;
    std::shared_ptr<GameButton> watchAgain_, close_;
    std::shared_ptr<DialogTitleViewHandler> title_;
    std::shared_ptr<FlyingCoins> coins_;
    int chosen_ = -1;
    bool hudMoved_ = false, watchAgainPressed_ = false;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
