// The sprite kinds of the suited cards, the lucky card and the factory that picks them.
#include "core/utils/Random.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/LuckyCardSprite.h"
#include "game_view/field/cards/UsualCardSprite.h"
#include "game_view/field/cards/bonus/AllBonusCardSprites.h"
#include "game_view/field/cards/behaviour/AllBehaviourCardSprites.h"

#include "anim/MovieClip.h"

namespace game {

std::shared_ptr<display::Sprite> UsualCardSprite::createFrontSprite(const Card& card) {
    // A card that is not a UsualCard still gets a face: the cast gives null and the fallback is
    // suit 0, value 1, the ace of hearts.
    const auto* usual = dynamic_cast<const UsualCard*>(&card);
    return CardFrontFactory::create(usual ? usual->suit() : 0, usual ? usual->value() : 1, bgFrame_);
}

namespace {
// The one provider shared by all lucky cards. As a static inside the function it is built on first
// use, and it stays empty until the setter runs.
std::function<uint32_t()>& levelProvider() {
    static std::function<uint32_t()> provider;
    return provider;
}
}  // namespace

void LuckyCardSprite::setCurrentLevelProvider(std::function<uint32_t()> provider) { levelProvider() = std::move(provider); }

uint32_t LuckyCardSprite::currentLevel() { return levelProvider() ? levelProvider()() : 1; }

std::shared_ptr<display::Sprite> LuckyCardSprite::createBackSprite() {
    auto back = clip("LuckyCardBack");
    auto* movie = dynamic_cast<anim::MovieClip*>(back.get());
    if (auto* rays = movie ? movie->clip("rays") : nullptr) {
        // The level is read once, when the back is made, so a later change of level does not alter
        // an existing card. Level 10 gives 10 % 9 = 1 and shows day; level 9 gives 0 and shows
        // night.
        const bool day = isDay(currentLevel());
        if (auto* part = rays->part("day")) part->setVisible(day);
        if (auto* part = rays->part("night")) part->setVisible(!day);
    }
    // The clip helper returns its clip stopped, so the back has to be started here.
    if (movie) movie->play(true);
    return back;
}

// Answers null for a null card and for a kind without a sprite, so callers must check the result.
// Each sprite goes through make, because the constructor alone leaves it without face, back and
// touch handlers.
CardSpritePtr CardSpriteFactory::createCardSprite(const CardPtr& card) {
    if (!card) return nullptr;
    switch (card->kind()) {
        case CardKind::UsualCard: return CardSprite::make<UsualCardSprite>(card);
        case CardKind::SealedCard: return CardSprite::make<SealedCardSprite>(card);
        case CardKind::HunterCard: return CardSprite::make<HunterCardSprite>(card);
        case CardKind::VictimCard: return CardSprite::make<VictimCardSprite>(card);
        // Construction throws if the model object is not a BombCard, whatever its kind says. The
        // sealed and locked sprites likewise throw during init when the card has no hit points.
        case CardKind::BombCard: return CardSprite::make<BombCardSprite>(card);
        case CardKind::RemoverCard: return CardSprite::make<RemoverCardSprite>(card);
        case CardKind::LockedCard: return CardSprite::make<LockedCardSprite>(card);
        case CardKind::KeyHurricaneCard: return CardSprite::make<KeyHurricaneCardSprite>(card);
        case CardKind::BonusCoinsCard: return CardSprite::make<BonusCoinsCardSprite>(card);
        case CardKind::BonusBlackHurricaneCard: return CardSprite::make<BonusBlackHurricaneCardSprite>(card);
        case CardKind::BonusFlowerCard: return CardSprite::make<BonusFlowerCardSprite>(card);
        case CardKind::BonusGoldenCard: return CardSprite::make<BonusGoldenCardSprite>(card);
        case CardKind::BonusHurricaneCard: return CardSprite::make<BonusHurricaneCardSprite>(card);
        case CardKind::BonusRedHurricaneCard: return CardSprite::make<BonusRedHurricaneCardSprite>(card);
        case CardKind::WildCard: return CardSprite::make<WildCardSprite>(card);
        case CardKind::LuckyCard: return CardSprite::make<LuckyCardSprite>(card);
        default: return nullptr;
    }
}

}  // namespace game
