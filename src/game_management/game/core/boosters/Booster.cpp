#include "game_management/game/core/boosters/Booster.h"

#include "configuration/PricesStorage.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"

namespace game {

Price Booster::price() const { return PricesStorage::getBoosterPrice(id_); }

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
    return {std::make_shared<MagicEyeBooster>(),         std::make_shared<TimeBooster>(),
            std::make_shared<StreakMultiplierBooster>(), std::make_shared<FlipOverBooster>(),
            std::make_shared<SealedCardRemoveBooster>(), std::make_shared<HunterVictimCardRemoveBooster>(),
            std::make_shared<BombCardRemoveBooster>(),   std::make_shared<RemoverCardRemoveBooster>(),
            std::make_shared<LockedCardRemoverBooster>()};
}

BoosterPtr BoostersFactory::createBooster(const std::string& name) {
    for (auto& booster : getAllBoosters())
        if (booster->id() == name) return booster;
    return nullptr;
}

}  // namespace game
