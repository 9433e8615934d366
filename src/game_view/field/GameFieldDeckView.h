#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_management/levels/GenerationRules.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/field/cards/CardSprite.h"
#include "runtime/Timers.h"

namespace game {

class ShadowSwapLayerSelection;
}  // namespace game
namespace display {
class Quad;
}
namespace game {

// The draw deck of a round: the closed cards as a row of backs growing to the
// left of back 0 at `LAST_BACK_POS`, and the open pile at `OPENED_POS`. Its
// animations are the deck's part of the deal, the flip from the deck to the
// pile (and back on an undo), backs arriving from the streak meter, a closed
// card thrown out, a used bonus card dropping off the pile, the fade of the
// backs left at a won round's end and the fall of everything at a loss. It
// never calls the model: touches become bubbling view events.
class GameFieldDeckView : public DestroyableSprite {
public:
    static const display::Point LAST_BACK_POS;
    static const display::Point OPENED_POS;
    static constexpr int MAX_BACKS_WIDTH = 424;
    static constexpr int MAX_BACKS_DISTANCE = 20;
    // The spacing of n backs: min(424 / n, 20) cut to whole pixels; 20 for an empty row.
    static int spacing(std::size_t n);

    GameFieldDeckView();
    ~GameFieldDeckView() override;

    void prepare(uint32_t cardsInDeck, const CardPtr& openedCard);
    void showStartAnimation(std::function<void()> callback);
    void openCard(uint32_t cardsLeft, const CardPtr& card, std::function<void()> callback = {});
    void showCard(const CardSpritePtr& sprite);
    void prepareCard(const CardSpritePtr& sprite) { preparedCards_.push_back(sprite); }
    void showPreparedCard(const CardSpritePtr& sprite);
    CardSpritePtr removePreparedCard();
    // Takes the sprite out of the flying list without showing it (an undo took it back mid-flight).
    void forgetPreparedCard(const CardSpritePtr& sprite);
    CardSpritePtr removeTopCard();
    CardSpritePtr removeCard(uint32_t id);
    void removeBonusDeckCard();
    void addCards(uint32_t count, std::function<void()> callback = {});
    void addCardsFromSM(const std::vector<std::shared_ptr<display::DisplayObject>>& cards,
                        std::function<void()> successCallback, std::function<void()> failCallback);
    bool hasCardsFromSMAnimation() const { return cardsFromSMAnimationCount_ > 0; }
    void removeDeckCard(uint32_t newCardAmount);
    display::Point showSurplus(int id);
    void showLooseAnimation(std::function<void()> callback = {});
    void showMissedTurns(const CardList& missedCards);
    std::vector<ViewComponentData> cardsPositions(const CardList& cards) const;
    ViewComponentData deckOpenedCardPosition() const;
    ViewComponentData deckBackCardPosition() const;
    void openedCardVisible(bool value);
    void showDeckCardSelection(std::function<void()> callback, double customAlpha = std::numeric_limits<double>::quiet_NaN());
    void lock(bool value);
    bool isLocked() const { return isLocked_; }
    void destroy() override;

    const std::vector<std::shared_ptr<display::DisplayObject>>& deckBacks() const { return deckBacks_; }
    const std::vector<CardSpritePtr>& openedDeckCards() const { return openedDeckCards_; }
    display::Sprite& backsContainer() { return *backsContainer_; }
    display::Sprite& openedContainer() { return *openedContainer_; }
    ShadowSwapLayerSelection& topCardSelection() { return *topCardSelection_; }

private:
    // Sets the number of backs: −1 when backs were added, 1 when taken off, 0 when unchanged.
    int updateBackAmount(uint32_t newAmount, bool hide = false);
    void addBackListener(const std::shared_ptr<display::DisplayObject>& back);
    void dropBack(const std::shared_ptr<display::DisplayObject>& back);
    void placeBacks();
    void flyIn(const std::shared_ptr<display::DisplayObject>& object, double delay, std::function<void()> callback = {});
    // Announces the closed cards' arrival and flies every hidden back in, one step
    // apart, last back first; returns when the last one lands.
    double flyInHiddenBacks();
    void runFailPath();
    void fallItem(const std::shared_ptr<display::DisplayObject>& object);
    void flipItem(const std::shared_ptr<display::DisplayObject>& object, bool horizontal, int flipsLeft, double half);
    void onBackTouch();
    void onPileTouch();
    void delayed(double seconds, std::function<void()> fn);

    std::shared_ptr<display::Sprite> backsContainer_;
    std::shared_ptr<display::Sprite> openedContainer_;
    std::shared_ptr<display::Quad> openedDeckCardTrigger_;
    std::vector<std::shared_ptr<display::DisplayObject>> deckBacks_;
    std::vector<CardSpritePtr> openedDeckCards_;
    std::vector<CardSpritePtr> preparedCards_;
    bool isLocked_ = false;
    std::shared_ptr<ShadowSwapLayerSelection> topCardSelection_;
    std::function<void()> topCardSelectionCallback_;
    double topCardSelectionLastShadowAlpha_ = 0.7;
    std::optional<ViewComponentData> openedDeckCardPosition_;
    int cardsFromSMAnimationCount_ = 0;
    std::function<void()> cardsFromSMAnimationLastFailCallback_;
    // Listeners on the backs and the pending arrival starts, by back.
    std::map<const display::DisplayObject*, runtime::ListenerId> backListeners_;
    std::map<const display::DisplayObject*, runtime::TimerId> pendingStarts_;
    runtime::Timers* timers_ = nullptr;
    runtime::ListenerId pileListener_ = 0;
    std::vector<std::shared_ptr<display::DisplayObject>> thrown_;
};

}  // namespace game
