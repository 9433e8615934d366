/*
 * Decides which field cards each card-removing booster may take, looks up booster prices and
 * builds booster objects. The matching tests go by a card's runtime class, so kinds derived from
 * the tested class match as well, and two of them also look at the remaining hp. Creation by name
 * first turns the id into a kind and then shares the switch with creation by kind, so both routes
 * yield the same classes.
 */
#include "game_management/game/core/boosters/Booster.h"

#include "configuration/PricesStorage.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"

namespace game {

Price Booster::price() const { return PricesStorage::getBoosterPrice(id_); }

// A sealed card matches from 2 hp upwards; at 1 hp it is refused, as is a card of another class,
// for which the cast gives null.
bool SealedCardRemoveBooster::couldInteractWithCard(const Card& card) const {
    auto sealed = dynamic_cast<const SealedCard*>(&card);
    return sealed && sealed->hp() > 1;
}

bool HunterVictimCardRemoveBooster::couldInteractWithCard(const Card& card) const { return isA<PairedCard>(&card); }
bool BombCardRemoveBooster::couldInteractWithCard(const Card& card) const { return isA<BombCard>(&card); }
bool RemoverCardRemoveBooster::couldInteractWithCard(const Card& card) const { return isA<RemoverCard>(&card); }

bool LockedCardRemoverBooster::couldInteractWithCard(const Card& card) const {
    auto locked = dynamic_cast<const LockedCard*>(&card);
    return locked && locked->hp() > 1;
}

std::vector<BoosterPtr> BoostersFactory::getAllBoosters() {
    std::vector<BoosterPtr> all;
    for (BoosterKind kind : ALL_BOOSTER_KINDS) all.push_back(createBooster(kind));
    return all;
}

// Each call makes a separate object. A new kind needs its own case here, since a value that
// matches no case falls through to the null return.
BoosterPtr BoostersFactory::createBooster(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::MagicEye: return std::make_shared<MagicEyeBooster>();
        case BoosterKind::MoreTime: return std::make_shared<TimeBooster>();
        case BoosterKind::StreakDoubler: return std::make_shared<StreakMultiplierBooster>();
        case BoosterKind::FlipOver: return std::make_shared<FlipOverBooster>();
        case BoosterKind::SealedCardRemover: return std::make_shared<SealedCardRemoveBooster>();
        case BoosterKind::HunterVictimCardRemover: return std::make_shared<HunterVictimCardRemoveBooster>();
        case BoosterKind::TimerCardRemover: return std::make_shared<BombCardRemoveBooster>();
        case BoosterKind::RemoverCardRemover: return std::make_shared<RemoverCardRemoveBooster>();
        case BoosterKind::LockedCardRemover: return std::make_shared<LockedCardRemoverBooster>();
    }
    return nullptr;
}

BoosterPtr BoostersFactory::createBooster(const std::string& name) {
    const auto kind = boosterKindOf(name);
    return kind ? createBooster(*kind) : nullptr;
}

}  // namespace game
