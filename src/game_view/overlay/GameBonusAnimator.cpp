/*
 * Keeps the pictures of won bonuses in one container until they are called for, then animates them
 * and reports back. addBonus stores the pictures and raises the shade's count; playBonusAnimation
 * takes them out again, picks an animation by the bonus and its settings, and lowers the count as
 * it calls back. The longer animations are chains in which the end of one step starts the next,
 * closing with fly for a single card or deal for extra cards. Callbacks that touch the animator
 * first check a weak reference to alive_, which destroy resets.
 */
#include "game_view/overlay/GameBonusAnimator.h"

#include <cmath>

#include "core/destroyer/TweenDestroyer.h"
#include "core/logger/Log.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/ColorMatrixFilter.h"
#include "display/Mesh.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/CardSprite.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/bonus/RandomBonusCardSprite.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The shade is the container's first child, so pictures added later lie above it. It starts hidden
// and untouchable, and updateShadow gives it its real size.
GameBonusAnimator::GameBonusAnimator(Place place) {
    container_ = std::make_shared<display::Sprite>();
    shadow_ = std::make_shared<display::Quad>(1, 1, 0x000000);
    shadow_->setAlpha(0.5f);
    shadow_->setVisible(false);
    shadow_->setTouchable(false);
    container_->addChild(shadow_);
    if (place) place(container_);
}

GameBonusAnimator::~GameBonusAnimator() { destroy(); }

// An ADD_CARDS bonus without a card of its own passes only with animation 1. With the default of
// -1, addBonus ignores it and playBonusAnimation calls back at once.
bool GameBonusAnimator::supported(const GameBonus& bonus, const AdditionalData& data) {
    return bonus.card() || bonus.type() == GameBonus::WILD_CARD ||
           (bonus.type() == GameBonus::ADD_CARDS && data.animation == 1);
}

// The quad measures 1 by 1, so its scale is its size: a game 1024 wide gives a scaleX of 1024.
// Touchability follows visibility, so a hidden shade takes no touches.
void GameBonusAnimator::updateShadow() {
    const bool shown = bonusCount_ > 0;
    shadow_->setVisible(shown);
    shadow_->setTouchable(shown);
    shadow_->setScaleX(float(ViewEnv::gameWidth()));
    shadow_->setScaleY(float(ViewEnv::gameHeight()));
}

// The timer is handed to destroyer_, which stops it on destroy. The check of alive_ covers a call
// that still arrives after that, because fn usually uses the animator.
void GameBonusAnimator::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    destroyer_.addChild(std::make_shared<TweenDestroyer>(ViewEnv::tweens().delayedCall(seconds, [alive, fn] {
        if (alive.lock()) fn();
    })));
}

void GameBonusAnimator::addBonus(const GameBonusPtr& bonus, const ViewComponentData& place, const AdditionalData& data) {
    if (destroyed_ || !bonus || !supported(*bonus, data)) return;
    Entry entry;
    entry.data = data;
    // One picture is made per count, all with the same matrix, so several lie exactly on top of
    // each other until they are animated.
    for (uint32_t i = 0; i < bonus->count(); ++i) {
        std::shared_ptr<display::DisplayObject> picture;
        if (bonus->type() == GameBonus::WILD_CARD) {
            auto sprite = CardSpriteFactory::createCardSprite(std::make_shared<WildCard>());
            sprite->close();
            picture = sprite;
        } else if (bonus->card()) {
            if (bonus->type() == GameBonus::RANDOM_CARD) {
                auto sprite = CardSprite::make<RandomBonusCardSprite>(bonus->card());
                sprite->close();
                picture = sprite;
            } else {
                picture = CardSpriteFactory::createCardSprite(bonus->card());
            }
        } else {
            picture = SMovieClip::create("CardBack");
            // A plain quad stands in when the clip cannot be created, so picture is not null when
            // it is used below.
            if (!picture) picture = std::make_shared<display::Quad>(60, 84, 0x2A4FA0);
        }
        picture->setTransformationMatrix(place.getLocalMatrix(*container_));
        container_->addChild(picture);
        entry.cards.push_back(picture);
    }
    // The key is a bare address. Keeping the shared pointer in the value holds the bonus alive, so
    // no other bonus can get that address while the entry exists.
    bonusMap_[bonus.get()] = {bonus, std::move(entry)};
    if (!data.withoutShadow) {
        ++bonusCount_;
        updateShadow();
    }
}

void GameBonusAnimator::playBonusAnimation(const GameBonusPtr& bonus, const std::optional<ViewComponentData>& destination,
                                           Callback callback) {
    auto found = bonus ? bonusMap_.find(bonus.get()) : bonusMap_.end();
    // A bonus that is not waiting here still gets its callback, at once and with no pictures, so
    // the caller can go on. The shade's count is left alone on this path.
    if (destroyed_ || found == bonusMap_.end() || !supported(*bonus, found->second.second.data)) {
        if (found != bonusMap_.end()) bonusMap_.erase(found);
        if (callback) callback({}, nullptr);
        return;
    }
    // The entry leaves the map before any animation starts, so a second call for the same bonus
    // finds nothing and cannot play it twice. From here on the pictures are held by the container
    // and the animation's callbacks.
    Entry entry = std::move(found->second.second);
    bonusMap_.erase(found);
    std::weak_ptr<bool> alive = alive_;
    const bool shaded = !entry.data.withoutShadow;
    // The common end of the paths below. It undoes the count that addBonus raised, and only for a
    // bonus that raised it. The container is passed on only along with pictures, since the
    // receiver of dealt cards has to take them from there.
    auto complete = [this, alive, shaded, callback](const Backs& backs) {
        if (!alive.lock()) return;
        if (shaded) {
            --bonusCount_;
            updateShadow();
        }
        if (callback) callback(backs, backs.empty() ? nullptr : container_);
    };
    if (bonus->type() == GameBonus::ADD_CARDS) {
        // Extra cards of count 0 have nothing to deal: the receiver goes on at once.
        if (entry.cards.empty()) {
            complete({});
            return;
        }
        const Backs backs = entry.cards;
        deal(entry, [complete, backs] { complete(backs); });
        return;
    }
    // Only the first picture flies; the others go at once.
    for (std::size_t i = 1; i < entry.cards.size(); ++i) entry.cards[i]->removeFromParent(true);
    auto card = entry.cards.empty() ? nullptr : entry.cards.front();
    // Without a picture or a destination there is no flight, but the bonus still completes, so its
    // share of the shade goes and the caller continues.
    if (!card || !destination) {
        if (card) card->removeFromParent(true);
        complete({});
        return;
    }
    // A copy, because the chain below runs long after the caller's destination may be gone.
    const ViewComponentData to = *destination;
    auto flyThere = [this, alive, card, to, complete] {
        if (alive.lock()) fly(card, to, [complete] { complete({}); });
    };
    // Null for a card of another kind, which skips both flipping sequences and goes straight to
    // align and fly, even with animation 1.
    auto random = std::dynamic_pointer_cast<RandomBonusCardSprite>(card);
    const double F = GameAnimationConfig::FIELD();
    if (random && entry.data.animation == 1) {
        // Won at the streak meter: it grows in while the meter fades, flips at
        // a steady pace through five faces, its back and its own face, then flies.
        const AdditionalData data = entry.data;
        fadeStreakMeter(data, false);
        card->setScaleX(0);
        card->setScaleY(0);
        destroyer_.addChild(std::make_shared<TweenDestroyer>(
            Motion(card, 0.33 * F).scale(1).rotation(card->rotation() - 2 * kPi).tween()));
        // The wait covers the growth plus a pause of F / 6. The order matters: spin takes the
        // scaleX it finds at tick 0 as the full width, so starting during the growth would leave
        // the card too narrow.
        delayed(0.33 * F + F / 6, [this, card, random, F, data, flyThere] {
            // The time passed on is the last one returned, so the 0.2 set after tick 10 also holds
            // after tick 11. Half-turns 0 to 10 take F / 12, 11 and 12 take 0.2 s, and 13 takes
            // about 0.067 s.
            spin(card, F / 12,
                 [](int tick, double d) { return tick == 10 ? 0.2 : tick == 12 ? 0.2 / 3 : d; },
                 [random](int tick) {
                     if (tick <= 8 && tick % 2 == 0) random->open();
                     if (tick == 10) random->close();
                     if (tick == 12) {
                         random->setShowTrueCard(true);
                         random->open();
                     }
                 },
                 [this, data, flyThere] {
                     fadeStreakMeter(data, true);
                     flyThere();
                 });
        });
        return;
    }
    if (random) {
        // Bought with the play-on offer: to the middle, flipping faster and
        // faster through four faces, then slower to its back and its own face.
        align(card, to, [this, alive, card, random, F, flyThere] {
            if (!alive.lock()) return;
            destroyer_.addChild(std::make_shared<TweenDestroyer>(
                Motion(card, 0.4 * F)
                    .x(std::trunc(ViewEnv::gameWidth() / 2))
                    .y(std::trunc(ViewEnv::gameHeight() / 2))
                    .rotation(0)
                    .onComplete([this, alive, card, random, F, flyThere] {
                        if (!alive.lock()) return;
                        // Half-turns start at 0.2 F and shrink by 0.8 eight times, to about 0.034
                        // F for number 8. Five steps of 1.6 then stretch them to about 0.35 F for
                        // number 13.
                        spin(card, 0.2 * F,
                             [](int tick, double d) { return tick <= 7 ? d * 0.8 : d * 1.6; },
                             [random](int tick) {
                                 if (tick <= 7 && tick % 2 == 0) random->open();
                                 if (tick == 10) random->close();
                                 if (tick == 12) {
                                     random->setShowTrueCard(true);
                                     random->open();
                                 }
                             },
                             flyThere);
                    })
                    .tween()));
        });
        return;
    }
    align(card, to, flyThere);
}

// Even ticks end with the card at zero width, and that is where the callers change its face, so
// the swap is not seen. Tick 13 is odd, so the card finishes at full width.
void GameBonusAnimator::spin(const std::shared_ptr<display::DisplayObject>& card, double d,
                             std::function<double(int, double)> next, std::function<void(int)> at,
                             std::function<void()> done, int tick, bool narrowing) {
    if (tick == 0) spinScale_[card.get()] = card->scaleX();
    const double wide = spinScale_[card.get()];
    std::weak_ptr<bool> alive = alive_;
    destroyer_.addChild(std::make_shared<TweenDestroyer>(
        Motion(card, d).scaleX(narrowing ? 0 : wide).onComplete([this, alive, card, d, next, at, done, tick] {
            if (!alive.lock()) return;
            at(tick);
            if (tick == 13) {
                // The entry is keyed by address and must go once the spin ends; the next spin of a
                // card stores its width anew at tick 0.
                spinScale_.erase(card.get());
                delayed(0.3, done);
                return;
            }
            // After an even tick the card widens, after an odd one it narrows.
            spin(card, next(tick, d), next, at, done, tick + 1, tick % 2 == 1);
        }).tween()));
}

// Scales the card to 1.3 times the size that matches the target's width. A card 60 wide at scale
// 0.5 has an own width of 120; for a target 90 wide q is 0.75 and the card grows to 0.975. The
// callback is not guarded here, so callers check alive_ in it themselves.
void GameBonusAnimator::align(const std::shared_ptr<display::DisplayObject>& card, const ViewComponentData& to,
                              std::function<void()> then) {
    const display::Rectangle b = to.getLocalBounds(*container_);
    const double ownWidth = card->scaleX() != 0 ? card->width() / std::fabs(card->scaleX()) : 1;
    const double q = ownWidth > 0 ? b.width / ownWidth : 1;
    destroyer_.addChild(std::make_shared<TweenDestroyer>(
        Motion(card, 0.2 * GameAnimationConfig::FIELD()).delay(0.2).scale(q * 1.3).onComplete(then).tween()));
}

// Two tweens of equal length move the card: y has its own so that it alone gets the backIn ease,
// while scale, x and rotation share the other. The aim is the middle of the target: x 100 and
// width 60 give 130.
void GameBonusAnimator::fly(const std::shared_ptr<display::DisplayObject>& card, const ViewComponentData& to,
                            std::function<void()> landed) {
    const display::Rectangle b = to.getLocalBounds(*container_);
    const double ownWidth = card->scaleX() != 0 ? card->width() / std::fabs(card->scaleX()) : 1;
    const double q = ownWidth > 0 ? b.width / ownWidth : 1;
    const double time = 0.8 * GameAnimationConfig::FIELD();
    std::weak_ptr<bool> alive = alive_;
    destroyer_.addChild(std::make_shared<TweenDestroyer>(
        Motion(card, time).scale(q).x(b.x + b.width / 2).rotation(-4 * kPi).onComplete([this, alive, card, landed] {
            if (!alive.lock()) return;
            if (landed) landed();
            // landed reaches the caller's callback, which may destroy this animator, so alive_ is
            // checked again before the flash is set up.
            if (!alive.lock()) return;
            // A white flash that grows and fades: the brightness matrix at +1 turns every colour white.
            auto white = std::make_shared<display::ColorMatrixFilter>();
            white->adjustBrightness(1);
            card->setFilter(white);
            const double s = card->scaleX() * 1.3;
            destroyer_.addChild(std::make_shared<TweenDestroyer>(
                Motion(card, 0.4 * GameAnimationConfig::FIELD()).scale(s).alpha(0).onComplete([card] {
                    card->removeFromParent(true);
                }).tween()));
        }).tween()));
    destroyer_.addChild(
        std::make_shared<TweenDestroyer>(Motion(card, time).y(b.y + b.height / 2).ease(tween::Ease::backIn()).tween()));
}

// The tween runs on a number of its own, from 0 to 1 or back, and the setter passes it to the
// meter. The update callback shares ownership of that number, so it outlives this call.
void GameBonusAnimator::fadeStreakMeter(const AdditionalData& data, bool in) {
    if (!data.smAlphaSetter) return;
    auto value = std::make_shared<double>(in ? 0 : 1);
    auto setter = data.smAlphaSetter;
    auto t = ViewEnv::tweens().to(static_cast<tween::TargetKey>(value.get()), 0.4 * GameAnimationConfig::FIELD());
    t.prop("alpha", *value, in ? 1 : 0).onUpdate([value, setter] { setter(*value); }).tieTo(alive_);
    destroyer_.addChild(std::make_shared<TweenDestroyer>(t));
}

// Needs at least one card, since n - 1 would wrap around at zero; playBonusAnimation handles an
// empty entry before calling. The cards stay in the container at the end.
void GameBonusAnimator::deal(const Entry& entry, std::function<void()> done) {
    fadeStreakMeter(entry.data, false);
    const std::size_t n = entry.cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& card = entry.cards[i];
        // Spreads the cards evenly: three get angles of -0.07, 0 and 0.07 pi and shifts of -15, 0
        // and 15. A single card stays straight and unshifted, which also avoids dividing by zero.
        const double r = n == 1 ? 0 : (-0.07 + 0.14 * double(i) / double(n - 1)) * kPi;
        const double shift = n == 1 ? 0 : std::trunc(-15 + 30 * double(i) / double(n - 1));
        card->setRotation(float(r));
        card->setX(card->x() + float(shift));
        card->setScaleX(0);
        card->setScaleY(0);
        // The tween ends a full turn away from r, so the card spins once and comes to rest at its
        // fan angle.
        destroyer_.addChild(std::make_shared<TweenDestroyer>(Motion(card, 0.33 * GameAnimationConfig::FIELD())
                                                                 .delay(7.0 / 60 * double(i))
                                                                 .scale(1)
                                                                 .rotation(r - 2 * kPi)
                                                                 .tween()));
    }
    // The last card's delay, its growth and a pause of F / 6. With three cards the first part is
    // 14 / 60, about 0.23 s.
    const double end = 7.0 / 60 * double(n - 1) + 0.33 * GameAnimationConfig::FIELD() + GameAnimationConfig::FIELD() / 6;
    // Copied because entry belongs to the caller and is gone when the timer fires.
    AdditionalData data = entry.data;
    delayed(end, [this, data, done] {
        fadeStreakMeter(data, true);
        done();
    });
}

// alive_ is reset before the tweens are stopped, so a callback set off by the stopping already
// finds the animator dead. Later calls return at once, so the destructor may follow an explicit
// destroy.
void GameBonusAnimator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    destroyer_.destroy();
    for (auto& [key, value] : bonusMap_)
        for (auto& card : value.second.cards) card->removeFromParent(true);
    bonusMap_.clear();
    if (container_) container_->removeFromParent(true);
}

}  // namespace game
