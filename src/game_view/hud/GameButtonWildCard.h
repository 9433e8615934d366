#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "anim/MovieClip.h"
#include "screen/stage3d/GameButton.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/field/cards/CardSprite.h"
#include "model/IBuyable.h"
#include "runtime/Timers.h"

namespace game {

class GAFMCUtils;
class GAFMCFramesStorage;
class ParticlesLookup;

// Calls its handler again and again, each wait drawn anew within the period
// plus or minus half the dispersion (seconds), until stopped or destroyed.
class WildCardBlinkTimer : public IDestroyable {
public:
    WildCardBlinkTimer(double period, double dispersion);
    ~WildCardBlinkTimer() override;
    void start();
    void stop();
    void setOnTimerHandler(std::function<void()> handler) { onTimer_ = std::move(handler); }
    bool scheduled() const { return timeoutId_ != 0; }
    // The next wait in milliseconds for a uniform draw r in [0, 1).
    int64_t waitMs(double r) const;
    void destroy() override;

private:
    void schedule();
    double period_, dispersion_;
    std::function<void()> onTimer_;
    runtime::TimerId timeoutId_ = 0;
};

// The wild-card button of the level HUD: a picture of the wild card with the
// number of wild cards owned, or, when none is left, the price of one. A tap
// asks for a wild card; the button then explodes. The picture blinks every
// 7.5–8.5 s. It stays transparent until its appear.
class GameButtonWildCard : public GameButton {
public:
    static constexpr double BLINK_PERIOD = 8;
    static constexpr double BLINK_DISPERSION = 1;
    static constexpr int PLATE_TWEEN_FRAMES = 18;
    static constexpr int32_t NO_COUNT = 2147483647;

    explicit GameButtonWildCard(std::shared_ptr<anim::MovieClip> target);
    ~GameButtonWildCard() override;

    void playAppear(std::function<void()> callback = {});
    ViewComponentData cardDock() const;
    void setPrice(const std::optional<Price>& price);
    void setCount(int32_t value);
    void showPrice(bool value, bool initial = false);
    void explode();
    void destroy() override;

    // The price text: the amount alone for coins, else the amount and the currency's code.
    static std::string priceText(const std::optional<Price>& price);

    bool priceIsShown() const { return priceIsShown_; }
    display::DisplayObject* pricePlate() const { return price_.get(); }
    display::DisplayObject* counterPlate() const { return counter_.get(); }
    display::DisplayObject* titlePlate() const { return title_.get(); }
    display::DisplayObject* titleBackground() const { return titleBg_.get(); }
    anim::ClipTextField* counterText() const;
    anim::ClipTextField* priceLabel() const { return label_.get(); }
    const CardSpritePtr& cardSprite() const { return cardSprite_; }
    WildCardBlinkTimer& blinkTimer() { return *blinkTimer_; }
    anim::MovieClip* explosion() const { return cardAnimation_.get(); }
    void blink();

private:
    void tweenPlates(double priceAlpha, double counterAlpha, int frames, int delayFrames);

    std::shared_ptr<display::DisplayObject> price_, counter_, titleBg_, dock_;
    std::shared_ptr<anim::ClipTextField> label_;
    std::shared_ptr<anim::MovieClip> cardAnimation_, card_, title_, thumb_;
    std::shared_ptr<GAFMCUtils> animExplode_, animBlink_;
    std::shared_ptr<GAFMCFramesStorage> blinkFrames_;
    std::shared_ptr<ParticlesLookup> particles_;
    std::shared_ptr<WildCardBlinkTimer> blinkTimer_;
    CardSpritePtr cardSprite_;
    bool priceIsShown_ = true;
    bool destroyedButton_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
