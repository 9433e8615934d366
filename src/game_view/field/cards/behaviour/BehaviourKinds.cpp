// The special kinds: remover, lock, seal, bomb, hunter.
#include <algorithm>
#include <stdexcept>

#include "anim/MovieClip.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/cards/behaviour/AllBehaviourCardSprites.h"
#include "graphics/starling/PieFillQuad.h"

namespace game {

namespace {

// Null when the sprite is empty or is not a movie clip.
anim::MovieClip* movie(const std::shared_ptr<display::Sprite>& sprite) { return dynamic_cast<anim::MovieClip*>(sprite.get()); }

// Adds the named clip on top of the sprite, plays it once and then removes it.
std::shared_ptr<anim::MovieClip> playOnceOnTop(CardSprite& sprite, const std::string& name, std::function<void()> done = {}) {
    auto made = std::make_shared<SMovieClip>(name);
    made->gotoAndStop(1);
    sprite.addChild(made);
    std::weak_ptr<anim::MovieClip> weak = made;
    // The callback runs before the clip is removed. The clip is held weakly, so the handler does
    // not keep it alive.
    GAFMCUtils::create(made)->playOnce().then([weak, done] {
        if (done) done();
        if (auto clip = weak.lock()) clip->removeFromParent(true);
    });
    return made;
}

// Throws for a card without hit points, a null one included, so a lock or seal sprite cannot be
// made for the wrong model.
uint32_t hpOf(const CardPtr& card) {
    auto* hp = dynamic_cast<HPCard*>(card.get());
    if (!hp) throw std::invalid_argument("a card with hit points is needed for this sprite");
    return hp->hp();
}

}  // namespace

// Remover ---------------------------------------------------------------------

std::shared_ptr<display::Sprite> RemoverCardSprite::createFrontSprite(const Card& card) {
    frontContainer_ = clip("SpecialCardRemoverBack");
    frontAnimation_ = clip("SpecialCardRemoverAnimation");
    frontContainer_->addChild(frontAnimation_);
    // Added last so that the suit and rank lie above the lightning. The constructor chose the
    // empty background frame, which leaves the picture below to serve as background.
    frontContainer_->addChild(UsualCardSprite::createFrontSprite(card));
    return frontContainer_;
}

void RemoverCardSprite::afterInit() {
    if (auto* animation = movie(frontAnimation_)) animation->play();
}

void RemoverCardSprite::removeAnimation() {
    // Reaching the deck and leaving the field both lead here, so a second call must do nothing.
    if (!frontAnimation_) return;
    if (auto* animation = movie(frontAnimation_)) animation->stop();
    frontAnimation_->removeFromParent(true);
    frontAnimation_.reset();
}

// Lock and seal ---------------------------------------------------------------

std::shared_ptr<display::Sprite> LockedCardSprite::createFrontOverlay() {
    // Called only for its check: it throws before the overlay is made if the card has no hit
    // points.
    hpOf(card_);
    return clip("SpecialCardLockOverlay");
}

void LockedCardSprite::afterInit() {
    // With 2 hit points the lock is intact and shows; with 1 it is already broken and the overlay
    // stays hidden.
    frontOverlay_->setVisible(hpOf(card_) == 2);
    if (auto* overlay = movie(frontOverlay_)) overlay->play();
}

void LockedCardSprite::removeOverlay() {
    setOverlayVisible(false);
    // The breaking clip is added to the card sprite itself, not to the overlay, so hiding the
    // overlay does not hide it.
    playOnceOnTop(*this, "SpecialCardUnlockOverlay");
}

std::shared_ptr<display::Sprite> SealedCardSprite::createFrontOverlay() {
    hpOf(card_);
    return clip("SpecialCardSealOverlay");
}

void SealedCardSprite::afterInit() {
    // The same rule as for the lock: the seal shows at exactly 2 hit points.
    frontOverlay_->setVisible(hpOf(card_) == 2);
    if (auto* overlay = movie(frontOverlay_)) overlay->play();
}

void SealedCardSprite::removeOverlay() {
    setOverlayVisible(false);
    playOnceOnTop(*this, "SpecialCardUnsealOverlay");
}

// Bomb ------------------------------------------------------------------------

BombCardSprite::BombCardSprite(CardPtr card)
    : UsualCardSprite(card), timerProvider_(std::dynamic_pointer_cast<BombCard>(card)) {
    // A null card fails here too, since the cast then gives null.
    if (!timerProvider_) throw std::invalid_argument("a bomb card is needed for the bomb sprite");
}

// Covers a sprite released without destroy; stopping twice is harmless because the id is zeroed.
BombCardSprite::~BombCardSprite() { stopTimer(); }

// Swaps the still picture in the overlay's fill part for a pie made from the same texture, at the
// same place and size, which tick can then empty.
std::shared_ptr<display::Sprite> BombCardSprite::createFrontOverlay() {
    auto overlay = clip("SpecialCardTimerOverlay");
    auto* fill = movie(overlay) ? movie(overlay)->clip("fill") : nullptr;
    auto* content = fill ? fill->image("content") : nullptr;
    if (!content) throw std::runtime_error("SpecialCardTimerOverlay lacks its part fill.content");
    timerView_ = std::make_shared<PieFillImage>(content->texture());
    // With the pivot in the middle, the mirroring and the half turn below leave the pie where it
    // is.
    timerView_->setPivotX(timerView_->rect().width / 2);
    timerView_->setPivotY(timerView_->rect().height / 2);
    // Mirrored and turned half round, the pie's sector starts at 12 o'clock and runs counter-clockwise.
    const float scale = timerView_->rect().width > 0 ? content->width() / timerView_->rect().width : 1.f;
    // A picture 60 wide from a texture 120 wide gives scale 0.5, so x is scaled by -0.5 and y by
    // 0.5.
    timerView_->setScaleX(-scale);
    timerView_->setScaleY(scale);
    timerView_->setRotation(float(180 * kDegToRad));
    // Measured before the loop below empties the fill part, because content belongs to what is
    // removed there.
    const display::Point centre(content->x() + content->width() / 2, content->y() + content->height() / 2);
    while (fill->numChildren() > 0) fill->removePart(fill->getChildAt(0).get(), true);
    timerView_->setX(centre.x);
    timerView_->setY(centre.y);
    fill->addChild(timerView_);
    timerView_->setPercentage(1);
    if (auto* bomb = movie(overlay)->clip("bomb")) {
        bomb->play();
        if (auto* fire = bomb->clip("fire")) fire->play();
    }
    return overlay;
}

void BombCardSprite::afterInit() {
    // The first turn in init comes before this and finds hasTimer_ false, so it starts nothing. A
    // face-up card starts its timer here, a face-down one at its first later turn up.
    hasTimer_ = true;
    if (isUpTurned_) startTimer();
}

void BombCardSprite::turn(bool up, bool firstTime) {
    UsualCardSprite::turn(up, firstTime);
    // The running check keeps to one interval: a second would overwrite timerId_ and the first
    // could no longer be cleared.
    if (isUpTurned_ && hasTimer_ && !timerRunning()) startTimer();
}

void BombCardSprite::startTimer() {
    // Kept so that stopTimer clears the id on the same timers object that issued it.
    timers_ = ViewEnv::timers();
    if (!timers_) return;
    std::weak_ptr<BombCardSprite> weak = std::static_pointer_cast<BombCardSprite>(shared_from_this());
    timerId_ = timers_->setInterval([weak] { if (auto s = weak.lock()) s->tick(); }, 100);
}

void BombCardSprite::stopTimer() {
    if (timerId_ && timers_) timers_->clear(timerId_);
    timerId_ = 0;
}

void BombCardSprite::tick() {
    if (!timerProvider_ || !timerView_) return;
    const double total = timerProvider_->totalTime();
    const double left = timerProvider_->timeLeft();
    // With 12 left of 30 the pie shows 0.4. The clamp holds odd times within 0 to 1, and a total
    // of 0 shows an empty pie without dividing.
    timerView_->setPercentage(total > 0 ? std::clamp(left / total, 0.0, 1.0) : 0.0);
    if (left < 1) {
        stopTimer();
        // Without this, the next turn face up would start the interval again.
        hasTimer_ = false;
    }
}

// Clearing hasTimer_ makes the stop final, even if the card is turned up again afterwards.
void BombCardSprite::onRemoved() {
    stopTimer();
    hasTimer_ = false;
    setOverlayVisible(false);
}

void BombCardSprite::showTimerOut(std::function<void()> callback) {
    setOverlayVisible(false);
    // Played on the card sprite, so it stays visible although the timer overlay has just been
    // hidden.
    auto clip = playOnceOnTop(*this, "SpecialCardTimerOutOverlay", std::move(callback));
    if (auto* fire = dynamic_cast<anim::MovieClip*>(clip->partByPath("animation.bomb_container.bomb.fire"))) fire->play();
}

void BombCardSprite::destroy() {
    // Lets the teardown run once, the base destroy included.
    if (destroyInvoked()) return;
    timerProvider_.reset();
    stopTimer();
    hasTimer_ = false;
    timerView_.reset();
    UsualCardSprite::destroy();
}

// Hunter ----------------------------------------------------------------------

std::shared_ptr<display::Sprite> HunterCardSprite::createFrontSprite(const Card&) {
    auto face = clip("SpecialCardHunter");
    // The helper returns the clip stopped, so the hunter's animation has to be started here.
    if (auto* m = movie(face)) m->play(true);
    return face;
}

}  // namespace game
