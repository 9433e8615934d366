#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_management/levels/GenerationRules.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/field/cards/CardSprite.h"
#include "runtime/EventDispatcher.h"

namespace game {

class LayersParallax;

// The tableau of a round: the field cards' sprites in one container per layer
// of the level, each container shifted by the device-motion parallax. Layer
// L − 1 lies lowest and layer 0 on top; cards in no layer stay direct
// children above all layers. It deals the cards at the start, hands sprites
// out and takes them back, opens freed cards, shakes, flips all cards for the
// flip-over booster and lets them fall when the round is lost. It plays no
// sounds and never talks to the model.
class GameFieldCardsView : public DestroyableSprite {
public:
    GameFieldCardsView();
    ~GameFieldCardsView() override;

    void setParallax(std::shared_ptr<LayersParallax> parallax);
    // Builds the sprites, hidden until the deal.
    void prepare(const CardList& cards, const Layers& layers);
    // Deals the cards; `callback` when the last has landed.
    void showStartAnimation(std::function<void()> callback);
    void showWrongCard(uint32_t id);
    // Takes the sprite off the field (none when no sprite has the id), then opens `toOpen`.
    CardSpritePtr removeCard(uint32_t id, const std::vector<uint32_t>& toOpen = {});
    void unlockCards(const std::vector<uint32_t>& ids);
    // Puts the card back on top of its layer, with its sprite or a new one, and closes `toClose`.
    void restoreCard(const CardPtr& card, CardSpritePtr sprite, const std::vector<uint32_t>& toClose = {});
    // The stage position of the card's level place in its layer, parallax included.
    display::Point getCardGlobalPosition(const Card& card) const;
    CardSpritePtr getCardById(uint32_t id) const;
    void updateCard(const CardPtr& card);
    void showMissedTurns(const CardList& cards);
    // One snapshot per listed sprite among `cards`, in the card list's order.
    std::vector<ViewComponentData> cardsPositions(const CardList& cards) const;
    void flipOverAllCards();
    void showLooseAnimation(std::function<void()> callback = {});
    void getLayerOffset(int layer, display::Point& out) const;
    void destroy() override;

    const std::vector<CardSpritePtr>& cards() const { return cards_; }
    const std::vector<std::shared_ptr<display::Sprite>>& layers() const { return layers_; }
    // The layer of the card (-1 for none).
    int layerOf(uint32_t id) const;

private:
    void applyParallax();
    void dealCard(const CardSpritePtr& sprite, int direction, double r, double delay);
    void fallCard(const CardSpritePtr& sprite);
    void tumble(const std::shared_ptr<CardSprite>& sprite, bool horizontal, int flipsLeft, double half);
    display::DisplayObjectContainer& containerOf(uint32_t id);
    std::vector<CardSpritePtr> sortedByWholeX() const;

    std::vector<CardSpritePtr> cards_;
    std::vector<std::shared_ptr<display::Sprite>> layers_;
    std::map<uint32_t, int> layerOf_;
    std::shared_ptr<LayersParallax> parallax_;
    runtime::ListenerId parallaxListener_ = 0;
};

}  // namespace game
