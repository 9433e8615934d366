#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/levels/GenerationRules.h"
#include "game_view/field/GameHintsManager.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/field/cards/CardSprite.h"
#include "mvc/IView.h"

namespace game {

class GameFieldCardsView;
class GameFieldDeckView;
class GameFieldAnimationsView;
class GameFieldEffectsView;
class LayersParallax;

// The card field of the level screen: a facade over the field's cards, the
// deck, the card motions (with the key card's flight) and the effects, which
// it makes, places and destroys. Every step of the replay of the engine's
// records is one operation here; it decides which sub-views take part, where
// sprites fly from and to, when score popups show and how touches are held
// back while animations run. It never calls the model: it reports through
// events dispatched on itself, which its mediator forwards.
//
// Touches: the view takes them only while its lock counter is 0; it starts at
// 1 and `enableMouse` releases that first lock when play starts.
class GameFieldView : public DestroyableSprite, public mvc::IView, public IHintsField {
public:
    GameFieldView();
    ~GameFieldView() override;

    // Set-up and deal.
    void setParallax(std::shared_ptr<LayersParallax> parallax);
    void prepare(const CardList& cards, const Layers& layers, uint32_t cardsInDeck, const CardPtr& openedDeckCard);
    void showStartAnimation();
    void enableMouse() { unlockAll(); }

    // Locks.
    void lockAll();
    void unlockAll();
    void lockDeck(bool value);
    void lockField(bool value);
    uint32_t lockCounter() const { return lockCounter_; }

    // Field cards.
    void removeCard(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score, uint32_t streak, int64_t animationId = -1);
    void moveFieldCardToDeck(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score = 0, uint32_t streak = 0,
                             std::function<void()> callback = {}, int64_t animationId = -1);
    void showLuckyCard(const CardPtr& card, const std::vector<uint32_t>& toOpen, std::function<void()> callback = {});
    void showWrongCard(const CardPtr& card);
    void updateCard(const CardPtr& card);
    void showMissedTurns(const CardList& cards);
    void upturnAllCards();

    // Special cards.
    void unlockTimerCard(const CardPtr& card, const std::vector<uint32_t>& toOpen);
    void unlockSealedCard(const CardPtr& card, uint32_t score, uint32_t streak = 0, int64_t animationId = -1);
    void unlockLockedCard(const CardPtr& card, uint32_t score, uint32_t streak, int64_t animationId = -1);
    void unlockSpecialCardByBooster(const CardPtr& card, const std::vector<uint32_t>& toOpen, uint32_t score, uint32_t streak = 0,
                                    int64_t animationId = -1);

    // Deck.
    void openDeckCard(uint32_t cardsLeft, const CardPtr& card, std::function<void()> callback = {}, bool lockUndo = false);
    void moveDeckCardToField(const CardPtr& card, const std::vector<uint32_t>& toClose);
    void addDeckCards(uint32_t count, std::function<void()> callback = {});
    void addDeckCardsFromSM(const std::vector<std::shared_ptr<display::DisplayObject>>& backs,
                            const std::shared_ptr<display::DisplayObjectContainer>& container);
    void removeDeckCard(uint32_t cardsLeft);
    void removeBonusDeckCard();
    void showFlowerBlossomAnimation(uint32_t cardsInDeck, const CardPtr& openedCard);
    void showBonusCardOverlay(const CardPtr& card, bool showTutorial, bool showSelection, std::function<void()> callback = {});

    // Hurricanes.
    void startHurricaneAnimation(const CardPtr& card);
    void prepareKeyHurricane();
    void stopHurricaneAnimation();
    bool bigHurricane() const { return bigHurricane_; }
    bool colorHurricane() const { return colorHurricane_; }
    bool keyHurricane() const { return keyHurricane_; }

    // End of the round.
    void showSurpluses(const std::optional<std::vector<uint32_t>>& surpluses, std::function<void()> callback);
    void showGoodGame(uint32_t bonus, std::function<void()> callback);
    void showLooseOnBomb(const CardPtr& bombCard, std::function<void()> callback = {});
    void showLooseAnimation(std::function<void()> callback = {});

    // Queries.
    std::vector<ViewComponentData> cardsPositions(const CardList& cards) const override;
    ViewComponentData deckOpenedCardPosition() const override;
    ViewComponentData deckLastCardPosition() const override;
    void getCardsLayerOffset(int layer, display::Point& out) const;

    void destroy() override;

    // The sub-views (tests, the benchmark).
    GameFieldCardsView* cardsView() const { return cards_.get(); }
    GameFieldDeckView* deckView() const { return deck_.get(); }
    GameFieldAnimationsView* animationsView() const { return animations_.get(); }
    GameFieldEffectsView* effectsView() const { return effects_.get(); }
    bool hasDeferredSurpluses() const { return deferredSurplusesCallback_ != nullptr || deferredSurpluses_.has_value(); }

private:
    struct PairCard {
        display::Point point;  // field space
        uint32_t score = 0;
        uint32_t streak = 0;
        int64_t animationId = -1;
    };

    void updateTouchable();
    void showScore(display::Point stagePoint, uint32_t score, uint32_t streak, int64_t animationId);
    void showSurplus(int index, uint32_t surplus);
    void checkHunterVictim(uint32_t streak);
    // The card flying to the pile, else the pile's top; with its start in field space.
    CardSpritePtr takeFlyingCard(display::Point& start);
    // The stage point of the sprite's own origin.
    static display::Point origin(const display::DisplayObject& sprite) { return sprite.localToGlobal({0, 0}); }
    display::Point toField(display::Point stage) const { return globalToLocal(stage); }
    display::Point toStage(display::Point field) const { return localToGlobal(field); }
    void delayed(double seconds, std::function<void()> fn);
    // A view event of the field on its display list, built from a key (with the
    // payload it declares, then whether it bubbles).
    template <typename Payload, typename... Rest>
    void dispatchViewEvent(const runtime::EventKey<Payload>& key, Rest&&... rest) {
        StarlingGameViewEvent event(key, std::forward<Rest>(rest)...);
        dispatchEvent(event);
    }

    // Places the field and the deck in the game area (again after a resize).
    void layout();
    uint64_t sizeWatch_ = 0;
    std::shared_ptr<GameFieldCardsView> cards_;
    std::shared_ptr<GameFieldDeckView> deck_;
    std::shared_ptr<GameFieldAnimationsView> animations_;
    std::shared_ptr<GameFieldEffectsView> effects_;

    uint32_t lockCounter_ = 0;
    bool bigHurricane_ = false, colorHurricane_ = false, keyHurricane_ = false;
    std::optional<PairCard> hunter_, victim_;
    std::vector<uint32_t> pairToOpen_;
    std::optional<std::optional<std::vector<uint32_t>>> deferredSurpluses_;
    std::function<void()> deferredSurplusesCallback_;
};

}  // namespace game
