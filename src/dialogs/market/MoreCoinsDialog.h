#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The prompt when coins run short, on the clip "MoreCoinsDialog" whose `view`
// stands at the frame "coins": the timed game bonus (claim button, its mark,
// the waiting time), the friends' gift and the ask button, and the way to the
// shop. Each button closes this very dialog and then runs its handler.
class MoreCoinsDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "MoreCoinsDialog";
    static constexpr const char* COINS_FRAME = "coins";
    static constexpr const char* LIVES_FRAME = "lives";

    // `askAvailable`: a social network is there to ask friends (not standalone).
    MoreCoinsDialog(std::function<void()> claim, std::function<void()> buy, std::function<void()> ask,
                    bool askAvailable, uint32_t bigGiftAmount);
    ~MoreCoinsDialog() override;

    void setGameBonusAmount(uint32_t amount);
    void setClaimGameBonusAvailable(bool available);
    // "0" empties the waiting time.
    void setGameBonusTime(const std::string& text);
    void showGameBonusAnimation();

    anim::MovieClip* view() const { return view_.get(); }
    GameButton* claimButton() const { return claim_.get(); }
    GameButton* buyButton() const { return buy_.get(); }
    GameButton* askButton() const { return ask_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    void destroy() override;

protected:
    MoreCoinsDialog(const std::string& frameLabel, std::function<void()> claim, std::function<void()> buy,
                    std::function<void()> ask, bool askAvailable, uint32_t bigGiftAmount);
    const std::string& frameLabel() const { return frameLabel_; }
    anim::MovieClip* socialBonusContainer() const;
    anim::MovieClip* buyContainer() const;
    anim::MovieClip* bonus() const;
    Destroyer& destroyer() { return destroyer_; }

    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    std::string frameLabel_;
    std::shared_ptr<anim::MovieClip> view_;
    std::function<void()> onClaim_, onBuy_, onAsk_;
    std::shared_ptr<GameButton> claim_, buy_, ask_, close_;
    Destroyer destroyer_;
};

}  // namespace game
