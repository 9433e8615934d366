#pragma once

#include <memory>

#include "display/DisplayObjectContainer.h"
#include "game_view/overlay/win/IVictoryCoinsPlate.h"
#include "tween/Tween.h"

namespace display {
class TextField;
}

namespace game {

// A coins plate for the victory sequence while the common HUD is not part of
// the round: a coin and a counter at the top left of the screen that the
// victory's coins fly into. Its counter is held from the start and rolls up to
// what it was given when released.
class StandInCoinsPlate : public IVictoryCoinsPlate {
public:
    explicit StandInCoinsPlate(int32_t coins = 0);
    ~StandInCoinsPlate() override;

    bool visible() const override { return view_->visible(); }
    void marketAvailability(bool shown) override { view_->setVisible(shown); }
    void openMarketAvailability(bool opens) override { opensShop_ = opens; }
    void menuAvailability(bool shown) override { menuShown_ = shown; }
    void moveViewOn(display::DisplayObjectContainer& container) override;
    void moveViewBack() override;
    std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() override { return coinsContainer_; }
    display::Point getMarketButtonPosition() const override;
    void fakeAddCoinsToCounter(int32_t value) override { stored_ += value; }
    void resumeCoinsChanging(double tweenTime) override;
    void startCoinsUpdateAnimation() override { ++coinCycles_; }
    void stopCoinsUpdateAnimation() override {}

    const std::shared_ptr<display::Sprite>& view() const { return view_; }
    double shownCoins() const { return shown_; }
    int32_t storedCoins() const { return stored_; }
    bool opensShop() const { return opensShop_; }
    bool menuShown() const { return menuShown_; }
    double lastRollTime() const { return lastRollTime_; }
    int coinCycles() const { return coinCycles_; }

private:
    void show();

    std::shared_ptr<display::Sprite> view_;
    std::shared_ptr<display::Sprite> coinsContainer_;
    std::shared_ptr<display::DisplayObject> coin_;
    std::shared_ptr<display::TextField> counter_;
    double shown_ = 0;
    int32_t stored_ = 0;
    bool opensShop_ = true, menuShown_ = true;
    double lastRollTime_ = 0;
    int coinCycles_ = 0;
    tween::Tween roll_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
