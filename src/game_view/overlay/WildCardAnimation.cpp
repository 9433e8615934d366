#include "game_view/overlay/WildCardAnimation.h"

#include <cmath>

#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/hud/HudParts.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// ---- The landing blink -------------------------------------------------------------

WildCardBlinkAnimation::WildCardBlinkAnimation() {
    clip_ = SMovieClip::create("WildCardBlink");
    if (!clip_) return;
    addChild(clip_);
    if (auto thumb = hudPart(clip_.get(), "animation.card_container.thumb")) thumb->removeFromParent(true);
    auto holder = hudPart<display::DisplayObjectContainer>(clip_.get(), "animation.card_container");
    if (auto wild = SMovieClip::create("WildCard")) {
        LocalizationStarling::translateResources(wild.get());
        if (holder) holder->addChildAt(wild, 0);
    }
    if (auto animation = hudPart<anim::MovieClip>(clip_.get(), "animation")) {
        anim_ = GAFMCUtils::create(animation);
        anim_->setAutoDestroy(false);
    }
}

WildCardBlinkAnimation::~WildCardBlinkAnimation() {
    if (anim_) anim_->destroy();
}

void WildCardBlinkAnimation::start(std::function<void()> callback) {
    if (!anim_) {
        if (callback) callback();
        return;
    }
    anim_->playOnce().then(std::move(callback));
}

void WildCardBlinkAnimation::dispose() {
    if (anim_) anim_->destroy();
    anim_.reset();
    display::Sprite::dispose();
}

// ---- One flight ----------------------------------------------------------------------

int WildCardAnimation::duration() { return int(std::trunc(ARC_FRAMES * GameAnimationConfig::FIELD())); }

WildCardAnimation::WildCardAnimation(const CardPtr& card, const ViewComponentData& from, const ViewComponentData& to,
                                     double globalDeltaY, std::function<void(WildCardAnimation&)> onComplete)
    : from_(from), to_(to), globalDeltaY_(globalDeltaY), onComplete_(std::move(onComplete)) {
    cardSprite_ = CardSpriteFactory::createCardSprite(card);
    if (cardSprite_) addChild(cardSprite_);
}

WildCardAnimation::~WildCardAnimation() { alive_.reset(); }

WildCardAnimation::State WildCardAnimation::stateAt(double t) const {
    State s;
    s.alpha = t < alphaTime() ? t / alphaTime() : 1;
    s.rotation = 4 * kPi * t;
    const double u = 0.5 - 0.5 * std::cos(kPi * t);
    s.x = u * position1_.x + (1 - u) * position0_.x;
    s.y = position0_.y + t * (position1_.y - position0_.y) - std::sin(kPi * t) * globalDeltaY_;
    s.scale = t < scaleTime() ? 0.7 + 0.3 * t / scaleTime() : 1;
    return s;
}

void WildCardAnimation::start() {
    position0_ = globalToLocal(from_.pivot());
    position1_ = globalToLocal(to_.pivot());
    if (cardSprite_) {
        cardSprite_->open();
        cardSprite_->setX(position0_.x);
        cardSprite_->setY(position0_.y);
        cardSprite_->setRotation(0);
        cardSprite_->setScale(0.7f);
        cardSprite_->setAlpha(0);
        flyClip_ = SMovieClip::create("WildFlyParticles");
        if (flyClip_) {
            flyClip_->setVisible(false);
            cardSprite_->addChild(flyClip_);
            flyParticles_ = makeHudParticles("wildCardFly", flyClip_, true);
            if (flyParticles_) addChild(flyParticles_);
        }
    }
    std::weak_ptr<bool> alive = alive_;
    tween_ = ViewEnv::tweens().delayedCall(double(DELAY), [this, alive] {
        if (alive.lock()) fly();
    }, this);
    tween_.useFrames(true);
}

void WildCardAnimation::fly() {
    if (flyParticles_) flyParticles_->play();
    std::weak_ptr<bool> alive = alive_;
    percent_ = 0;
    tween_ = ViewEnv::tweens()
                 .to(this, double(duration()))
                 .prop("percent", [this] { return percent_; },
                       [this](double v) {
                           percent_ = v;
                           if (!cardSprite_) return;
                           const State s = stateAt(v);
                           cardSprite_->setAlpha(float(s.alpha));
                           cardSprite_->setRotation(float(s.rotation));
                           cardSprite_->setX(float(s.x));
                           cardSprite_->setY(float(s.y));
                           cardSprite_->setScale(float(s.scale));
                       },
                       1.0)
                 .ease(tween::Ease::linear())
                 .useFrames(true)
                 .onComplete([this, alive] {
                     if (alive.lock()) land();
                 });
}

void WildCardAnimation::land() {
    if (cardSprite_) cardSprite_->setVisible(false);
    if (flyParticles_) flyParticles_->stop();
    if (cardSprite_ && cardSprite_->parent()) {
        blinkAnimation_ = std::make_shared<WildCardBlinkAnimation>();
        blinkAnimation_->setTransformationMatrix(cardSprite_->transformationMatrix());
        display::DisplayObjectContainer* parent = cardSprite_->parent();
        parent->addChildAt(blinkAnimation_, parent->getChildIndex(cardSprite_.get()));
        std::weak_ptr<bool> alive = alive_;
        blinkAnimation_->start([this, alive] {
            if (alive.lock()) finish();
        });
        return;
    }
    finish();
}

void WildCardAnimation::finish() {
    if (blinkAnimation_) blinkAnimation_->removeFromParent(true);
    blinkAnimation_.reset();
    if (onComplete_) {
        auto callback = onComplete_;
        callback(*this);
    }
}

void WildCardAnimation::destroy() {
    if (destroyInvoked()) return;
    alive_.reset();
    if (tween_.isAlive()) tween_.kill();
    ViewEnv::tweens().killTweensOf(this);
    onComplete_ = nullptr;
    if (flyParticles_) flyParticles_->stop(true);
    flyParticles_.reset();
    flyClip_.reset();
    blinkAnimation_.reset();
    cardSprite_.reset();
    DestroyableSprite::destroy();
}

// ---- The animator ---------------------------------------------------------------------

WildCardAnimator::WildCardAnimator(std::shared_ptr<display::DisplayObjectContainer> container) : container_(std::move(container)) {}

WildCardAnimator::~WildCardAnimator() { destroy(); }

void WildCardAnimator::showWildCardAnimation(const CardPtr& card, const ViewComponentData& from, const ViewComponentData& to,
                                             std::function<void()> onComplete) {
    if (!container_) return;
    auto animation = std::make_shared<WildCardAnimation>(card, from, to, ARC_HEIGHT, [this](WildCardAnimation& done) {
        auto it = animations_.find(&done);
        if (it == animations_.end()) return;
        auto entry = it->second;
        animations_.erase(it);
        entry.first->destroy();
        if (entry.second) entry.second();
    });
    animations_[animation.get()] = {animation, std::move(onComplete)};
    container_->addChild(animation);
    animation->start();
}

void WildCardAnimator::destroy() {
    auto animations = animations_;
    animations_.clear();
    for (auto& [key, entry] : animations) entry.first->destroy();
    container_.reset();
}

}  // namespace game
