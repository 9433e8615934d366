#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "display/Point.h"
#include "game_management/game/model/ScoresCounter.h"
#include "tween/Tween.h"

namespace game {

class GAFMCUtils;
class GameButton;
struct OverlayServices;

// The big coin of the victory sequence: drives its clip (intro, pulse while
// coins land, idle with its rays, exit), its counter, which rolls up to the
// coins counted so far, and its continue and ads buttons.
//
// The clip names its frames "pulse", "to_idle", "idle" and "out" and holds
// "coin" (where coins arrive), "label" with the counter text "tf_coins",
// "rays", and "skip" (1: no ad, 2: the ad offered, 3: after a rewarded video)
// with "btn_continue", "btn_ads", "btn_skip" and "reward_message".
class TotalCoinsView : public IDestroyable {
public:
    static constexpr double COUNT_TWEEN_TIME = 0.3;

    TotalCoinsView(std::shared_ptr<anim::MovieClip> view, const OverlayServices& services, uint32_t value = 0);
    ~TotalCoinsView() override;

    void adsProbability(bool offered);
    void setAdsHandler(std::function<void()> handler);
    // What a tap on the continue button does (the sequence's own tap: skip or go on).
    void setContinueHandler(std::function<void()> handler);
    void show();
    void idle();
    void onAdsShown();
    void hide();

    uint32_t tweeningValue() const { return tweeningValue_; }
    void setTweeningValue(double value);
    // Rolls the shown value to `value` over `time` seconds.
    void tweenValueTo(double value, double time);

    void addCoins(const std::string& name, const std::vector<int64_t>& values);
    void updateCoins(const std::string& name);
    void startUpdateAnimation();
    void stopUpdateAnimation();
    bool updating() const { return updating_; }
    // Both the centre of the coin image, in stage coordinates.
    display::Point getCoinsStartingPoint() const;
    display::Point getCoinsArrivalPoint() const { return getCoinsStartingPoint(); }
    // The value last shown stays: no further count and no tween under way.
    void stopCoinsUpdate();
    void destroy() override;

    const std::shared_ptr<anim::MovieClip>& view() const { return view_; }
    std::string counterText() const;
    bool counterTextVisible() const;
    GameButton* adsButton() const { return adsBtn_.get(); }
    GameButton* continueButton() const { return continueBtn_.get(); }

private:
    anim::MovieClip* skip() const;
    void showValue();
    void playTo(const std::string& label, std::function<void()> done = {});

    std::shared_ptr<anim::MovieClip> view_;
    uint32_t tweeningValue_ = 0;
    std::shared_ptr<GAFMCUtils> anim_;
    bool updating_ = false;
    std::shared_ptr<GameButton> continueBtn_, adsBtn_;
    bool tfCoinsHidden_ = false;
    bool adsProbability_ = false;
    TimeSharedCounter actualCoins_;
    double tweenSource_ = 0;
    tween::Tween valueTween_, textFade_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
