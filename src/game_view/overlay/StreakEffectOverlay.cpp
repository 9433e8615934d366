#include "game_view/overlay/StreakEffectOverlay.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "core/destroyer/FunctionDestroyer.h"
#include "core/destroyer/TweenDestroyer.h"
#include "core/logger/Log.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/OverlayServices.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

StreakEffectOverlay::StreakEffectOverlay(std::shared_ptr<const OverlayServices> services)
    : services_(services ? std::move(services) : std::make_shared<const OverlayServices>()) {
    setTouchable(false);
}

StreakEffectOverlay::~StreakEffectOverlay() { destroy(); }

double StreakEffectOverlay::flightTime(double distance) {
    return distance / CARD_EFFECT_SPEED * GameAnimationConfig::FIELD();
}

void StreakEffectOverlay::streakUpdate(const ViewComponentData& checkpoint, const ViewComponentData& card, uint32_t,
                                       std::function<void()> callback) {
    if (destroyed_) return;
    const display::Point from = globalToLocal(card.pivot());
    const display::Point to = globalToLocal(checkpoint.pivot());
    const double time = flightTime(std::hypot(to.x - from.x, to.y - from.y));
    auto emitter = SMovieClip::create(PARTICLE_CARD_EFFECT);
    std::shared_ptr<display::DisplayObject> moving = emitter;
    std::shared_ptr<ParticleRenderer> particles;
    if (emitter) {
        emitter->setX(float(from.x));
        emitter->setY(float(from.y));
        addChild(emitter);
        try {
            particles = std::make_shared<ParticleRenderer>(PARTICLE_CARD_EFFECT, emitter, true);
            addChild(particles);
            particles->play();
        } catch (const std::exception& e) {
            Log::w("StreakEffectOverlay", std::string("no trail: ") + e.what());
        }
    } else {
        // Without the emitter's art the flight still takes its time.
        auto still = std::make_shared<display::Sprite>();
        still->setX(float(from.x));
        still->setY(float(from.y));
        addChild(still);
        moving = still;
    }
    ++flights_;
    std::weak_ptr<bool> alive = alive_;
    auto remove = [moving, particles] {
        if (particles) particles->removeFromParent(true);
        moving->removeFromParent(true);
    };
    destroyer_->addChild(std::make_shared<FunctionDestroyer>(remove));
    destroyer_->addChild(std::make_shared<TweenDestroyer>(
        Motion(moving, time).x(to.x).y(to.y).ease(tween::Ease::linear()).onComplete([this, alive, particles, remove, callback] {
            if (!alive.lock()) return;
            --flights_;
            // The particles in the air live on for a second.
            if (particles) particles->stop();
            destroyer_->addChild(std::make_shared<TweenDestroyer>(
                ViewEnv::tweens().delayedCall(PARTICLES_LIFE_MS / 1000.0, [alive, remove] {
                    if (alive.lock()) remove();
                })));
            if (callback) callback();
        }).tween()));
}

void StreakEffectOverlay::checkpointAchieved(const ViewComponentData&, uint32_t bonus) {
    if (destroyed_ || bonus == 0) return;
    auto label = SMovieClip::create("StreakBonusAnimation");
    if (!label) return;
    label->setX(435);
    label->setY(180);
    if (auto* mc = label->clip("mc")) {
        auto* coin = mc->part("coin");
        auto* value = mc->textField("value_tf");
        if (value) value->setText(std::to_string(bonus) + "!");
        if (coin) {
            coin->setVisible(services_->coinsGame);
            if (value) coin->setX(value->x() - 24);
        }
        if (auto* title = mc->textField("title_tf")) {
            // Wide enough for the longest title of every language, centred on the label.
            title->setFieldSize(TITLE_WIDTH, title->fieldHeight());
            title->setX(float(-TITLE_WIDTH / 2 + 15));
            title->setText(services_->text("game_streak_bonus"));
            title->setVisible(true);
        }
    }
    addChild(label);
    std::weak_ptr<bool> alive = alive_;
    auto player = GAFMCUtils::create(label);
    player->setDestroyer(*destroyer_);
    player->playOnce().then([alive, label] {
        if (alive.lock()) label->removeFromParent(true);
    });
}

void StreakEffectOverlay::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    destroyer_->destroy();
    removeChildren(0, -1, true);
}

}  // namespace game
