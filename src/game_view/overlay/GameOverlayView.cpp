/*
 * Draws the pieces that lie over the level and reports back only through the callbacks and events
 * handed out with them. A typical piece is built, put on a child layer, counted as a touch holder
 * if it needs taps, and given an end step that undoes all this before it runs the caller's
 * callback. Those end steps hold a weak pointer to one shared flag, which destroy drops first, so
 * a late step finds it gone and does nothing. Finished lessons are hidden at once but removed by a
 * zero-delay call, because they are still running their own code when they report the end.
 */
#include "game_view/overlay/GameOverlayView.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "core/logger/Log.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/Mesh.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "game_view/overlay/StreakEffectOverlay.h"
#include "game_view/overlay/WildCardAnimation.h"
#include "graphics/parallax/Parallax.h"
#include "game_view/overlay/win/WinAnimation.h"
#include "game_view/overlay/win/WinGirlAnimation.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/CardSprite.h"
#include "game_management/game/core/cards/DeckBonusCards.h"

namespace game {

// A null services pointer is replaced by an empty object, so the rest of the class can read
// services_ without checking the pointer, though single entries such as placeOnScreenOverlay still
// need a test.
GameOverlayView::GameOverlayView(std::shared_ptr<const OverlayServices> services)
    : services_(services ? std::move(services) : std::make_shared<const OverlayServices>()) {
    // These two layers are added first, hints below lessons, so whatever is added to the view
    // later with addChild is drawn above both.
    hintsLayer_ = std::make_shared<display::Sprite>();
    specialCardLayer_ = std::make_shared<display::Sprite>();
    addChild(hintsLayer_);
    addChild(specialCardLayer_);
    // The bonus flights go above everything of the level screen.
    gameBonusAnimator_ = std::make_unique<GameBonusAnimator>(
        services_->placeOnScreenOverlay ? GameBonusAnimator::Place(services_->placeOnScreenOverlay)
                                        : GameBonusAnimator::Place([this](const std::shared_ptr<display::DisplayObject>& c) { addChild(c); }));
    setTouchable(false);
    // A resized window: the shade covers the new area.
    std::weak_ptr<bool> alive = alive_;
    sizeWatch_ = ViewEnv::watchGameSize([this, alive] {
        if (alive.lock() && shadow_) shadow_->setSize(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()));
    });
}

// Covers a view that is dropped without dispose; after a dispose the destroyed_ flag makes this
// second call return at once.
GameOverlayView::~GameOverlayView() { destroy(); }

// Each call needs exactly one matching releaseTouches. With a lesson and a tappable banner up the
// count is 2; when the lesson ends it falls to 1 and the view stays touchable until the banner
// lets go too.
void GameOverlayView::holdTouches() {
    ++touchHolders_;
    setTouchable(true);
}

void GameOverlayView::releaseTouches() {
    // The count stops at zero, so a surplus release cannot push it negative and cancel out a later
    // hold.
    if (touchHolders_ > 0) --touchHolders_;
    setTouchable(touchHolders_ > 0);
}

// A title asked for while another plays is dropped and its callback never runs, so a caller with
// several titles has to wait for each callback before asking for the next. The helper pointer
// doubles as the "title playing" flag.
void GameOverlayView::showTitleText(const std::string& text, bool isLongText, std::function<void()> callback) {
    if (destroyed_ || titleAnimationUtils_) return;
    auto clip = std::make_shared<SMovieClip>(isLongText ? LONG_TITLE_CLIP : TITLE_CLIP);
    // The int casts keep the clip on whole pixels: a game area of 1365 by 768 gives x = 682 and y
    // = 384 - 25 = 359.
    clip->setX(float(int(ViewEnv::gameWidth() / 2)));
    clip->setY(float(int(ViewEnv::gameHeight() / 2) - 25));
    if (auto* label = dynamic_cast<anim::ClipTextField*>(clip->partByPath("title.label"))) label->setText(text + "\n");
    addChild(clip);
    std::weak_ptr<bool> alive = alive_;
    titleAnimationUtils_ = GAFMCUtils::create(clip);
    titleAnimationUtils_->setPlayChildren(true);
    titleAnimationUtils_->playOnce().then([this, alive, clip, callback] {
        if (!alive.lock()) return;
        // The clip goes first, so a title asked for from the callback is taken.
        clip->removeFromParent(true);
        titleAnimationUtils_.reset();
        if (callback) callback();
    });
}

namespace {

// The fallback is a function rather than a ready object, so the substitute is built only when the
// named clip cannot be made.
std::shared_ptr<display::DisplayObject> clipOr(const std::string& name, std::function<std::shared_ptr<display::DisplayObject>()> fallback) {
    if (auto clip = SMovieClip::create(name)) return clip;
    return fallback();
}

}  // namespace

// Shared by the bonus, wild-card and undo lessons. The slot must be a member of this view, since
// the end step keeps a reference to it and touches it only after the alive check has passed. The
// caller checks that the slot is empty beforehand; this method simply overwrites it.
void GameOverlayView::showFlyingLesson(std::shared_ptr<FlyingLessonOverlay>& slot,
                                       std::shared_ptr<FlyingLessonOverlay> lesson, std::function<void()> end) {
    slot = lesson;
    specialCardLayer_->addChild(lesson);
    holdTouches();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<FlyingLessonOverlay> weak = lesson;
    lesson->show([this, alive, weak, &slot, end] {
        if (!alive.lock()) return;
        releaseTouches();
        if (auto l = weak.lock()) {
            // The slot is emptied before the caller's end step runs, so that step may open another
            // lesson of the same kind. The comparison leaves the slot alone if it already holds a
            // different lesson.
            if (slot == l) slot.reset();
            // Removed on the next frame, out of its own call.
            l->setVisible(false);
            ViewEnv::tweens().delayedCall(0, [weak] {
                if (auto l2 = weak.lock()) l2->removeFromParent(true);
            });
        }
        if (end) end();
    });
}

// A null card, like a destroyed view, returns without running the end step, whereas a lesson
// already on screen runs it at once.
void GameOverlayView::showBonusCardLearning(const CardPtr& card, const display::Point& position,
                                            std::function<void()> end) {
    if (destroyed_ || !card) return;
    if (bonusCardLearningOverlay_) {
        Log::w("GameOverlayView", "Some bonus learning overlay has been already shown");
        if (end) end();
        return;
    }
    // The type name is the key to both art and texts: a type "abc" looks for the clip "abcBig" and
    // uses "game_abc_title" and "game_abc_desc". Without such a clip the ordinary card sprite is
    // shown instead.
    const std::string type = card->typeName();
    auto subject = clipOr(type + "Big", [card] { return std::static_pointer_cast<display::DisplayObject>(CardSpriteFactory::createCardSprite(card)); });
    showFlyingLesson(bonusCardLearningOverlay_,
                     std::make_shared<FlyingLessonOverlay>(subject, position, 0.74, 1.1, false, true, "game_" + type + "_title",
                                                           "game_" + type + "_desc", services_),
                     std::move(end));
}

void GameOverlayView::showWildCardLearning(const ViewComponentData& target, bool couldSkip, std::function<void()> end) {
    if (destroyed_) return;
    if (wildCardLearningOverlay_) {
        Log::w("GameOverlayView", "Wild card learning overlay has been already shown");
        if (end) end();
        return;
    }
    auto subject = clipOr("WildCardBig", [] {
        auto sprite = CardSpriteFactory::createCardSprite(std::make_shared<WildCard>());
        return std::static_pointer_cast<display::DisplayObject>(sprite);
    });
    // The big card's name in the player's language.
    LocalizationStarling::translateResources(subject.get());
    // The big card starts exactly as wide as the HUD's wild card.
    const display::Rectangle b = target.getLocalBounds(*this);
    // The starting scale is the target's width over the subject's own width: a 60 wide target and
    // a 240 wide card give 0.25. The bounds are taken in this view's space, so both widths share a
    // scale. A subject without width counts as 1 wide to avoid dividing by zero.
    const double own = subject->width() > 0 ? subject->width() : 1;
    showFlyingLesson(wildCardLearningOverlay_,
                     std::make_shared<FlyingLessonOverlay>(subject, target.pivot(), b.width / own, 1, couldSkip, false,
                                                           "help_dialog_wild_title", "help_dialog_wild_desc", services_),
                     std::move(end));
}

void GameOverlayView::showUndoLearning(const ViewComponentData& target, bool couldSkip, std::function<void()> end) {
    if (destroyed_) return;
    if (undoLearningOverlay_) {
        Log::w("GameOverlayView", "Undo learning overlay has been already shown");
        if (end) end();
        return;
    }
    auto subject = clipOr("GameUndoBtn", [] { return std::make_shared<display::Quad>(90, 90, 0x3FAE3A); });
    // The button turns about its centre.
    const display::Rectangle own = subject->getBounds(subject.get());
    subject->setPivotX(own.x + own.width / 2);
    subject->setPivotY(own.y + own.height / 2);
    showFlyingLesson(undoLearningOverlay_,
                     std::make_shared<FlyingLessonOverlay>(subject, target.pivot(), 0.63, 1, couldSkip, true,
                                                           "help_dialog_undo_title", "help_dialog_undo_desc", services_),
                     std::move(end));
}

void GameOverlayView::showSpecialCardLearning(const std::string& cardType, bool couldSkip, std::function<void()> end) {
    if (destroyed_) return;
    if (specialCardLearningOverlay_) {
        Log::w("GameOverlayView", "a special card lesson is already shown");
        if (end) end();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto lesson = std::make_shared<SpecialCardLearningOverlay>(
        cardType, couldSkip,
        [this, alive, end] {
            if (!alive.lock()) return;
            // A local copy keeps the lesson alive while the member is cleared. Clearing happens
            // before the caller's end step, so that step can already ask for the next special card
            // lesson.
            if (auto l = specialCardLearningOverlay_) {
                specialCardLearningOverlay_.reset();
                l->setVisible(false);
                std::weak_ptr<SpecialCardLearningOverlay> weak = l;
                ViewEnv::tweens().delayedCall(0, [weak] {
                    if (auto l2 = weak.lock()) l2->removeFromParent(true);
                });
            }
            releaseTouches();
            if (end) end();
        },
        services_);
    specialCardLearningOverlay_ = lesson;
    specialCardLayer_->addChild(lesson);
    lesson->show();
    holdTouches();
}

// Unlike the other lessons, a second request replaces the running one instead of being refused.
// The meter is only on loan from the HUD, so every way out of the lesson, whether replaced,
// finished or destroyed, has to run the move-back step.
void GameOverlayView::showStreakLearning(std::function<ViewComponentData(display::DisplayObjectContainer&)> moveTo,
                                         std::function<void()> moveBack) {
    if (destroyed_ || !moveTo) return;
    if (streakLearningOverlay_) {
        // The meter goes back into the HUD and at once into the new lesson.
        if (streakMoveBack_) streakMoveBack_();
        streakLearningOverlay_->removeFromParent(true);
        streakLearningOverlay_.reset();
        releaseTouches();
    }
    auto lesson = std::make_shared<StreakLearningOverlay>();
    streakLearningOverlay_ = lesson;
    streakMoveBack_ = moveBack;
    // Index 0 puts this lesson below any other lesson in the layer. It joins the display list
    // before moveTo is called, because moveTo receives the lesson as the meter's new container and
    // answers the snapshot the arrow is placed by.
    specialCardLayer_->addChildAt(lesson, 0);
    lesson->addArrow(moveTo(*lesson));
    holdTouches();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<StreakLearningOverlay> weak = lesson;
    lesson->show([this, alive, weak, moveBack] {
        if (!alive.lock()) return;
        auto l = weak.lock();
        // A lesson that was replaced may still report its end. Its touches and meter were settled
        // at the replacement, so acting on it here would release the new lesson's hold.
        if (!l || l != streakLearningOverlay_) return;
        releaseTouches();
        if (moveBack) moveBack();
        // Forgotten once used, so destroy does not hand the meter back a second time.
        streakMoveBack_ = nullptr;
        streakLearningOverlay_.reset();
        l->setVisible(false);
        ViewEnv::tweens().delayedCall(0, [weak] {
            if (auto l2 = weak.lock()) l2->removeFromParent(true);
        });
    });
}

// Only asks the lesson to hide. Touches and the meter are given back in the end step passed to its
// show, not here.
void GameOverlayView::hideStreakLearning() {
    if (streakLearningOverlay_) streakLearningOverlay_->hide();
}

void GameOverlayView::setParallax(std::shared_ptr<LayersParallax> parallax) {
    if (parallax_ || !parallax || destroyed_) return;
    parallax_ = std::move(parallax);
    std::weak_ptr<bool> alive = alive_;
    parallaxListener_ = parallax_->addEventListener(Parallax::CHANGE, [this, alive](runtime::Event&) {
        if (alive.lock()) updateLayersOffset();
    });
}

// Moves whole layer containers, not single markers, so markers keep their place within the layer.
// Markers without parallax sit directly in hintsLayer_ and are not moved.
void GameOverlayView::updateLayersOffset() {
    if (!parallax_) return;
    for (auto& [layer, container] : hintContainers_) {
        parallax_->getLayerOffset(layer, offsetHelper_);
        container->setX(offsetHelper_.x);
        container->setY(offsetHelper_.y);
    }
}

// Markers of one parallax layer share a container, made on first need and kept when the hints are
// hidden. If the clip cannot be made no marker is added, so hintsShown can be lower than the
// number of cards passed in.
void GameOverlayView::addHint(const ViewComponentData& snapshot, const char* clipName) {
    auto clip = SMovieClip::create(clipName);
    if (!clip) return;
    // Named by its clip: what it marks can be found on the display list.
    clip->setName(clipName);
    clip->loopAll(true);
    clip->play();
    display::DisplayObjectContainer* container = hintsLayer_.get();
    if (snapshot.useParallax()) {
        auto& layerContainer = hintContainers_[snapshot.parallaxLayer()];
        if (!layerContainer) {
            layerContainer = std::make_shared<display::Sprite>();
            hintsLayer_->addChild(layerContainer);
            // A new container takes the current offset at once; waiting for the next parallax
            // change would leave it at zero until then.
            if (parallax_) {
                parallax_->getLayerOffset(snapshot.parallaxLayer(), offsetHelper_);
                layerContainer->setX(offsetHelper_.x);
                layerContainer->setY(offsetHelper_.y);
            }
        }
        container = layerContainer.get();
    }
    // Converted only after the container has its offset, so the marker lands on the card where it
    // is now: with an offset of 10 and a global x of 200, an otherwise untransformed container
    // gives a local x of 190.
    const display::Point at = container->globalToLocal(snapshot.pivot());
    clip->setX(at.x);
    clip->setY(at.y);
    clip->setRotation(float(snapshot.rotationRad()));
    container->addChild(clip);
    hints_.push_back(clip);
}

void GameOverlayView::showHints(const std::vector<ViewComponentData>& primary, const std::vector<ViewComponentData>& secondary) {
    if (destroyed_) return;
    // The new set replaces the old one entirely. Secondary markers are added first, so within one
    // container the primary ones are drawn above them.
    hideHints();
    for (const auto& s : secondary) addHint(s, "DeckCardLearningSelection");
    for (const auto& p : primary) addHint(p, "CardLearningSelection");
}

void GameOverlayView::hideHints() {
    for (auto& hint : hints_) {
        if (auto clip = std::dynamic_pointer_cast<anim::MovieClip>(hint)) stopGAFMovieClipRecursively(clip.get());
        hint->removeFromParent(true);
    }
    hints_.clear();
}

// The movedDown flag counts only when the banner is created, here or in showLearningChameleon;
// later calls leave its position as it is.
void GameOverlayView::showLearningText(const std::string& text, bool movedDown, std::function<void()> click) {
    if (destroyed_) return;
    if (!learningTextOverlay_) {
        learningTextOverlay_ = std::make_shared<LearningHeaderOverlay>();
        learningTextOverlay_->setName("learning_text");
        if (movedDown) learningTextOverlay_->setY(65);
        keepTheBannerBesideTheMascot();
        addChild(learningTextOverlay_);
    }
    learningTextOverlay_->show(text, click);
    // The banner's taps reach it only while the overlay takes touches.
    if (learningTextOverlay_->takesTaps() != bannerHoldsTouches_) {
        bannerHoldsTouches_ = learningTextOverlay_->takesTaps();
        if (bannerHoldsTouches_)
            holdTouches();
        else
            releaseTouches();
    }
}

void GameOverlayView::showLearningChameleon(bool movedDown) {
    if (destroyed_) return;
    // The banner lies below the mascot.
    if (!learningTextOverlay_) {
        learningTextOverlay_ = std::make_shared<LearningHeaderOverlay>();
        learningTextOverlay_->setName("learning_text");
        if (movedDown) learningTextOverlay_->setY(65);
        keepTheBannerBesideTheMascot();
        addChild(learningTextOverlay_);
    }
    // The flag, not the pointer, records the attempt, so a mascot that could not be created is not
    // tried again on every call.
    if (!chameleonMade_) {
        chameleonMade_ = true;
        learningChameleon_ = LearningChameleonView::create();
        if (learningChameleon_) {
            learningChameleon_->setName("learning_chameleon");
            learningChameleon_->setX(CHAMELEON_X);
            learningChameleon_->setY(CHAMELEON_Y);
            addChild(learningChameleon_);
        }
    }
    if (learningChameleon_) learningChameleon_->show(movedDown);
}

// Hands the banner two functions instead of fixed boxes, so the mascot's state and the obstacles
// are read when the banner asks. Obstacles set after the banner was made therefore still count.
void GameOverlayView::keepTheBannerBesideTheMascot() {
    // The mascot stands at the banner's left: in a narrow window the banner
    // starts right of it rather than reach over it.
    learningTextOverlay_->keepBeside = [this]() -> display::Rectangle {
        if (!learningChameleon_ || !learningTextOverlay_ || learningChameleon_->state() == LearningChameleonView::STATE_HIDDEN)
            return {};
        display::Rectangle box = learningChameleon_->restingBounds(learningTextOverlay_.get());
        // Its idle poses (nested clips of their own) reach further right than any one frame shows.
        box.width *= 1 + MASCOT_POSE_REACH;
        return box;
    };
    learningTextOverlay_->keepUncovered = [this]() -> std::vector<display::Rectangle> {
        if (!bannerObstacles_ || !learningTextOverlay_) return {};
        return bannerObstacles_(learningTextOverlay_.get());
    };
}

void GameOverlayView::hideLearningChameleon() {
    if (learningChameleon_ && !destroyed_) learningChameleon_->hide();
}

void GameOverlayView::hideLearningText(std::function<void()> hidden) {
    // The hold is dropped as soon as hiding is asked for, not when the text has gone, so taps pass
    // to the level below during the hiding unless another piece holds them.
    if (bannerHoldsTouches_) {
        bannerHoldsTouches_ = false;
        releaseTouches();
    }
    if (!learningTextOverlay_ || destroyed_) {
        if (hidden) hidden();
        return;
    }
    learningTextOverlay_->hide(std::move(hidden));
}

void GameOverlayView::showWildCardAnimation(const CardPtr& card, const ViewComponentData& from,
                                            const ViewComponentData& to, std::function<void()> onComplete) {
    if (destroyed_) return;
    // Created on first use because shared_from_this needs a view already owned by a shared_ptr,
    // which is not yet so in the constructor.
    if (!wildCardAnimator_)
        wildCardAnimator_ = std::make_unique<WildCardAnimator>(
            std::static_pointer_cast<display::DisplayObjectContainer>(shared_from_this()));
    wildCardAnimator_->showWildCardAnimation(card, from, to, std::move(onComplete));
}

StreakEffectOverlay& GameOverlayView::streakEffects() {
    if (!streakEffectOverlay_) {
        streakEffectOverlay_ = std::make_shared<StreakEffectOverlay>(services_);
        addChild(streakEffectOverlay_);
    }
    return *streakEffectOverlay_;
}

void GameOverlayView::showStreakBonusScore(const ViewComponentData& card, uint32_t bonus) {
    if (!destroyed_) streakEffects().checkpointAchieved(card, bonus);
}

void GameOverlayView::showStreakCardAnimation(const ViewComponentData& checkpoint, const ViewComponentData& card,
                                              uint32_t step, std::function<void()> callback) {
    if (!destroyed_) streakEffects().streakUpdate(checkpoint, card, step, std::move(callback));
}

void GameOverlayView::showGameBonus(const GameBonusPtr& bonus, const ViewComponentData& place,
                                    const GameBonusAnimator::AdditionalData& data) {
    if (gameBonusAnimator_) gameBonusAnimator_->addBonus(bonus, place, data);
}

// After destroy there is no animator, yet the callback still runs, with empty arguments, so a
// caller waiting for the flight is not left hanging.
void GameOverlayView::playGameBonusAnimation(const GameBonusPtr& bonus, const std::optional<ViewComponentData>& to,
                                             GameBonusAnimator::Callback callback) {
    if (gameBonusAnimator_)
        gameBonusAnimator_->playBonusAnimation(bonus, to, std::move(callback));
    else if (callback)
        callback({}, nullptr);
}

// Repeated calls keep the one quad. Index 0 places it under every other child of this view, so it
// darkens the level but not the overlay's own pieces.
void GameOverlayView::showShadow() {
    if (!shadow_) {
        shadow_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()), 0x000000);
        shadow_->setAlpha(SHADE_ALPHA);
        addChildAt(shadow_, 0);
    }
}

void GameOverlayView::hideShadow() {
    if (!shadow_) return;
    shadow_->removeFromParent(true);
    shadow_.reset();
}

void GameOverlayView::showEndGameGirlAnimation(std::function<void()> callback) {
    if (destroyed_) return;
    showShadow();
    holdTouches();
    std::weak_ptr<bool> alive = alive_;
    // Leaves the shade up on purpose of the next step: showEndGameCoinsAnimation does not create
    // one, it only removes it when it ends.
    auto end = [this, alive, callback] {
        if (!alive.lock()) return;
        releaseTouches();
        if (callback) callback();
    };
    try {
        winGirl_ = std::make_shared<WinGirlAnimation>(end, services_);
    } catch (const std::exception& e) {
        // Art that cannot be drawn ends the piece at once, so the round still ends.
        Log::e("GameOverlayView", std::string("the victory character cannot be shown: ") + e.what());
        ViewEnv::tweens().delayedCall(0, end);
        return;
    }
    // The destroyer is what ends the character early: destroy passes through it before the
    // winGirl_ pointer is let go.
    destroyer_->addChild(winGirl_);
    winGirl_->setDestroyer(destroyer_.get());
    addChild(winGirl_);
}

void GameOverlayView::showEndGameCoinsAnimation(std::shared_ptr<IEndGameCoinsAnimationData> data, bool adsAvailable,
                                                std::function<void()> callback) {
    if (destroyed_) return;
    holdTouches();
    std::shared_ptr<WinAnimation> sequence;
    try {
        sequence = std::make_shared<WinAnimation>(std::move(data), adsAvailable, services_);
    } catch (const std::exception& e) {
        Log::e("GameOverlayView", std::string("the victory sequence cannot be shown: ") + e.what());
        std::weak_ptr<bool> alive = alive_;
        // The failure path settles the same things as a normal end, shade, touches and callback,
        // but through a zero-delay call, so the callback does not run inside the caller's own
        // call.
        ViewEnv::tweens().delayedCall(0, [this, alive, callback] {
            if (!alive.lock()) return;
            hideShadow();
            releaseTouches();
            if (callback) callback();
        });
        return;
    }
    winAnimation_ = sequence;
    destroyer_->addChild(sequence);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<WinAnimation> weak = sequence;
    // A weak pointer, because a strong one in a closure held by the sequence would make the
    // sequence own itself. The click leaves as an event dispatched on the sequence, with the
    // answer moved into its payload.
    sequence->setAdsClick([weak](WinAnimation::AdsAnswer answer) {
        auto s = weak.lock();
        if (!s) return;
        StarlingGameOverlayEvent click(GameOverlayEvent::WON_ADS_CLICK, WonAdsClickPayload{std::move(answer)});
        s->dispatchEvent(click);
    });
    // Set before start, so an end reported straight away is still handled. The view's state is
    // settled before the callback runs: by then the shade is gone and winAnimation() returns null.
    sequence->setCallback([this, alive, weak, callback] {
        if (!alive.lock()) return;
        hideShadow();
        releaseTouches();
        winAnimation_.reset();
        // The sequence goes on the next frame, out of its own call.
        if (auto s = weak.lock()) {
            s->setVisible(false);
            ViewEnv::tweens().delayedCall(0, [this, alive, weak] {
                if (!alive.lock()) return;
                if (auto s = weak.lock()) destroyer_->destroyChild(s);
            });
        }
        if (callback) callback();
    });
    addChild(sequence);
    sequence->start();
}

void GameOverlayView::dispose() {
    // Disposed with the level screen: everything it started ends first.
    destroy();
    display::Sprite::dispose();
}

// The order matters. The destroyed_ flag goes up first, so a nested call returns at once, and the
// alive flag is dropped next, so end steps set off by the teardown below do nothing.
void GameOverlayView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ViewEnv::unwatchGameSize(sizeWatch_);
    alive_.reset();
    if (gameBonusAnimator_) gameBonusAnimator_->destroy();
    gameBonusAnimator_.reset();
    // Running wild-card flights end without their completions.
    if (wildCardAnimator_) wildCardAnimator_->destroy();
    wildCardAnimator_.reset();
    if (streakEffectOverlay_) {
        streakEffectOverlay_->destroy();
        streakEffectOverlay_->removeFromParent(true);
        streakEffectOverlay_.reset();
    }
    destroyer_->destroy();
    winGirl_.reset();
    winAnimation_.reset();
    if (titleAnimationUtils_) {
        // The clip is fetched before the helper is destroyed, as this view keeps no other pointer
        // to it. The title's callback does not run.
        auto clip = titleAnimationUtils_->clip();
        titleAnimationUtils_->destroy();
        titleAnimationUtils_.reset();
        if (clip) clip->removeFromParent(true);
    }
    hideShadow();
    // Runs before the hint containers are cleared, so each marker is stopped and detached while
    // its container still exists.
    hideHints();
    if (learningTextOverlay_) learningTextOverlay_->removeFromParent(true);
    learningTextOverlay_.reset();
    if (learningChameleon_) learningChameleon_->removeFromParent(true);
    learningChameleon_.reset();
    if (parallax_ && parallaxListener_) parallax_->removeEventListener(parallaxListener_);
    parallax_.reset();
    hintContainers_.clear();
    // The meter returns to the HUD before its lesson is disposed further down. This is done
    // directly, since the lesson's own end step no longer passes the alive check.
    if (streakLearningOverlay_ && streakMoveBack_) streakMoveBack_();
    streakMoveBack_ = nullptr;
    for (auto* lesson : {&bonusCardLearningOverlay_, &wildCardLearningOverlay_, &undoLearningOverlay_})
        if (*lesson) {
            (*lesson)->removeFromParent(true);
            lesson->reset();
        }
    if (specialCardLearningOverlay_) specialCardLearningOverlay_->removeFromParent(true);
    specialCardLearningOverlay_.reset();
    if (streakLearningOverlay_) streakLearningOverlay_->removeFromParent(true);
    streakLearningOverlay_.reset();
    hintsLayer_.reset();
    specialCardLayer_.reset();
    // Pieces cut short never release their holds, so the count is reset here as a whole.
    touchHolders_ = 0;
    setTouchable(false);
}

}  // namespace game
