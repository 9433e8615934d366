#pragma once

#include "game_view/overlay/win/IVictoryCoinsPlate.h"
#include "graphics/hud/ICommonHUD.h"

namespace game {

// The common HUD's coins plate as the victory sequence drives it.
class VictoryCoinsPlate : public IVictoryCoinsPlate {
public:
    explicit VictoryCoinsPlate(ICommonHUD& hud) : hud_(hud) {}
    bool visible() const override { return hud_.visible(); }
    void marketAvailability(bool shown) override { hud_.marketAvailability(shown); }
    void openMarketAvailability(bool opens) override { hud_.openMarketAvailability(opens); }
    void menuAvailability(bool shown) override { hud_.menuAvailability(shown); }
    void moveViewOn(display::DisplayObjectContainer& container) override { hud_.moveViewOn(CommonHUDHost(&container)); }
    std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() override {
        return hud_.coinsAnimationContainer();
    }
    display::Point getMarketButtonPosition() const override { return hud_.getMarketButtonPosition(); }
    void fakeAddCoinsToCounter(int32_t value) override { hud_.fakeAddCoinsToCounter(value); }
    void resumeCoinsChanging(double tweenTime) override { hud_.resumeCoinsChanging(tweenTime); }
    void startCoinsUpdateAnimation() override { hud_.startCoinsUpdateAnimation(); }
    void stopCoinsUpdateAnimation() override { hud_.stopCoinsUpdateAnimation(); }

private:
    ICommonHUD& hud_;
};

}  // namespace game
