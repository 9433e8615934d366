/*
 * Drives the wild-card button: a repeating random timer makes the picture blink, and the plates
 * fade between price and count. The constructor stops the clip, puts a real card sprite into it,
 * saves the starting pose and starts the timer. blink() and explode() both return to that saved
 * pose, and explode() halts a running blink first. Callbacks that may come late hold a weak
 * reference to alive_, which destroy() drops before it releases anything else.
 */
#include "game_view/hud/GameButtonWildCard.h"

#include "core/localization/Localization.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "core/utils/Random.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/hud/HudParts.h"
#include "game_view/overlay/WildCardAnimation.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/particles/ParticlesLookup.h"

namespace game {

// ---- The blink timer -----------------------------------------------------------

WildCardBlinkTimer::WildCardBlinkTimer(double period, double dispersion) : period_(period), dispersion_(dispersion) {}

// The pending timeout captures this, so it must be cleared before the object goes.
WildCardBlinkTimer::~WildCardBlinkTimer() { destroy(); }

// With period 8 and dispersion 1, r = 0 gives 7500 ms, r = 0.5 gives 8000 ms, and r close to 1
// stays just under 8500 ms.
int64_t WildCardBlinkTimer::waitMs(double r) const { return int64_t(1000 * (period_ + dispersion_ * (r - 0.5))); }

// A nonzero id means a wait is already running; a second start() must not add another chain of
// timeouts.
void WildCardBlinkTimer::start() {
    if (timeoutId_ == 0) schedule();
}

// Without timers the id stays 0, so a later start() can try again.
void WildCardBlinkTimer::schedule() {
    runtime::Timers* timers = ViewEnv::timers();
    if (!timers) return;
    timeoutId_ = timers->setTimeout(
        [this] {
            // The timeout has fired, so its id is dropped before the handler runs; schedule() then
            // stores the id of the next wait.
            timeoutId_ = 0;
            if (onTimer_) onTimer_();
            schedule();
        },
        waitMs(Random::nextDouble()));
}

void WildCardBlinkTimer::stop() {
    if (timeoutId_ != 0 && ViewEnv::timers()) ViewEnv::timers()->clear(timeoutId_);
    timeoutId_ = 0;
}

void WildCardBlinkTimer::destroy() {
    stop();
    onTimer_ = nullptr;
}

// ---- The button ------------------------------------------------------------------

GameButtonWildCard::GameButtonWildCard(std::shared_ptr<anim::MovieClip> target) : GameButton(target) {
    // Playback is halted first so that the clips move only when the animation helpers below play
    // them.
    stopGAFMovieClipRecursively(target.get());
    auto content = requiredHudPart<anim::MovieClip>(target.get(), "content");
    price_ = requiredHudPart(content.get(), "price");
    label_ = requiredHudPart<anim::ClipTextField>(content.get(), "price.content.tf");
    counter_ = requiredHudPart(content.get(), "counter");
    cardAnimation_ = requiredHudPart<anim::MovieClip>(content.get(), "card_container");
    card_ = requiredHudPart<anim::MovieClip>(cardAnimation_.get(), "anim_container");
    thumb_ = requiredHudPart<anim::MovieClip>(card_.get(), "thumb");
    title_ = requiredHudPart<anim::MovieClip>(content.get(), "title");
    titleBg_ = requiredHudPart(content.get(), "title_bg.content");
    dock_ = requiredHudPart(content.get(), "card_dock");
    card_->setLocalFiltersEnabled(true);
    if (auto splash = hudPart<anim::MovieClip>(cardAnimation_.get(), "splash")) splash->setLocalFiltersEnabled(true);
    if (auto titleText = hudPart<anim::ClipTextField>(title_.get(), "label")) titleText->setText(loc("wc_sale_dialog_header"));
    dock_->setVisible(false);

    auto holder = requiredHudPart<display::DisplayObjectContainer>(thumb_.get(), "animation.card_container");
    while (holder->numChildren() > 0) holder->getChildAt(0)->removeFromParent(true);
    // The holder has just been emptied, so this sprite is the only picture in it.
    cardSprite_ = CardSpriteFactory::createCardSprite(std::make_shared<WildCard>());
    if (cardSprite_) {
        cardSprite_->close();
        cardSprite_->setTouchable(true);
        holder->addChild(cardSprite_);
    }

    animExplode_ = GAFMCUtils::create(cardAnimation_);
    // The player must outlive each run because explode() uses it again; the blink player below is
    // kept for the same reason.
    animExplode_->setAutoDestroy(false).setPlayChildren(true).setSkipFrames(false);
    // Without a particle provider (a build or test without particles) the explosion plays bare.
    if (ParticleRenderer::particleProvider)
        particles_ = std::make_shared<ParticlesLookup>(cardAnimation_, "wildCardExplode", "particles");

    // The initial flag is needed here: priceIsShown_ already starts as true, so a plain call would
    // return without touching the plates.
    showPrice(true, true);

    animBlink_ = GAFMCUtils::create(thumb_);
    animBlink_->setAutoDestroy(false).setPlayChildren(true).setSkipFrames(false);
    blinkFrames_ = std::make_shared<GAFMCFramesStorage>(thumb_);
    // Saved before the first blink, so "begin" is the resting pose that blink() and explode()
    // restore.
    blinkFrames_->save("begin", true);

    blinkTimer_ = std::make_shared<WildCardBlinkTimer>(BLINK_PERIOD, BLINK_DISPERSION);
    std::weak_ptr<bool> alive = alive_;
    blinkTimer_->setOnTimerHandler([this, alive] {
        if (alive.lock()) blink();
    });
    blinkTimer_->start();
    // playAppear() sets the alpha back to 1.
    target->setAlpha(0);
}

// The qualified call names this class's own version, since virtual dispatch in a destructor goes
// no further down. After an explicit destroy() the flag makes it return at once.
GameButtonWildCard::~GameButtonWildCard() { GameButtonWildCard::destroy(); }

// The callback runs at once when there is no target or when the content has at most one frame,
// otherwise after the clip has played. If the button is destroyed in the meantime, the callback is
// dropped.
void GameButtonWildCard::playAppear(std::function<void()> callback) {
    if (!target()) {
        if (callback) callback();
        return;
    }
    target()->setAlpha(1);
    auto content = hudPart<anim::MovieClip>(target().get(), "content");
    std::weak_ptr<bool> alive = alive_;
    auto done = [alive, callback] {
        if (alive.lock() && callback) callback();
    };
    if (!content || content->totalFrames() <= 1) {
        done();
        return;
    }
    GAFMCUtils::create(content)->playOnce().then(done);
}

// Reads dock_ directly, so it may be called only before destroy().
ViewComponentData GameButtonWildCard::cardDock() const { return ViewComponentData::create(*dock_); }

// 5 coins read "5", 5 lives read "5 LIVES", and a missing price gives an empty text.
std::string GameButtonWildCard::priceText(const std::optional<Price>& price) {
    if (!price) return "";
    const std::string amount = std::to_string(price->amount);
    if (price->currency == Currency::COINS) return amount;
    return amount + " " + (price->currency == Currency::LIVES ? "LIVES" : "COINS");
}

void GameButtonWildCard::setPrice(const std::optional<Price>& price) {
    if (label_) label_->setText(priceText(price));
}

// The pointer is borrowed from the clip and does not keep the field alive.
anim::ClipTextField* GameButtonWildCard::counterText() const {
    return hudPart<anim::ClipTextField>(counter_.get(), "tf").get();
}

// A count of 3 writes "3", shows the counter and fades the price out. A count of 0 hides the
// counter and brings the price in. NO_COUNT leaves the choice between price and count as it was.
void GameButtonWildCard::setCount(int32_t value) {
    if (anim::ClipTextField* text = counterText()) text->setText(value < NO_COUNT ? std::to_string(value) : "0");
    if (counter_) counter_->setVisible(value > 0);
    if (value < NO_COUNT) showPrice(value == 0);
}

// Repeating the current state does nothing, so frequent count updates don't restart the fades. The
// price comes in only after the length of the wild-card animation, while the counter's return has
// no delay.
void GameButtonWildCard::showPrice(bool value, bool initial) {
    if (!initial && value == priceIsShown_) return;
    priceIsShown_ = value;
    const int frames = initial ? 0 : PLATE_TWEEN_FRAMES;
    if (value) tweenPlates(1, 0, frames, WildCardAnimation::totalDurationFrames());
    else tweenPlates(0, 1, frames, 0);
}

void GameButtonWildCard::tweenPlates(double priceAlpha, double counterAlpha, int frames, int delayFrames) {
    tween::TweenManager& tweens = ViewEnv::tweens();
    // The title and its background follow the price plate; the counter fades the opposite way.
    for (const auto& [plate, alpha] : {std::make_pair(price_, priceAlpha), std::make_pair(titleBg_, priceAlpha),
                                       std::make_pair(std::shared_ptr<display::DisplayObject>(title_), priceAlpha),
                                       std::make_pair(counter_, counterAlpha)}) {
        if (!plate) continue;
        // An older fade still running would fight the new one over the same alpha.
        tweens.killTweensOf(plate.get());
        // The getter and setter hold a bare pointer, which is why destroy() kills these tweens
        // before it releases the plates.
        display::DisplayObject* object = plate.get();
        tween::Tween t = tweens.to(plate, double(frames))
                             .prop("alpha", [object] { return double(object->alpha()); },
                                   [object](double v) { object->setAlpha(float(v)); }, alpha)
                             .useFrames(true);
        if (delayFrames > 0) t.delay(double(delayFrames));
    }
}

// Restoring first makes each blink start from the same pose, even if the one before was cut short.
void GameButtonWildCard::blink() {
    if (!animBlink_ || !blinkFrames_) return;
    blinkFrames_->restore("begin");
    animBlink_->playOnce();
}

void GameButtonWildCard::explode() {
    if (!animExplode_) return;
    // The blinking thumb lies inside the exploding clip, so the blink is stopped and its pose
    // restored before the outer clip goes back to frame 1.
    animBlink_->stop();
    blinkFrames_->restore("begin");
    animExplode_->stop();
    cardAnimation_->gotoAndStop(1);
    std::weak_ptr<bool> alive = alive_;
    animExplode_->playUntilFrame(cardAnimation_->totalFrames())
        .on([this, alive] {
            if (alive.lock() && particles_) particles_->update();
        })
        .then([this, alive] {
            // A live alive_ means destroy() has not begun, so the members are still there; the
            // button then returns to its resting look.
            if (!alive.lock()) return;
            cardAnimation_->gotoAndStop(1);
            blinkFrames_->restore("begin");
        });
}

void GameButtonWildCard::destroy() {
    if (destroyedButton_) return;
    destroyedButton_ = true;
    // Dropping the token first turns callbacks that are still pending into no-ops.
    alive_.reset();
    tween::TweenManager& tweens = ViewEnv::tweens();
    for (const display::DisplayObject* plate : {price_.get(), titleBg_.get(), static_cast<display::DisplayObject*>(title_.get()), counter_.get()})
        if (plate) tweens.killTweensOf(plate);
    if (animExplode_) animExplode_->destroy();
    if (animBlink_) animBlink_->destroy();
    if (particles_) particles_->destroy();
    if (blinkTimer_) blinkTimer_->destroy();
    animExplode_.reset();
    animBlink_.reset();
    particles_.reset();
    blinkTimer_.reset();
    blinkFrames_.reset();
    price_.reset();
    counter_.reset();
    titleBg_.reset();
    dock_.reset();
    label_.reset();
    cardAnimation_.reset();
    card_.reset();
    title_.reset();
    thumb_.reset();
    cardSprite_.reset();
    // The base goes last, after the helpers that play parts of its target have been destroyed.
    GameButton::destroy();
}

}  // namespace game
