/*
 * Defines the cards that reach play through the deck and what each may be played with. The shared
 * base supplies empty interactions, and these classes override the matching test and a few
 * settings that describe how field cards are removed. Since the hurricane kinds inherit from one
 * another, isA also matches derived ones, whereas kind() tells the exact class.
 */
#pragma once

#include "game_management/game/core/cards/UsualCards.h"

namespace game {

// Plays with any usual field card; sealed and locked cards lose all hp at once.
class WildCard : public Card {
public:
    using Card::Card;
    CardKind kind() const override { return CardKind::WildCard; }
    const char* typeName() const override { return "WildCard"; }
    bool isBonus() const override { return true; }
    bool couldInteractWithCard(const Card& card) const override { return isA<UsualCard>(&card); }
};

// Inherits no record constructor, unlike WildCard, so it starts from the default Card: zero id and
// position, and no cover list.
class BonusGoldenCard : public Card {
public:
    CardKind kind() const override { return CardKind::BonusGoldenCard; }
    const char* typeName() const override { return "BonusGoldenCard"; }
    bool isBonus() const override { return true; }
    bool couldInteractWithCard(const Card& card) const override { return isA<UsualCard>(&card); }
};

// Keeps the base matching test, which is always false, so it cannot be paired with a field card.
class BonusFlowerCard : public Card {
public:
    static constexpr uint32_t cardsToAddCount = 3;
    CardKind kind() const override { return CardKind::BonusFlowerCard; }
    const char* typeName() const override { return "BonusFlowerCard"; }
    bool isBonus() const override { return true; }
};

// Plays field cards against itself when the player taps it on the deck.
class BonusHurricaneCard : public Card {
public:
    CardKind kind() const override { return CardKind::BonusHurricaneCard; }
    const char* typeName() const override { return "BonusHurricaneCard"; }
    bool isBonus() const override { return true; }
    virtual bool removeOnlyOpenedCards() const { return false; }
    virtual uint32_t removeCount() const { return 4; }
    bool couldInteractWithCard(const Card& card) const override { return isA<UsualCard>(&card); }
};

class BonusBlackHurricaneCard : public BonusHurricaneCard {
public:
    CardKind kind() const override { return CardKind::BonusBlackHurricaneCard; }
    const char* typeName() const override { return "BonusBlackHurricaneCard"; }
    bool removeOnlyOpenedCards() const override { return true; }
    uint32_t removeCount() const override { return 0; }
    bool couldInteractWithCard(const Card& card) const override;
};

// Derives from the black card to reuse its removal settings and replaces just the colour test.
// isA<BonusBlackHurricaneCard> is therefore true for a red one too.
class BonusRedHurricaneCard : public BonusBlackHurricaneCard {
public:
    CardKind kind() const override { return CardKind::BonusRedHurricaneCard; }
    const char* typeName() const override { return "BonusRedHurricaneCard"; }
    bool couldInteractWithCard(const Card& card) const override;
};

// Opens as soon as it shows: takes one lock off every uncovered double-locked card.
class KeyHurricaneCard : public BonusHurricaneCard {
public:
    CardKind kind() const override { return CardKind::KeyHurricaneCard; }
    const char* typeName() const override { return "KeyHurricaneCard"; }
    // Turns off the bonus flag it would inherit, so code asking isBonus() treats it differently
    // from the other hurricanes.
    bool isBonus() const override { return false; }
    bool removeOnlyOpenedCards() const override { return true; }
    // This is the largest uint32_t; adding to it wraps round to 0.
    uint32_t removeCount() const override { return 4294967295u; }
    bool couldInteractWithCard(const Card& card) const override;
    // Differs from typeName(), which is what toFullObject writes as "type".
    std::string toString() const override { return "KeyCard"; }
};

}  // namespace game
