/*
 * Forwards the victory sequence's requests to the common HUD and adds a memory of where the HUD's
 * view came from. Moving the view on records its former parent and the borrowing container; moving
 * it back uses both to decide whether to return the view, detach it or leave it alone.
 */
#pragma once

#include "game_view/overlay/win/IVictoryCoinsPlate.h"
#include "graphics/hud/ICommonHUD.h"

namespace game {

// The victory sequence's coins plate over the application's common HUD.
class CommonHUDCoinsPlate : public IVictoryCoinsPlate {
public:
    explicit CommonHUDCoinsPlate(ICommonHUD& hud) : hud_(hud) {}
    bool visible() const override { return hud_.visible(); }
    void marketAvailability(bool shown) override { hud_.marketAvailability(shown); }
    void openMarketAvailability(bool opens) override { hud_.openMarketAvailability(opens); }
    void menuAvailability(bool shown) override { hud_.menuAvailability(shown); }
    void moveViewOn(display::DisplayObjectContainer& container) override {
        auto view = hud_.view();
        // Skipped when the view already lies in this container, as on a repeated call; otherwise
        // the borrower would be recorded as the home.
        if (view->parent() != &container) {
            display::DisplayObjectContainer* host = view->parent();
            // Held weakly, so the loan does not keep the old parent alive. A view without a parent
            // leaves the home empty.
            home_ = host ? std::dynamic_pointer_cast<display::DisplayObjectContainer>(host->weak_from_this().lock()) : nullptr;
        }
        lentTo_ = &container;
        hud_.moveViewOn(CommonHUDHost(&container));
    }
    void moveViewBack() override {
        auto view = hud_.view();
        display::DisplayObjectContainer* lentTo = lentTo_;
        // Cleared before the check, so a second call in a row returns early.
        lentTo_ = nullptr;
        // Someone else (the level's end) may have moved it on since.
        if (!lentTo || view->parent() != lentTo) return;
        auto home = home_.lock();
        home_.reset();
        // With the old parent gone or disposed, or none to begin with, the view is detached so
        // that it does not stay in the sequence's container.
        if (home && !home->isDisposed())
            hud_.moveViewOn(CommonHUDHost(home.get()));
        else
            hud_.unattachView();
    }
    std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() override {
        return hud_.coinsAnimationContainer();
    }
    display::Point getMarketButtonPosition() const override { return hud_.getMarketButtonPosition(); }
    std::optional<display::Rectangle> plateBounds() const override { return hud_.coinsPlateBounds(); }
    void fakeAddCoinsToCounter(int32_t value) override { hud_.fakeAddCoinsToCounter(value); }
    void resumeCoinsChanging(double tweenTime) override { hud_.resumeCoinsChanging(tweenTime); }
    void startCoinsUpdateAnimation() override { hud_.startCoinsUpdateAnimation(); }
    void stopCoinsUpdateAnimation() override { hud_.stopCoinsUpdateAnimation(); }

private:
    // A reference, so the HUD must outlive this adapter.
    ICommonHUD& hud_;
    // Where the view was before the sequence took it, and where it went.
    std::weak_ptr<display::DisplayObjectContainer> home_;
    // Only compared by address, never dereferenced.
    display::DisplayObjectContainer* lentTo_ = nullptr;
};

}  // namespace game
