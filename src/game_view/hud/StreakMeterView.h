#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/model/StreakMeterData.h"
#include "game_view/field/ViewComponentData.h"
#include "runtime/Event.h"
#include "tween/Tween.h"

namespace game {

class GameButton;

// Keeps one running animation per clip: starting another ends the one before.
class ILocalAnimator {
public:
    using Frame = GAFMCUtils::Frame;
    virtual ~ILocalAnimator() = default;
    virtual void playFromTo(const std::shared_ptr<anim::MovieClip>& clip, const Frame& from, const Frame& to,
                            std::function<void()> callback = {}) = 0;
    virtual void gotoAndStop(const std::shared_ptr<anim::MovieClip>& clip, const Frame& frame) = 0;
    virtual bool has(const anim::MovieClip* clip) const = 0;
    // Runs the clip's shown frame from one frame to another over `seconds`,
    // repeating without end (quadratic ease-out on every pass).
    virtual void playFrameTween(const std::shared_ptr<anim::MovieClip>& clip, int fromFrame, int toFrame, double seconds) = 0;
    virtual void killAnimation(const anim::MovieClip* clip) = 0;
};

// The streak meter at the top right of the level HUD: it counts the run of
// field cards in steps of five; a full meter means a streak bonus waits, and
// the meter then becomes a button that asks for it. A card's particle flies to
// the meter before it steps on; the label and the bar catch up with the latest
// snapshot and never pass it.
class StreakMeterView : public ILocalAnimator, public IDestroyable {
public:
    static constexpr uint32_t MAX_PROGRESS = 5;
    using Dispatch = std::function<void(runtime::Event&)>;

    StreakMeterView(std::shared_ptr<anim::MovieClip> mc, Dispatch dispatch);
    ~StreakMeterView() override;

    const std::shared_ptr<anim::MovieClip>& target() const { return mc_; }
    void playAppear();
    void update(const StreakMeterData& data, const std::optional<ViewComponentData>& card = std::nullopt);
    void showBonus(const GameBonusPtr& bonus, const StreakMeterData& data);
    void hide();
    void setAlpha(double value);
    ViewComponentData getCardEmitter() const;
    void destroy() override;

    // What the meter shows: the label's number, the bar's step, the arrow's
    // step, whether the body loops a waiting bonus and the button is enabled.
    uint32_t labelValue() const;
    uint32_t barStep() const;
    bool barShown() const;
    uint32_t arrowStep() const;
    bool bodyShaking() const;
    bool buttonEnabled() const;
    bool stopped() const { return stopped_; }
    GameButton* button() const { return btn_.get(); }

    void playFromTo(const std::shared_ptr<anim::MovieClip>& clip, const Frame& from, const Frame& to,
                    std::function<void()> callback = {}) override;
    void gotoAndStop(const std::shared_ptr<anim::MovieClip>& clip, const Frame& frame) override;
    bool has(const anim::MovieClip* clip) const override { return animations_.count(clip) != 0; }
    void playFrameTween(const std::shared_ptr<anim::MovieClip>& clip, int fromFrame, int toFrame, double seconds) override;
    void killAnimation(const anim::MovieClip* clip) override;

    class Label;
    class Body;
    class ProgressBar;
    class Arrow;

private:
    void receiveCard(uint32_t progress, uint32_t multiplier);
    void showState();

    struct Animation {
        std::shared_ptr<GAFMCUtils> player;
        tween::Tween tween;
        std::shared_ptr<double> frame;
    };
    std::map<const anim::MovieClip*, Animation> animations_;
    uint32_t progress_ = 0;
    uint32_t score_ = 0;
    Dispatch dispatch_;
    Destroyer destroyer_;
    std::shared_ptr<anim::MovieClip> mc_;
    std::shared_ptr<Arrow> arrow_;
    std::shared_ptr<Body> body_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<Label> tf_;
    std::shared_ptr<GameButton> btn_;
    bool stopped_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
