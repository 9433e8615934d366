/*
 * Plays the victory clip once and reports its end through a callback. The constructor does all the
 * setup: it scales the clip, binds the sparks, picks the greeting, starts the sound and the
 * player. The player's end and a touch both lead to complete(), where the first to arrive wins; it
 * hides the view and leaves the teardown to a delayed call. The host has to call advanceTime() for
 * the sparks to follow the clip.
 */
#include "game_view/overlay/win/WinGirlAnimation.h"

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/TouchEvent.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/OverlayServices.h"
#include "graphics/particles/ParticlesLookup.h"

namespace game {

WinGirlAnimation::WinGirlAnimation(std::function<void()> callback, std::shared_ptr<const OverlayServices> services)
    : callback_(std::move(callback)) {
    // Defaults for a missing services pointer. The reference is used only inside the constructor
    // and must not be captured by the callbacks below, because the local is gone when they run.
    OverlayServices none;
    const OverlayServices& s = services ? *services : none;
    winAnimation_ = std::make_shared<SMovieClip>("WinGirlAnimation");
    layout();
    addChild(winAnimation_);
    std::weak_ptr<bool> watching = alive_;
    sizeWatch_ = ViewEnv::watchGameSize([this, watching] {
        if (watching.lock()) layout();
    });

    // Each named part is optional: art without it merely loses that effect.
    if (auto* back = winAnimation_->clip("back")) {
        auto particles = [back](const char* name) {
            return std::dynamic_pointer_cast<display::DisplayObjectContainer>(back->getChildByName(name));
        };
        if (auto p1 = particles("particles_1")) {
            particlesLookup1_ = std::make_unique<ParticlesLookup>(p1, "winAnimation1", "particles_");
            particlesLookup1_->setAutoTracking(true);
        }
        if (auto p2 = particles("particles_2")) {
            particlesLookup2_ = std::make_unique<ParticlesLookup>(p2, "winAnimation2", "particles_");
            particlesLookup2_->setAutoTracking(true);
        }
    }
    if (auto* greeting = winAnimation_->clip("good_game")) {
        auto* tf = greeting->textField("tf");
        auto* pic = greeting->part("pic");
        // The English greeting is a picture, other languages use the text field, so one of the two
        // is hidden.
        if (s.englishLocale) {
            if (tf) tf->setVisible(false);
        } else {
            if (tf) {
                tf->setText(s.text("victory_good_game_label"));
                // Shifts the field by half its size to centre it on the clip's origin: a width of
                // 400 gives an x of -200.
                tf->setX(float(-tf->fieldWidth() / 2));
                tf->setY(float(-tf->height() / 2));
            }
            if (pic) pic->setVisible(false);
        }
    }
    // The host's music-pausing player is preferred; without one the jingle is a plain sound.
    if (s.pauseMusicForSound)
        s.pauseMusicForSound(WIN_SFX);
    else
        s.sound(WIN_SFX);

    std::weak_ptr<bool> alive = alive_;
    animationUtils_ = GAFMCUtils::create(winAnimation_);
    animationUtils_->setSkipFrames(false).setPlayChildren(true).setCycleChildren(false).setAutoDestroyMC(true);
    animationUtils_->playOnce().then([this, alive] {
        if (alive.lock()) complete();
    });
    winAnimation_->addEventListener(display::TouchEvent::TOUCH, [this, alive](runtime::Event& event) {
        if (!alive.lock()) return;
        auto& touch = static_cast<display::TouchEvent&>(event);
        // Reacts to the press, not to the release.
        if (touch.getTouch(winAnimation_.get(), display::TouchPhase::Began)) complete();
    });
}

WinGirlAnimation::~WinGirlAnimation() { destroy(); }

void WinGirlAnimation::layout() {
    // Drawn for the design height: in a window taller than the design shape it
    // stands in the band across the middle.
    const double scale = ViewEnv::designHeight() / 1080.0;
    winAnimation_->setScaleX(float(scale));
    winAnimation_->setScaleY(float(scale));
    // Centres art 1920 wide. At scale 1 a game width of 2400 gives x = 240, and a width of 1600
    // gives -160, cropping both sides equally.
    winAnimation_->setX(float(ViewEnv::gameWidth() / 2 - 1920 * scale / 2));
    winAnimation_->setY(float(ViewEnv::bandTop()));
}

// Only refreshes the sparks' tracking; the elapsed time is not used.
void WinGirlAnimation::advanceTime(double) {
    if (particlesLookup1_) particlesLookup1_->update();
    if (particlesLookup2_) particlesLookup2_->update();
}

// completed_ is set before the callback runs, so a touch or a clip end arriving meanwhile can't
// report twice.
void WinGirlAnimation::complete() {
    if (completed_) return;
    completed_ = true;
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
    // The clip, its player and the listener go on the next frame, out of the
    // player's or the touch's own call.
    if (winAnimation_) winAnimation_->removeEventListeners();
    setVisible(false);
    std::weak_ptr<bool> alive = alive_;
    // No destroyer holds this call, so the alive_ check is what stops it if the view is destroyed
    // before the next frame.
    ViewEnv::tweens().delayedCall(0, [this, alive] {
        if (!alive.lock()) return;
        // The destroyer is a bare pointer, so the host must keep it alive until this call has run.
        if (destroyer_)
            destroyer_->destroyChild(this);
        else
            destroy();
    });
}

// Marking the view completed keeps the teardown from firing the callback. The spark lookups go
// before the clip because they were built on its parts.
void WinGirlAnimation::destroy() {
    if (destroyInvoked()) return;
    ViewEnv::unwatchGameSize(sizeWatch_);
    alive_.reset();
    completed_ = true;
    if (winAnimation_) winAnimation_->removeEventListeners();
    if (particlesLookup1_) particlesLookup1_->destroy();
    if (particlesLookup2_) particlesLookup2_->destroy();
    particlesLookup1_.reset();
    particlesLookup2_.reset();
    // The player removes and disposes the clip.
    if (animationUtils_) animationUtils_->destroy();
    animationUtils_.reset();
    if (winAnimation_) {
        winAnimation_->removeFromParent(true);
        winAnimation_.reset();
    }
    callback_ = nullptr;
    DestroyableSprite::destroy();
}

}  // namespace game
