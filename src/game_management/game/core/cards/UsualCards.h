#pragma once

#include "game_management/game/core/cards/Card.h"

namespace runtime { class IRandomSource; }

namespace game {

// A card with a suit and a value: the usual playable card and the base of the
// suited special kinds.
class UsualCard : public Card {
public:
    // Identity, position and covers come from `base` (none: zeros); suit and value
    // from `base` when it is itself a usual card, else from the arguments.
    UsualCard(const Card* base, uint32_t suit, uint32_t value);
    CardKind kind() const override { return CardKind::UsualCard; }
    const char* typeName() const override { return "UsualCard"; }
    uint32_t suit() const { return suit_; }
    uint32_t value() const { return value_; }
    bool couldInteractWithCard(const Card& card) const override;
    CardsInteractionResult interactWithCard(Card& card) override;
    std::string toString() const override;

protected:
    bool usualRule(const Card& card) const;
    void writeFullFields(runtime::Json& o) const override;

private:
    uint32_t suit_, value_;
};

// A suited card that takes more than one play to clear.
class HPCard : public UsualCard {
public:
    using UsualCard::UsualCard;
    CardKind kind() const override { return CardKind::HPCard; }
    const char* typeName() const override { return "HPCard"; }
    bool isSpecial() const override { return true; }
    uint32_t hp() const { return hp_; }
    void setHp(uint32_t hp) { hp_ = hp; }
    void onUndo() override;
    bool interactWithBooster(const Booster& booster) override;

protected:
    CardsInteractionResult resultAfterHit() const;
    void writeFullFields(runtime::Json& o) const override;
    uint32_t hp_ = 2;
};

class SealedCard : public HPCard {
public:
    using HPCard::HPCard;
    CardKind kind() const override { return CardKind::SealedCard; }
    const char* typeName() const override { return "SealedCard"; }
    CardsInteractionResult interactWithCard(Card& card) override;
    bool interactWithBooster(const Booster& booster) override;
};

class LockedCard : public HPCard {
public:
    using HPCard::HPCard;
    CardKind kind() const override { return CardKind::LockedCard; }
    const char* typeName() const override { return "LockedCard"; }
    bool couldInteractWithCard(const Card& card) const override;
    CardsInteractionResult interactWithCard(Card& card) override;
    bool interactWithBooster(const Booster& booster) override;
};

// A usual card that pays coins when it leaves the field.
class BonusCoinsCard : public UsualCard {
public:
    using UsualCard::UsualCard;
    CardKind kind() const override { return CardKind::BonusCoinsCard; }
    const char* typeName() const override { return "BonusCoinsCard"; }
    bool isBonus() const override { return true; }
    // Drawn once as levelPrice × (0.5 + r × 0.5), then always the same.
    uint32_t calculateBonus(uint32_t levelPrice, runtime::IRandomSource& random);
    uint32_t bonus() const { return bonus_; }

protected:
    void writeFullFields(runtime::Json& o) const override;

private:
    uint32_t bonus_ = 0;
};

// Plays onto any usual open deck card and leaves that card where it is.
class LuckyCard : public Card {
public:
    LuckyCard() = default;
    explicit LuckyCard(const Card* base) { copyBaseFrom(base); }
    CardKind kind() const override { return CardKind::LuckyCard; }
    const char* typeName() const override { return "LuckyCard"; }
    bool couldInteractWithCard(const Card& card) const override;
    CardsInteractionResult interactWithCard(Card& card) override;
};

// Hunter and victim: played against each other on the field, never on the deck.
class PairedCard : public Card {
public:
    PairedCard() = default;
    explicit PairedCard(const Card* base) { copyBaseFrom(base); }
    CardKind kind() const override { return CardKind::PairedCard; }
    const char* typeName() const override { return "PairedCard"; }
    bool isSpecial() const override { return true; }
    CardsInteractionResult interactWithCard(Card& card) override;
    bool interactWithBooster(const Booster& booster) override;
};

class HunterCard : public PairedCard {
public:
    using PairedCard::PairedCard;
    CardKind kind() const override { return CardKind::HunterCard; }
    const char* typeName() const override { return "HunterCard"; }
    bool couldInteractWithCard(const Card& card) const override;
};

class VictimCard : public PairedCard {
public:
    using PairedCard::PairedCard;
    CardKind kind() const override { return CardKind::VictimCard; }
    const char* typeName() const override { return "VictimCard"; }
    bool couldInteractWithCard(const Card& card) const override;
};

}  // namespace game
