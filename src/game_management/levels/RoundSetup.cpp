/*
 * Bundles a parsed level with one round's adjustments and works out the deck size from them, where
 * a fixed override beats both.
 */
#include "game_management/levels/RoundSetup.h"

#include <algorithm>

#include "game_management/levels/Level13HardCode.h"

namespace game {

RoundSetup RoundSetup::of(std::shared_ptr<const LevelData> level, const LevelId& levelId, int32_t extraDeckCards,
                          DeckModifier deckModifier) {
    RoundSetup setup;
    setup.level = std::move(level);
    setup.levelId = levelId;
    setup.extraDeckCards = extraDeckCards;
    setup.deckModifier = std::move(deckModifier);
    if (Level13HardCode::isLevel(levelId.island(), levelId.level()))
        setup.deckOverride = DeckOverride{Level13HardCode::cards(), Level13HardCode::bonusCardProbability()};
    return setup;
}

uint32_t RoundSetup::deckCards() const {
    if (deckOverride) return deckOverride->deckCards;
    // Added in 64 bits because uint32_t plus a negative int32_t would wrap: 5 cards with -8 extra
    // gives -3, clamped to 0, and 990 with 20 extra stops at 1000.
    const int64_t count = int64_t(level ? level->deckCardsCount() : 0) + extraDeckCards;
    return uint32_t(std::clamp<int64_t>(count, 0, LevelData::MAX_DECK_CARDS));
}

}  // namespace game
