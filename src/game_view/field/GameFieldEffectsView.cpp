/*
 * Plays the passing effects that lie over the card field: particle clips, score popups,
 * full-screen flashes and shades. A show method places its effect in the view or in one of its two
 * layers, then hands it to a clip runner, a popup or a tween that ends it. Clip runners and popups
 * are registered with the shared `destroyer_`, while delayed calls and fades hang on the view or
 * its children. That is why destroy() has to end both kinds.
 */
#include "game_view/field/GameFieldEffectsView.h"

#include <algorithm>
#include <cmath>

#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "core/utils/Random.h"
#include "display/Mesh.h"
#include "game_management/game/events/RoundEvents.h"
#include "screen/display/ArtContract.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/effects/ScoreEffectView.h"

namespace game {

GameFieldEffectsView::GameFieldEffectsView()
    : flyLayer_(std::make_shared<display::Sprite>()), scoreLayer_(std::make_shared<display::Sprite>()) {
    // The view covers the cards, so touches have to pass through it.
    setTouchable(false);
    // Popups are drawn above particles. Explosions, flashes and fireworks are added to the view
    // itself later, so they come above both layers.
    addChild(flyLayer_);
    addChild(scoreLayer_);
}

GameFieldEffectsView::~GameFieldEffectsView() { destroyer_.destroy(); }

// The call is bound to this view as its tween target, so killTweensOf(this) in destroy() drops
// those still waiting. `fn` may capture a bare `this`, because it runs only while the weak pointer
// still locks. That needs a view owned by a shared_ptr; otherwise `fn` is skipped.
void GameFieldEffectsView::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<display::DisplayObject> weak = weak_from_this();
    ViewEnv::tweens().delayedCall(
        seconds, [weak, fn] { if (weak.lock() && fn) fn(); }, static_cast<display::DisplayObject*>(this));
}

// A missing clip is reported and `done` is still called at once, so a caller that waits for the
// end goes on without the art. The result is null in that case.
std::shared_ptr<anim::MovieClip> GameFieldEffectsView::playOnce(const std::string& name, display::DisplayObjectContainer& parent, float x,
                                                                float y, bool children, std::function<void()> done) {
    auto clip = SMovieClip::create(name);
    if (!clip) {
        ArtContract::missing(name);
        if (done) done();
        return nullptr;
    }
    clip->setX(x);
    clip->setY(y);
    parent.addChild(clip);
    auto runner = GAFMCUtils::create(clip);
    runner->setPlayChildren(children).setAutoDestroyMC(true).setDestroyer(destroyer_);
    runner->playOnce();
    if (done) runner->then(std::move(done));
    return clip;
}

// The whole trail is scheduled up front, one particle per 0.03 s. A duration of 0.1 gives 3.33, so
// i runs from 0 to 3 and four particles start at 0, 0.03, 0.06 and 0.09 s. The place is read when
// a particle starts, which makes the trail follow the sprite, and the weak pointer lets the sprite
// go before the trail ends.
void GameFieldEffectsView::showFlyEffect(const std::shared_ptr<display::DisplayObject>& sprite, double duration) {
    std::weak_ptr<display::DisplayObject> followed = sprite;
    for (int i = 0; i < duration / 0.03; ++i)
        delayed(0.03 * i, [this, followed] {
            auto s = followed.lock();
            if (!s) return;
            // Scatters the particle by up to 20 units either way. The sprite's own coordinates are
            // used unconverted as those of the fly layer.
            const float x = float(s->x() - 20 + 40 * Random::nextDouble()), y = float(s->y() - 20 + 40 * Random::nextDouble());
            playOnce("FlyingParticleEffect", *flyLayer_, x, y, false);
        });
}

std::shared_ptr<ScoreEffectView> GameFieldEffectsView::showScoreEffect(display::Point stagePoint, uint32_t value,
                                                                       uint32_t streak, bool surplus, bool goodGame) {
    const display::Point p = scoreLayer_->globalToLocal(stagePoint);
    auto popup = std::make_shared<ScoreEffectView>(int32_t(value), streak, surplus, goodGame);
    popup->setX(p.x);
    popup->setY(p.y - 40);
    scoreLayer_->addChild(popup);
    // Kept on the screen: its bare origin at least 5 units inside the game area.
    const display::Rectangle bounds = popup->getBounds(scoreLayer_.get());
    const double w = ViewEnv::gameWidth();
    // With x at 30 and the left edge at -12, x becomes 30 + 12 + 5 = 47 and the edge lands on 5.
    // On the right, an overhang of 40 moves the popup 45 to the left. A popup too wide for both
    // sides gets only the left correction.
    if (bounds.x < 0) popup->setX(float(popup->x() - bounds.x + 5));
    else if (bounds.x + bounds.width > w) popup->setX(float(popup->x() - (bounds.x + bounds.width - w) - 5));
    destroyer_.addChild(popup);
    popup->start();
    return popup;
}

void GameFieldEffectsView::showSurplusEffect(display::Point stagePoint, uint32_t value, uint32_t number) {
    // The surpluses come faster than a popup plays (0.6 s apart and less, each
    // one back to the side), so two would show their numbers and lines over
    // each other: each one ends the one before and they follow one another.
    if (auto previous = lastSurplus_.lock()) previous->destroy();
    // Held weakly, so remembering the popup doesn't keep it alive once it has ended.
    lastSurplus_ = showScoreEffect(stagePoint, value, number, true);
}

void GameFieldEffectsView::showExplosion(display::Point stagePoint) {
    const display::Point p = globalToLocal(stagePoint);
    playOnce("ExplosionEffect", *this, p.x, p.y, true);
}

void GameFieldEffectsView::showBombExplosion(display::Point fieldPoint, std::function<void()> callback) {
    auto flash = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()), 0xFFFFFF);
    flash->setAlpha(0);
    addChild(flash);
    std::weak_ptr<display::DisplayObject> weakFlash = flash;
    // Fully white after 0.35 s, held for another 0.35 s, then gone over 0.75 s, so `callback`
    // comes about 1.45 s after the start. It hangs on the flash: if that is gone before the second
    // fade, `callback` isn't called.
    Motion(flash, 0.35).alpha(1).onComplete([weakFlash, callback] {
        if (auto f = weakFlash.lock()) Motion(f, 0.75).alpha(0).delay(0.35).onComplete(callback);
    });
    playOnce("BombExplosionEffect", *this, fieldPoint.x, fieldPoint.y, true);
}

void GameFieldEffectsView::showRemoverEffect(display::Point stagePoint) {
    auto shade = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()), 0x000000);
    shade->setAlpha(0);
    addChild(shade);
    const display::Point p = globalToLocal(stagePoint);
    auto clip = SMovieClip::create("RemoverAnimation");
    Motion(shade, 0.35).alpha(0.65);
    StarlingGameViewEvent thunder(GameViewEvent::THUNDER_ANIMATION, true);
    // Sent before the clip is checked, so the thunder is heard even when the art is missing. It
    // bubbles, which lets it reach listeners on the field view.
    dispatchEvent(thunder);
    if (!clip) ArtContract::missing("RemoverAnimation");
    if (!clip || !ArtContract::hasLabel(*clip, "RemoverAnimation", "hit") || !ArtContract::hasLabel(*clip, "RemoverAnimation", "finish")) {
        // Without its clip the thunder has nothing to end the shade: it fades out at once.
        Motion(shade, 0.35).alpha(0).delay(0.35).onComplete([weak = std::weak_ptr<display::DisplayObject>(shade)] {
            if (auto s = weak.lock()) s->removeFromParent(true);
        });
        return;
    }
    clip->setX(p.x);
    // Only the x of the given point is used; the height is fixed.
    clip->setY(490);
    clip->setRotation(float((-15 + 30 * Random::nextDouble()) * kDegToRad));
    addChild(clip);
    std::weak_ptr<anim::MovieClip> weakClip = clip;
    std::weak_ptr<display::DisplayObject> weakShade = shade;
    Destroyer* destroyer = &destroyer_;
    auto runner = GAFMCUtils::create(clip);
    runner->setPlayChildren(true).setAutoDestroy(true).setDestroyer(destroyer_);
    // The clip plays in two parts. The shade begins to lift at "hit", and a second runner takes
    // the same clip on to "finish". Both labels were checked above, so neither part waits for a
    // frame that doesn't exist.
    runner->playUntilFrame(std::string("hit")).then([weakClip, weakShade, destroyer] {
        if (auto s = weakShade.lock()) Motion(s, 0.5).alpha(0);
        auto c = weakClip.lock();
        if (!c) return;
        auto rest = GAFMCUtils::create(c);
        rest->setPlayChildren(true).setDestroyer(*destroyer);
        rest->playUntilFrame(std::string("finish"));
    });
}

void GameFieldEffectsView::showFirework(double duration) {
    // At least three rockets, else one per 0.75 s. A duration of 3 gives 4 rockets 0.75 s apart,
    // while a duration of 1 gives int(1.33) = 1, raised to 3, about 0.33 s apart. The first has no
    // delay.
    const int count = std::max(3, int(duration / 0.75));
    const double spacing = duration / count;
    for (int i = 0; i < count; ++i)
        delayed(i * spacing, [this] {
            StarlingGameViewEvent event(GameViewEvent::FIREWORK, true);
            dispatchEvent(event);
            const std::string name = "WinFirework_" + std::to_string(Random::nextInt(4));
            const double w = ViewEnv::gameWidth(), h = ViewEnv::gameHeight();
            const float x = float(w * (0.1 + 0.8 * Random::nextDouble())), y = float(h * (0.1 + 0.6 * Random::nextDouble()));
            playOnce(name, *this, x, y, true);
        });
}

void GameFieldEffectsView::destroy() {
    if (destroyInvoked()) return;
    killTweensOf(this);
    // Flashes and shades are direct children with running fades and aren't in `destroyer_`, so
    // their tweens are ended here, before anything is torn down.
    for (const auto& child : children()) killTweensOf(child.get());
    destroyer_.destroy();
    DestroyableSprite::destroy();
}

}  // namespace game
