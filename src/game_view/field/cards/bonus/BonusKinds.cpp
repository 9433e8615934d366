// The bonus kinds: the pulse on the deck, the coins backs, the random card's faces.
#include "anim/MovieClip.h"
#include "core/utils/Random.h"
#include "core/utils/shuffleList.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/bonus/AllBonusCardSprites.h"

namespace game {

void AbstractBonusCardSprite::setInDeck(bool value) {
    if (value == isInDeck()) return;
    CardSprite::setInDeck(value);
    if (!front_) return;
    if (value) Motion(front_, 0.6).scale(1.1).repeat(-1).yoyo(true);
    else Motion(front_, 0.2).scale(1);
}

void AbstractBonusCardSprite::destroy() {
    if (destroyInvoked()) return;
    if (front_) killTweensOf(front_.get());
    CardSprite::destroy();
}

std::shared_ptr<display::Sprite> BonusCoinsCardSprite::createBackSprite() {
    return clip(Random::nextBoolean() ? "BonusCoinsCardBack1" : "BonusCoinsCardBack2");
}

namespace {
// The five bonus kinds a random card can show, in the order they are made.
const std::vector<std::pair<CardKind, const char*>>& randomFaces() {
    static const std::vector<std::pair<CardKind, const char*>> faces = {
        {CardKind::BonusHurricaneCard, "BonusHurricaneCard"},
        {CardKind::BonusFlowerCard, "BonusFlowerCard"},
        {CardKind::BonusRedHurricaneCard, "BonusRedHurricaneCard"},
        {CardKind::BonusBlackHurricaneCard, "BonusBlackHurricaneCard"},
        {CardKind::BonusGoldenCard, "BonusGoldenCard"},
    };
    return faces;
}
}  // namespace

RandomBonusCardSprite::RandomBonusCardSprite(CardPtr card) : CardSprite(card) {
    trueType_ = card_->kind();
}

std::shared_ptr<display::Sprite> RandomBonusCardSprite::createFrontOverlay() {
    frontContainer_ = std::make_shared<display::Sprite>();
    for (const auto& [kind, name] : randomFaces()) {
        auto face = clip(name);
        face->setVisible(false);
        if (kind == trueType_) trueFront_ = face;
        frontContainer_->addChild(face);
        views_.push_back(face);
    }
    shuffleList(views_);
    return frontContainer_;
}

void RandomBonusCardSprite::turn(bool up, bool firstTime) {
    if (up && !views_.empty()) {
        std::shared_ptr<display::Sprite> chosen;
        if (showTrueCard_ && trueFront_) {
            chosen = trueFront_;
        } else {
            chosen = views_[current_];
            current_ = (current_ + 1) % views_.size();
        }
        if (currentFront_) currentFront_->setVisible(false);
        currentFront_ = chosen;
        currentFront_->setVisible(true);
    }
    CardSprite::turn(up, firstTime);
}

void RandomBonusCardSprite::destroy() {
    if (destroyInvoked()) return;
    views_.clear();
    trueFront_.reset();
    currentFront_.reset();
    frontContainer_.reset();
    CardSprite::destroy();
}

}  // namespace game
