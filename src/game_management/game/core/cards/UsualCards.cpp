/*
 * Decides which cards may be played on each other and what a play or a booster does to them. A
 * play first asks couldInteractWithCard and returns an empty result, changing nothing, when the
 * answer is no. Cards with hit points then lower them and let resultAfterHit choose the result, so
 * the sealed and locked kinds differ only in what they accept and how much a hit removes.
 */
#include "game_management/game/core/cards/UsualCards.h"

#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "runtime/Random.h"

namespace game {

UsualCard::UsualCard(const Card* base, uint32_t suit, uint32_t value) : suit_(suit), value_(value) {
    copyBaseFrom(base);
    // Runs after the arguments are stored, so a usual base overrides them; any other base, or
    // null, leaves them in place.
    if (auto usual = dynamic_cast<const UsualCard*>(base)) {
        suit_ = usual->suit_;
        value_ = usual->value_;
    }
}

bool UsualCard::usualRule(const Card& card) const {
    if (auto usual = dynamic_cast<const UsualCard*>(&card)) return CardValue::areNeighbours(value_, usual->value_);
    if (card.kind() == CardKind::WildCard || card.kind() == CardKind::BonusGoldenCard) return true;
    // The hurricane card makes the decision itself, with this card as its argument.
    if (auto hurricane = dynamic_cast<const BonusHurricaneCard*>(&card)) return hurricane->couldInteractWithCard(*this);
    return false;
}

bool UsualCard::couldInteractWithCard(const Card& card) const { return usualRule(card); }

CardsInteractionResult UsualCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    return {true, false, true};
}

std::string UsualCard::toString() const { return CardSuit::getName(suit_) + CardValue::getName(value_); }

void UsualCard::writeFullFields(runtime::Json& o) const {
    o["suit"] = suit_;
    o["value"] = value_;
}

void HPCard::onUndo() {
    // Only a cleared card gets a point back, so the next hit clears it again; 1 or more stays as
    // it is.
    if (hp_ == 0) hp_ = 1;
}

bool HPCard::interactWithBooster(const Booster&) { return hp_ == 0; }

CardsInteractionResult HPCard::resultAfterHit() const {
    // From 2 points, the first hit leaves 1 and gives the first result; the second leaves 0 and
    // gives the other.
    return hp_ > 0 ? CardsInteractionResult{false, true, false} : CardsInteractionResult{true, false, true};
}

void HPCard::writeFullFields(runtime::Json& o) const {
    UsualCard::writeFullFields(o);
    o["hp"] = hp_;
}

CardsInteractionResult SealedCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    // A wild card clears all points at once. The check for zero below keeps the unsigned count
    // from wrapping.
    if (card.kind() == CardKind::WildCard) hp_ = 0;
    else if (hp_ > 0) --hp_;
    return resultAfterHit();
}

bool SealedCard::interactWithBooster(const Booster& booster) {
    if (booster.id() == SealedCardRemoveBooster::NAME && hp_ > 0) --hp_;
    return hp_ == 0;
}

bool LockedCard::couldInteractWithCard(const Card& card) const {
    // With 2 or more points, usual cards are refused even when their values are neighbours. At 1
    // point the usual rule applies.
    if (hp_ > 1) {
        if (isA<UsualCard>(&card)) return false;
        const CardKind k = card.kind();
        if (k == CardKind::KeyHurricaneCard || k == CardKind::WildCard || k == CardKind::BonusGoldenCard) return true;
    }
    return usualRule(card);
}

CardsInteractionResult LockedCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    if (card.kind() == CardKind::WildCard || card.kind() == CardKind::BonusGoldenCard) hp_ = 0;
    else if (hp_ > 0) --hp_;
    return resultAfterHit();
}

bool LockedCard::interactWithBooster(const Booster& booster) {
    if (booster.id() == LockedCardRemoverBooster::NAME) hp_ = 0;
    return hp_ == 0;
}

uint32_t BonusCoinsCard::calculateBonus(uint32_t levelPrice, runtime::IRandomSource& random) {
    // Zero marks a bonus not yet drawn. A price of 100 and a draw of 0.5 give 100 × 0.75 = 75; the
    // cast drops fractions.
    if (bonus_ == 0) bonus_ = static_cast<uint32_t>(levelPrice * (0.5 + random.nextDouble() * 0.5));
    return bonus_;
}

void BonusCoinsCard::writeFullFields(runtime::Json& o) const {
    UsualCard::writeFullFields(o);
    o["bonus"] = bonus_;
}

bool LuckyCard::couldInteractWithCard(const Card& card) const { return isA<UsualCard>(&card); }

CardsInteractionResult LuckyCard::interactWithCard(Card&) { return {true, false, false}; }

CardsInteractionResult PairedCard::interactWithCard(Card& card) {
    if (!couldInteractWithCard(card)) return {};
    return {true, true, false};
}

bool PairedCard::interactWithBooster(const Booster& booster) {
    return booster.id() == HunterVictimCardRemoveBooster::NAME;
}

bool HunterCard::couldInteractWithCard(const Card& card) const { return isA<VictimCard>(&card); }
bool VictimCard::couldInteractWithCard(const Card& card) const { return isA<HunterCard>(&card); }

}  // namespace game
