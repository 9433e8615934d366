#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "display/Rectangle.h"
#include "runtime/EventKey.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/hud/GameButtonWildCard.h"
#include "game_view/hud/GameHUDHelpButton.h"
#include "game_view/hud/StarMeterView.h"
#include "game_view/hud/StreakMeterView.h"
#include "mvc/IView.h"

namespace game {

class FunctionsSequence;
class ResizeUIComponent;
class ShadowSwapLayerSelection;

// The level HUD: one clip drawn for a 1920 x 1080 screen, above the card field
// and below the overlay. It builds the star and streak meters, the wild-card,
// undo and help buttons and the sale countdown from the clip's parts, lays
// them out for the screen (the "4_3" arrangement on narrow screens), places
// the buttons beside the deck, plays the appear sequence, puts the tutorial
// spotlight on a button and turns every press into a HUD event dispatched on
// itself (not bubbling). It never reads the model.
class StarlingGameHUDView : public DestroyableSprite, public mvc::IView, public IGameHUDView {
public:
    static constexpr const char* CHILD_WILD_CARD = "wildCard";
    static constexpr const char* CHILD_UNDO = "undo";
    static constexpr int APPEAR_STEP_MS = 130;

    StarlingGameHUDView();
    ~StarlingGameHUDView() override;

    bool isVisible() const override { return visible(); }

    void show(std::function<void()> callback);
    void setScore(uint32_t value);
    void initStarMeter(const std::vector<uint32_t>& starPoints);
    void starBlink(int index);
    void scoreBlink();
    display::Point getStarPivot(int index) const;
    display::Point getScoresPivot() const;
    ViewComponentData moveStarMeterTo(display::DisplayObjectContainer& container);
    void moveStarMeterBack();
    // Keeps the star meter, while lent, clear of a stage rectangle (the common
    // HUD's coins plate over the victory): moved right of it while it stays
    // left of the streak meter, else below it; asked anew every frame, so a
    // resize of either keeps them apart. None clears the rule.
    void keepStarMeterClearOf(std::function<std::optional<display::Rectangle>()> obstacle);
    void updateStreakMeter(const StreakMeterData& data, const std::optional<ViewComponentData>& cardPosition);
    void showStreakMeterBonus(const GameBonusPtr& bonus, const StreakMeterData& data);
    void hideStreakMeter();
    ViewComponentData moveStreakMeterTo(display::DisplayObjectContainer& container);
    void moveStreakMeterBack();
    void setWildCardPrice(const std::optional<Price>& price);
    void setWildCardCount(int32_t count);
    void setWildCardVisible(bool value);
    ViewComponentData getWildCardPosition() const;
    void wildCardExplode();
    void setUndoButtonVisible(bool value);
    void setUndoPrice(uint32_t price);
    bool undoButtonLocked() const;
    void setUndoButtonLocked(bool value);
    ViewComponentData getUndoPosition() const;
    void setHelpButtonVisible(bool value);
    void showHighlight(const std::string& child, std::function<void()> callback = {});
    void hideHighlight(const std::string& child = {});
    void destroy() override;

    // Where the top row's parts (the star meter, the streak meter, the sale
    // countdown) stand once they have come in, in `space`'s coordinates: each
    // one the HUD has not hidden, shown yet or not. What a banner over the
    // round keeps clear of.
    std::vector<display::Rectangle> topRowAtRest(const display::DisplayObject* space) const;

    // The parts, for the mediator's lessons and for tests.
    const std::shared_ptr<anim::MovieClip>& view() const { return view_; }
    StarMeterView* starMeter() const { return starMeter_.get(); }
    StreakMeterView* streakMeter() const { return streakMeter_.get(); }
    GameButtonWildCard* wildCardButton() const { return btnWildCard_.get(); }
    GameButton* undoButton() const { return btnUndo_.get(); }
    GameHUDHelpButton* helpButton() const { return btnHelp_.get(); }
    anim::MovieClip* undoPriceTag() const { return undoPrice_.get(); }
    SaleTimer* saleTimer() const { return saleTimer_.get(); }
    ShadowSwapLayerSelection* selection() const { return selection_.get(); }
    bool uses43Frame() const { return uses43_; }
    double screenScale() const { return screenScale_; }
    // Where the deck's pile point lies in the HUD clip's space.
    display::Point pilePoint() const { return pile_; }

private:
    void press(const runtime::EventKey<void>& key);
    void placeButtons();
    void restoreArtPlaces();
    void giveLentPartsBack();
    void clearStarMeter();
    void unshiftStarMeter();
    std::function<std::optional<display::Rectangle>()> meterObstacle_;
    runtime::ListenerId meterFrames_ = 0;
    // Where the HUD's layout put the star meter, and where the move away from
    // the obstacle put it (a layout that puts it elsewhere ends the move).
    static constexpr float MIN_BESIDE_SCALE = 0.85f;
    bool meterMoved_ = false, meterPlaced_ = false;
    std::optional<display::Rectangle> meterObstacleSeen_;
    display::Point meterHome_, meterHomeScale_, meterMovedTo_;
    struct Lent {
        std::shared_ptr<display::DisplayObject> part;
        std::shared_ptr<display::DisplayObjectContainer> holder;
        int index = 0;
    };
    std::vector<Lent> lent_;
    struct ArtPlace {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    };
    // Per arrangement (wide, narrow): each laid-out part's place in the art.
    std::map<std::string, ArtPlace> artPlaces_[2];
    uint64_t sizeWatch_ = 0;

    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<GameButtonWildCard> btnWildCard_;
    std::shared_ptr<GameButton> btnUndo_;
    std::shared_ptr<GameHUDHelpButton> btnHelp_;
    std::shared_ptr<anim::MovieClip> undoPrice_;
    std::shared_ptr<ResizeUIComponent> resize_;
    std::shared_ptr<SaleTimer> saleTimer_;
    std::shared_ptr<ShadowSwapLayerSelection> selection_;
    std::function<void()> selectionCallback_;
    double screenScale_ = 1;
    bool uses43_ = false;
    std::map<std::string, std::shared_ptr<anim::MovieClip>> childMap_;
    std::shared_ptr<StarMeterView> starMeter_;
    std::shared_ptr<StreakMeterView> streakMeter_;
    std::shared_ptr<FunctionsSequence> appear_;
    Destroyer destroyer_;
    display::Point pile_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
