#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"
#include "dialogs/utils/DialogTitleViewHandler.h"
#include "display/Matrix.h"
#include "display/Rectangle.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "dialogs/no_turns/PlayOnBonuses.h"

namespace game {


// The play-on button: a price row (the caption, a coin and the amount, 15
// units apart, centred on the plate) on frame 1 of its content, or one label on frame 2.
class PlayOnBtn : public GameButton {
public:
    static constexpr float GAP = 15;
    explicit PlayOnBtn(std::shared_ptr<anim::MovieClip> clip) : GameButton(std::move(clip)) {}
    void showPrice(const std::string& caption, int64_t amount);
    void showLabel(const std::string& label);
};

// No move is left: the cards still on the field and what playing on brings
// (extra cards, up to two bonus cards, or the player's wild card), with play
// on and finish as the only ways out. Its owner closes it.
class NoTurnsDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "NoTurnsDialog";
    static constexpr double TITLE_WIDTH = 550;

    NoTurnsDialog(std::function<void(const PlayOnBonuses&)> playOn, std::function<void()> finish);
    ~NoTurnsDialog() override;

    // `bonuses` none: the wild-card variant. May be called again while shown.
    void setContent(uint32_t cardsLeft, int64_t price, const std::optional<std::vector<GameBonusPtr>>& bonuses);
    const std::string& bonusFrame() const { return bonusFrame_; }
    PlayOnBtn* playOnButton() const { return playOn_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    anim::MovieClip* view() const { return view_.get(); }
    DialogTitleViewHandler* titleHandler() const { return title_.get(); }
    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    void fillSlot(const std::string& slot, const GameBonusPtr& bonus);
    void onPlayOn();

    std::function<void(const PlayOnBonuses&)> onPlayOn_;
    std::function<void()> onFinish_;
    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<PlayOnBtn> playOn_;
    std::shared_ptr<GameButton> close_;
    std::shared_ptr<DialogTitleViewHandler> title_;
    bool addCards_ = false;
    bool hasContent_ = false;
    std::vector<GameBonusPtr> others_;
    std::string bonusFrame_;
    std::vector<std::shared_ptr<display::DisplayObject>> wildCards_;
    Destroyer destroyer_;
};

}  // namespace game
