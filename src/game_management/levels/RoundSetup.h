#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "game_management/levels/GenerationRules.h"
#include "game_management/levels/LevelData.h"
#include "model/LevelId.h"

namespace game {

// Everything one round is dealt from. The level stays as it was parsed: the
// engine deals from its own copy of the cards and keeps its own deck size and
// bonus-card data, so a level can be played again (a retry) as it came.
struct RoundSetup {
    using DeckModifier = std::function<void(CardList&)>;
    // A level whose deck the game sets itself, whatever the file says.
    struct DeckOverride {
        uint32_t deckCards = 0;
        double bonusCardProbability = 0;
    };

    std::shared_ptr<const LevelData> level;
    LevelId levelId;
    // Deck cards the server added to this round (negative: taken away).
    int32_t extraDeckCards = 0;
    std::optional<DeckOverride> deckOverride;
    // Changes the dealt field cards before play (the lucky card).
    DeckModifier deckModifier;

    // The set-up of that level as the game plays it, with the level's own
    // deck override when it has one.
    static RoundSetup of(std::shared_ptr<const LevelData> level, const LevelId& levelId, int32_t extraDeckCards = 0,
                         DeckModifier deckModifier = nullptr);

    // The deck size the round plays with: the override's, else the level's
    // plus the extra cards (never below none).
    uint32_t deckCards() const;
};

}  // namespace game
