#pragma once

#include <functional>
#include <vector>

#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/levels/GenerationRules.h"

namespace game {

// The cards laid out on the field of one round with their covering relations.
class GameFieldModel {
public:
    using DeckModifier = std::function<void(CardList&)>;
    using ExpiryHandler = std::function<void(TimerCard&)>;
    struct Clocks {
        const runtime::Clock* clock = nullptr;
        runtime::Timers* timers = nullptr;
        IPausableSounds* sounds = nullptr;
    };

    ~GameFieldModel() { destroy(); }

    // Deals `cards` by the rules (in place), lets `deckModifier` change them, gives
    // every timed card its clock and expiry handler, and sorts the field.
    void prepare(CardsDeck& cardsDeck, CardList& cards, const Layers& layers, const std::vector<GenerationRulePtr>& rules,
                 const DeckModifier& deckModifier, ExpiryHandler onBomb, ExpiryHandler onRemover, Clocks clocks);

    // Takes the card off the field; answers the ids of the cards this uncovered.
    std::vector<uint32_t> removeCard(const CardPtr& card);
    // Puts the card back (at the end of the list); answers the ids covered again.
    std::vector<uint32_t> undoRemoveCard(const CardPtr& card);

    CardPtr getCardById(uint32_t id) const;
    // Uncovered cards passing `rule`, in field order, at most `count` (0: all).
    std::vector<CardPtr> findOpenedCardsWithRule(const std::function<bool(const Card&)>& rule, uint32_t count = 1) const;
    bool checkIsCardSpecialById(uint32_t id) const;

    void prepareCardsForBooster(const class Booster& booster);
    void onStart();
    void pause();
    void unpause();
    void stop();
    void destroy();

    bool isEmpty() const { return cards_.empty(); }
    const CardList& cards() const { return cards_; }
    uint32_t cardsLeft() const { return uint32_t(cards_.size()); }

    // Field order: highest layer first, plain cards before the other kinds of a layer.
    static void sortByLayer(CardList& cards, const Layers& layers);

private:
    CardList cards_;
};

}  // namespace game
