/*
 * Moves card sprites through this layer with tweens, taking each one in as a child at its start
 * point. The falls and the lucky card are built on dropCard(), and both unlock flights on
 * showFlyCard(), which reports the moment the flying card passes its target rather than the end of
 * its motion. The hunter flight needs both setHunter() and setVictim() before it can play.
 * Completions check weak references, so they do nothing once the view or the sprite is gone, and
 * destroy() kills what still runs.
 */
#include "game_view/field/GameFieldAnimationsView.h"

#include <cmath>

#include "core/curves/BezierAnimation.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/animations/KeyCardAnimationView.h"
#include "game_view/field/cards/behaviour/IRemovableOverlay.h"

namespace game {

namespace {
double distance(display::Point a, display::Point b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }
}  // namespace

GameFieldAnimationsView::GameFieldAnimationsView() { setTouchable(false); }

// The call is registered under this view's own pointer, the same one destroy() passes to
// killTweensOf(), and the weak reference also drops it if the view has died by then.
void GameFieldAnimationsView::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    ViewEnv::tweens().delayedCall(
        seconds, [weak, fn] { if (weak.lock() && fn) fn(); }, static_cast<display::DisplayObject*>(this));
}

// Without a sprite the callback runs at once and the duration is 0, so a caller waiting for the
// landing still goes on.
double GameFieldAnimationsView::dropCard(const CardSpritePtr& sprite, display::Point startPos, display::Point endPos,
                                         std::function<void()> callback) {
    if (!sprite) {
        if (callback) callback();
        return 0;
    }
    sprite->setX(startPos.x);
    sprite->setY(startPos.y);
    addChild(sprite);
    const double field = GameAnimationConfig::FIELD();
    // A card needs one FIELD time per 1000 units, but at least half of it: 300 units take 0.5
    // FIELD, 2000 units take 2 FIELD.
    const double t = field * std::max(distance(startPos, endPos) / 1000, 0.5);
    // A card moving left turns by minus 360 degrees, others by plus 360. The target is a full turn
    // from zero, so the card lands upright whatever angle it had.
    const double sigma = startPos.x > endPos.x ? -1 : 1;
    killTweensOf(sprite.get());
    Motion(sprite, t).rotation(360 * kDegToRad * sigma).ease(tween::Ease::sineOut());
    Motion(sprite, t).y(endPos.y).ease(tween::Ease::backIn());
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    // The x motion shares its duration with y and rotation, so its completion stands for the whole
    // drop. The three are separate because each has its own easing.
    Motion(sprite, t).x(endPos.x).onComplete([self, callback] {
        if (self.lock() && callback) callback();
    });
    return t;
}

// Unlike dropCard(), this takes stage points and converts them first, and the card ends at the
// given angle after one extra full turn.
void GameFieldAnimationsView::reverseDropCard(const CardSpritePtr& sprite, display::Point startPos, display::Point endPos,
                                              double targetRotationDeg, std::function<void()> callback) {
    if (!sprite) {
        if (callback) callback();
        return;
    }
    const display::Point start = globalToLocal(startPos), end = globalToLocal(endPos);
    sprite->setX(start.x);
    sprite->setY(start.y);
    addChild(sprite);
    // The floor of 0.5 is in seconds and is not scaled by FIELD, so no flight is shorter than
    // 0.425 s. With FIELD at 1, 1000 units take 0.85 s.
    const double t = std::max(distance(start, end) / 1000 * GameAnimationConfig::FIELD(), 0.5) * 0.85;
    const double sigma = start.x > end.x ? -1 : 1;
    killTweensOf(sprite.get());
    Motion(sprite, t).rotation((targetRotationDeg + 360 * sigma) * kDegToRad).ease(tween::Ease::sineOut());
    Motion(sprite, t).y(end.y).ease(tween::Ease::backOut());
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    Motion(sprite, t).x(end.x).onComplete([self, callback] {
        if (self.lock() && callback) callback();
    });
}

// The container carries the travel and the flattening while the card spins inside it, so the
// flattening keeps its direction as the card turns. The container is returned still attached to
// this view.
std::shared_ptr<display::Sprite> GameFieldAnimationsView::showFlyCard(const CardSpritePtr& flySprite, display::Point startPos,
                                                                      display::Point targetPos, std::function<void()> onTargetCallback) {
    auto container = std::make_shared<display::Sprite>();
    container->setX(startPos.x);
    container->setY(startPos.y);
    addChild(container);
    if (flySprite) {
        killTweensOf(flySprite.get());
        flySprite->setX(0);
        flySprite->setY(0);
        container->addChild(flySprite);
    }
    const double d = distance(startPos, targetPos);
    // This also keeps the division by d below from dividing by zero.
    if (d <= 0) {
        // Nowhere to fly: the card stays where it is and the target is reached at once.
        lastFlyDuration = 0;
        if (onTargetCallback) onTargetCallback();
        return container;
    }
    const double field = GameAnimationConfig::FIELD();
    // The flight does not stop at the target: it goes on along the same line until it has covered
    // one screen diagonal. On a 600 by 800 screen, a flight from (0, 0) to (300, 400) heads for
    // (600, 800).
    const double l = std::hypot(ViewEnv::gameWidth(), ViewEnv::gameHeight());
    const display::Point far(float(startPos.x + (targetPos.x - startPos.x) * l / d), float(startPos.y + (targetPos.y - startPos.y) * l / d));
    const double t = 0.7 * field;
    Motion(container, t).x(far.x).y(far.y).ease(tween::Ease::linear());
    Motion(container, t).scaleX(1.1).scaleY(0.1);
    if (flySprite) {
        const double r0 = flySprite->rotation();
        // Three turns of 179 degrees follow one another, each delayed by the length of those
        // before it, and all are measured from the angle the card had at the start.
        for (int i = 0; i < 3; ++i)
            Motion(flySprite, 0.25 * field).rotation(r0 + 179 * kDegToRad * (i + 1)).ease(tween::Ease::linear()).delay(0.25 * i * field);
    }
    // Linear easing makes time proportional to distance. In the example above d is 500 and l is
    // 1000, so the target is passed at half of t, which is 0.35 FIELD.
    lastFlyDuration = t * d / l;
    delayed(lastFlyDuration, std::move(onTargetCallback));
    return container;
}

// The timer card is added before the flying one, so the flying card passes above it. When it is
// reached, the timer card falls off the screen.
std::shared_ptr<display::Sprite> GameFieldAnimationsView::unlockTimerCard(const CardSpritePtr& flySprite, const CardSpritePtr& timerCard,
                                                                          display::Point startPos, display::Point timerPos,
                                                                          std::function<void()> onTargetCallback) {
    if (timerCard) {
        timerCard->setX(timerPos.x);
        timerCard->setY(timerPos.y);
        addChild(timerCard);
    }
    std::weak_ptr<CardSprite> weakTimer = timerCard;
    return showFlyCard(flySprite, startPos, timerPos, [this, weakTimer, timerPos, onTargetCallback] {
        if (auto bomb = weakTimer.lock()) {
            // The card falls towards the nearer side edge: on a screen 800 wide, a card at x 500
            // ends at 650 and one at 300 ends at 150, both a full screen height lower.
            const double sigma = timerPos.x > ViewEnv::gameWidth() / 2 ? 1 : -1;
            bomb->onRemoved();
            std::weak_ptr<CardSprite> held = bomb;
            dropCard(bomb, timerPos, {float(timerPos.x + 150 * sigma), float(timerPos.y + ViewEnv::gameHeight())}, [held] {
                if (auto b = held.lock()) b->removeFromParent(true);
            });
        }
        // Runs as the fall begins, not when it ends, and also when there was no timer card.
        if (onTargetCallback) onTargetCallback();
    });
}

// The sealed card is not moved into this layer. It stays where it is and only loses its overlay
// when the flying card reaches it.
std::shared_ptr<display::Sprite> GameFieldAnimationsView::unlockSealedCard(const CardSpritePtr& flySprite, const CardSpritePtr& sealedSprite,
                                                                           display::Point startPos, display::Point sealedPos) {
    std::weak_ptr<CardSprite> weakSealed = sealedSprite;
    return showFlyCard(flySprite, startPos, sealedPos, [this, weakSealed] {
        if (auto sealed = weakSealed.lock()) removeCardOverlay(sealed);
    });
}

// Uses the same sideways fall as a timer card that was hit, and takes the sprite off this view
// once it is below the screen.
void GameFieldAnimationsView::removeCardFromField(const CardSpritePtr& sprite, display::Point cardPos) {
    if (!sprite) return;
    const double sigma = cardPos.x > ViewEnv::gameWidth() / 2 ? 1 : -1;
    std::weak_ptr<CardSprite> held = sprite;
    dropCard(sprite, cardPos, {float(cardPos.x + 150 * sigma), float(cardPos.y + ViewEnv::gameHeight())}, [held] {
        if (auto s = held.lock()) s->removeFromParent(true);
    });
}

// The cast gives null for a null sprite and for a card without a removable overlay, and both are
// then left alone.
void GameFieldAnimationsView::removeCardOverlay(const CardSpritePtr& sprite) {
    if (auto* removable = dynamic_cast<IRemovableOverlay*>(sprite.get())) removable->removeOverlay();
}

// The sprite is held until the pair plays or the view is destroyed, and a second call replaces the
// first.
void GameFieldAnimationsView::setHunter(const CardSpritePtr& sprite, display::Point pos) {
    hunterCard_ = sprite;
    hunterPos_ = pos;
}

void GameFieldAnimationsView::setVictim(const CardSpritePtr& sprite, display::Point pos) {
    victimCard_ = sprite;
    victimPos_ = pos;
}

// When either half of the pair is missing, nothing moves and the callback runs at once.
void GameFieldAnimationsView::playHunterVictimAnimation(std::function<void()> callback) {
    if (!checkHunterVictimAnimation() || !hunterPos_ || !victimPos_) {
        if (callback) callback();
        return;
    }
    CardSpritePtr hunter = hunterCard_, victim = victimCard_;
    const display::Point h = *hunterPos_, v = *victimPos_;
    victim->setX(v.x);
    victim->setY(v.y);
    // The victim goes in first so that the hunter, added after it, is drawn on top.
    addChild(victim);
    hunter->setX(h.x);
    hunter->setY(h.y);
    addChild(hunter);
    // The y axis points down, so the smaller y is the higher card and the arc rises 200 above it:
    // with cards at y 500 and 300 the apex is 100.
    const double apex = std::min(h.y, v.y) - 200.0;
    const std::vector<BezierPoint> path = {{h.x, h.y},
                                           {BezierAnimation::interpolateNumber(h.x, v.x, 0.33), apex},
                                           {BezierAnimation::interpolateNumber(h.x, v.x, 0.66), apex},
                                           {v.x, v.y}};
    const double t = GameAnimationConfig::FIELD() * distance(h, v) / 550;
    const double sigma = h.x > v.x ? 1 : -1;
    // Has to come before the curve and the rotation are started, or it would kill them too.
    killTweensOf(hunter.get());
    // The curve's handle is kept so that destroy() can kill it directly.
    curves_.push_back(BezierAnimation::tween(ViewEnv::tweens(), std::static_pointer_cast<display::DisplayObject>(hunter), path, t));
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    std::weak_ptr<CardSprite> weakHunter = hunter, weakVictim = victim;
    // Runs at the impact. The two cards part, the hunter back to the side it came from and the
    // victim to the other, and the callback does not wait for them to leave the screen.
    Motion(hunter, t).rotation(victim->rotation()).onComplete([this, self, weakHunter, weakVictim, sigma, callback] {
        if (!self.lock()) return;
        if (auto s = weakHunter.lock()) flyAway(s, 0.25, sigma);
        if (auto s = weakVictim.lock()) flyAway(s, 0.25, -sigma);
        if (callback) callback();
    });
    // Cleared as soon as the flight starts, so a new pair can be set meanwhile. The sprites stay
    // alive as children of this view.
    hunterCard_.reset();
    victimCard_.reset();
    hunterPos_.reset();
    victimPos_.reset();
}

// The end point is relative to where the sprite is now: with a screen height of 600 it goes 396
// sideways and 600 up, making four full turns. The delay is in plain seconds, while the flight
// scales with FIELD.
void GameFieldAnimationsView::flyAway(const CardSpritePtr& sprite, double delay, double sigma) {
    killTweensOf(sprite.get());
    const double h = ViewEnv::gameHeight();
    std::weak_ptr<CardSprite> held = sprite;
    Motion(sprite, 0.75 * GameAnimationConfig::FIELD())
        .x(sprite->x() + 0.66 * h * sigma)
        .y(sprite->y() - h)
        .rotation(sprite->rotation() + 1440 * kDegToRad * sigma)
        .ease(tween::Ease::linear())
        .delay(delay)
        .onComplete([held] {
            if (auto s = held.lock()) s->removeFromParent(true);
        });
}

// The card drops to the middle of the screen and is removed on landing, before the callback runs.
void GameFieldAnimationsView::showLuckyCard(const CardSpritePtr& sprite, display::Point startPosition, std::function<void()> callback) {
    std::weak_ptr<CardSprite> held = sprite;
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    const double t = dropCard(sprite, startPosition, {float(ViewEnv::gameWidth() / 2), float(ViewEnv::gameHeight() / 2)}, [self, held, callback] {
        if (!self.lock()) return;
        if (auto s = held.lock()) s->removeFromParent(true);
        if (callback) callback();
    });
    // The event goes out at 65% of the drop, ahead of the landing. With no sprite t is 0, and the
    // event is still sent.
    delayed(0.65 * t, [this] {
        StarlingGameViewEvent event(GameViewEvent::LUCKY_CARD_GAINED, true);
        dispatchEvent(event);
    });
}

// Only direct children are searched, so a card flying inside a showFlyCard() container is not
// found.
CardSpritePtr GameFieldAnimationsView::getCardById(uint32_t id) const {
    for (const auto& child : children())
        if (auto card = std::dynamic_pointer_cast<CardSprite>(child); card && card->id() == id) return card;
    return nullptr;
}

KeyCardAnimationView& GameFieldAnimationsView::keyCardAnimation() {
    if (!keyCardAnimation_) {
        keyCardAnimation_ = std::make_shared<KeyCardAnimationView>();
        addChild(keyCardAnimation_);
    }
    return *keyCardAnimation_;
}

void GameFieldAnimationsView::destroy() {
    if (destroyInvoked()) return;
    if (keyCardAnimation_) keyCardAnimation_->destroy();
    keyCardAnimation_.reset();
    killTweensOf(this);
    for (auto& curve : curves_) curve.kill();
    curves_.clear();
    // Looks one level deeper as well, because a card in a flight container has spin tweens of its
    // own. The loop walks a copy, which also keeps the children alive meanwhile.
    for (const auto& child : std::vector<std::shared_ptr<display::DisplayObject>>(children())) {
        killTweensOf(child.get());
        if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(child.get()))
            for (const auto& inner : container->children()) killTweensOf(inner.get());
    }
    hunterCard_.reset();
    victimCard_.reset();
    hunterPos_.reset();
    victimPos_.reset();
    DestroyableSprite::destroy();
}

}  // namespace game
