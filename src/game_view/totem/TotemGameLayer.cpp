/*
 * Builds the totem round's screen from scenery, field, HUD and overlay, and animates the parts
 * that are not the field. The layer creates its views once, stacks them for display and lists them
 * in views_, where they can be visited as mvc views. The scenery needs init first, since its
 * animations act on the clip made there, and it announces the end of its start with an event. The
 * scenery and the overlay both hold an alive_ token that destroy drops first, so a callback
 * arriving late finds it gone and quits before touching the view.
 */
#include "game_view/totem/TotemGameLayer.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipParts.h"
#include "core/logger/Log.h"
#include "core/utils/Random.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_view/FieldSounds.h"
#include "game_view/ViewEnv.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "game_view/totem/TotemGameFieldView.h"
#include "game_view/totem/TotemGameMediators.h"
#include "mvc/MediatorMap.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"

namespace game::totem {

namespace {
constexpr double DESIGN_W = 870, DESIGN_H = 670;
}  // namespace

// --- the scenery ------------------------------------------------------------------

void TotemGameBackgroundView::init(std::shared_ptr<TotemGameBackgroundDataProvider> provider) {
    // A null provider leaves clip_ empty, and the animation methods below then do nothing but
    // report their end where one is expected.
    provider_ = std::move(provider);
    if (!provider_) return;
    auto make = [this] {
        clip_ = SMovieClip::create(provider_->mc());
        if (!clip_) {
            Log::w("TotemGameBackgroundView", "no scenery clip " + provider_->mc());
            return;
        }
        const double gw = ViewEnv::gameWidth(), gh = ViewEnv::gameHeight();
        // The larger ratio makes the design area cover the window, and the overflow is split
        // evenly between both sides. In a 1740 by 670 window the ratios are 2 and 1, so s is 2, x
        // shifts by 0 and y by (670 - 1340) / 2 = -335. The resulting position is kept in
        // defaultX_ and defaultY_ because shake moves around it and returns to it.
        const double s = std::max(gw / DESIGN_W, gh / DESIGN_H);
        clip_->setScale(float(s));
        defaultX_ = provider_->x() * s + (gw - DESIGN_W * s) / 2;
        defaultY_ = provider_->y() * s + (gh - DESIGN_H * s) / 2;
        clip_->setX(float(defaultX_));
        clip_->setY(float(defaultY_));
        addChildAt(clip_, 0);
    };
    // With no atlas hook set, the clip is built straight away. Otherwise it is built in the hook's
    // callback, so clip_ can still be null after init returns.
    if (!StarlingGameBackgroundView::createAtlas) {
        make();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // make captures this, so the token has to be checked before it is called.
    StarlingGameBackgroundView::createAtlas(provider_->res(), [alive, make] {
        if (alive.lock()) make();
    });
}

void TotemGameBackgroundView::finished() {
    runtime::Event done(StarlingTotemGameBackgroundViewEvent::START_ANIMATION_FINISHED, true);
    dispatchEvent(done);
}

// Callers must have checked clip_. The max keeps the target from lying behind the frame the clip
// already stands on. Idling begins before the end is announced, so listeners find the scenery
// already in its idle state.
void TotemGameBackgroundView::playTo(int frame) {
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(clip_)->setDestroyer(destroyer_).playUntilFrame(std::max(frame, clip_->currentFrame())).then([this, alive] {
        if (!alive.lock()) return;
        enterIdle();
        finished();
    });
}

void TotemGameBackgroundView::playStartAnimation(const std::string&) {
    if (!clip_ || !provider_) {
        finished();
        return;
    }
    playTo(int(provider_->framesCount()) + 1);
}

void TotemGameBackgroundView::skipStartAnimation(const std::string&) {
    // With nothing to play, the end is still reported, and at once, so whoever waits for it can go
    // on.
    if (!clip_ || !provider_ || provider_->framesCount() == 0) {
        enterIdle();
        finished();
        return;
    }
    // Jumps close to the end and plays only the last frames: a count of 50 goes to frame 49 and
    // plays to 51. The max keeps a count of 1 from giving frame 0.
    clip_->gotoAndStop(std::max(1, int(provider_->framesCount()) - 1));
    playTo(int(provider_->framesCount()) + 1);
}

void TotemGameBackgroundView::enterIdle() {
    if (!clip_) return;
    // Playing the whole tree comes first, so that the gotoAndStop calls below have the last word
    // on clips with an idle sequence. "idle_animation" wins over "idle", and a clip with neither
    // is left as play set it, though its children are still visited.
    clip_->play(true);
    std::function<void(anim::MovieClip&)> visit = [&](anim::MovieClip& clip) {
        if (clip.config().sequence("idle_animation")) clip.gotoAndStop(std::string("idle_animation"));
        else if (clip.config().sequence("idle")) clip.gotoAndStop(std::string("idle"));
        for (int i = 0; i < clip.numChildren(); ++i)
            if (auto* child = dynamic_cast<anim::MovieClip*>(clip.getChildAt(i).get())) visit(*child);
    };
    visit(*clip_);
}

void TotemGameBackgroundView::shake() {
    if (!clip_) return;
    // Steps left over from an earlier shake would pull the clip towards their own targets, so they
    // are dropped before new ones are queued.
    killTweensOf(clip_.get());
    // Widens the clip by 20 in proportion to the window, to go with shifts of up to 10 either way:
    // at a width of 870, k is 890 / 870, about 1.023.
    const double k = (ViewEnv::gameWidth() + 20) / ViewEnv::gameWidth();
    const double base = clip_->scaleX();
    double delay = 0;
    // Ten random steps of 0.06 s are chained by their delays, from 0 to 0.54. The move back to the
    // resting position starts at 0.6 and ends at 0.66.
    for (int i = 0; i < 10; ++i, delay += 0.06)
        Motion(clip_, 0.06).x(defaultX_ + 10 - Random::nextDouble() * 20).y(defaultY_ + 10 - Random::nextDouble() * 20)
            .scale(base * k).ease(tween::Ease::linear()).delay(delay);
    Motion(clip_, 0.06).x(defaultX_).y(defaultY_).scale(base * k).ease(tween::Ease::linear()).delay(delay);
}

void TotemGameBackgroundView::pause() {
    if (clip_) clip_->stop(true);
}
// Idling is entered afresh here instead of resuming from the frame where pause stopped.
void TotemGameBackgroundView::unpause() { enterIdle(); }

void TotemGameBackgroundView::destroy() {
    alive_.reset();
    destroyer_.destroy();
    if (clip_) killTweensOf(clip_.get());
    DestroyableSprite::destroy();
}

// --- the overlay --------------------------------------------------------------------

TotemGameOverlayView::TotemGameOverlayView() {
    // The overlay lies over the field, so it lets touches through except while a learning text,
    // which takes a click callback, is shown.
    setTouchable(false);
    hints_ = std::make_shared<display::Sprite>();
    addChild(hints_);
    learningText_ = std::make_shared<LearningHeaderOverlay>(LearningHeaderOverlay::TOTEM_TIMELINE);
    addChild(learningText_);
}


void TotemGameOverlayView::keepClearOf(std::weak_ptr<TotemGameFieldCardsView> cards) {
    std::weak_ptr<LearningHeaderOverlay> text = learningText_;
    // The function is stored inside the learning text itself, so holding that text strongly here
    // would be an ownership cycle. An empty rectangle is returned when the cards or the text are
    // gone, or the cards are not on a stage.
    learningText_->keepClear = [cards, text]() -> display::Rectangle {
        auto shown = cards.lock();
        auto overlay = text.lock();
        if (!shown || !overlay || !shown->stage()) return {};
        // Where the cards rest once dealt, so that a text shown during the deal stays clear of them.
        return shown->restingBounds(overlay.get());
    };
}

void TotemGameOverlayView::showTitleText(const std::string& text, const std::string& typeLabel, std::function<void()> callback) {
    // One title plays at a time. A call made during another title is dropped and its callback
    // never runs, so callers have to wait for the previous callback before sending the next.
    if (title_) return;
    const char* name = typeLabel == LABEL_OVERLAY_TYPE_BLACK    ? "BlackLabelOverlay"
                       : typeLabel == LABEL_OVERLAY_TYPE_YELLOW ? "YellowLabelOverlay"
                                                                : "BonusCardAnimationOverlay";
    title_ = SMovieClip::create(name);
    if (!title_) {
        // A missing clip still counts as a finished title, so a caller waiting on the callback is
        // not held up.
        if (callback) callback();
        return;
    }
    if (anim::MovieClip* holder = title_->clip("title"))
        if (anim::ClipTextField* label = holder->textField("label")) label->setText(text);
    // Over the design band, which a tall window shows down its middle.
    title_->setX(float((ViewEnv::gameWidth() - 870) / 2));
    title_->setY(float(ViewEnv::bandTop()));
    addChild(title_);
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(title_)->setDestroyer(destroyer_).playOnce().then([this, alive, callback] {
        if (!alive.lock()) return;
        if (title_) title_->removeFromParent(true);
        // Cleared before the callback runs, because the callback may ask for the next title and
        // the check at the top would refuse it.
        title_.reset();
        if (callback) callback();
    });
}

void TotemGameOverlayView::showLearningText(int32_t, const std::string& text, std::function<void()> clickCallback) {
    learningText_->show(text, std::move(clickCallback));
    setTouchable(true);
}

void TotemGameOverlayView::hideLearningText() {
    learningText_->hide({});
    setTouchable(false);
}

void TotemGameOverlayView::showLearningChameleon() {
    // The mascot is made on first use and kept for later calls; hiding it does not release it.
    if (!mascot_) {
        mascot_ = std::make_shared<LearningChameleonView>();
        mascot_->setX(100);
        mascot_->setY(150);
        addChild(mascot_);
    }
    mascot_->show(false);
}

void TotemGameOverlayView::hideLearningChameleon() {
    if (mascot_) mascot_->hide();
}

void TotemGameOverlayView::destroy() {
    alive_.reset();
    destroyer_.destroy();
    if (mascot_) mascot_->removeFromParent(true);
    mascot_.reset();
    DestroyableSprite::destroy();
}

// --- the HUD's place ----------------------------------------------------------------

void TotemGameHUDView::show() {
    // Alpha drops to 0 before the view becomes visible, so it does not flash at full strength
    // ahead of the fade. shared_from_this requires the view to be owned by a shared_ptr.
    setAlpha(0);
    setVisible(true);
    std::shared_ptr<display::DisplayObject> self = shared_from_this();
    Motion(self, 0.2).alpha(1);
}

void TotemGameHUDView::hide() { setVisible(false); }

// --- the fog -----------------------------------------------------------------------

TotemGameFogView::TotemGameFogView(const std::string& dayTime) {
    fog_ = SMovieClip::create("GameFog");
    // An unknown time of day falls back to "day", and so to its 0.5 opacity.
    const std::string label = dayTime == "sunset" || dayTime == "night" ? dayTime : std::string("day");
    targetAlpha_ = label == "day" ? 0.5 : 0.4;
    if (!fog_) return;
    fog_->setAlpha(0);
    fog_->gotoAndStop(label);
    addChild(fog_);
}

void TotemGameFogView::show() {
    if (!fog_) return;
    // Starting again from 0 lets the fade be replayed; with its delay it is complete after 7 s.
    fog_->setAlpha(0);
    Motion(fog_, 3.5).alpha(targetAlpha_).delay(3.5);
}

void TotemGameFogView::destroy() {
    if (fog_) killTweensOf(fog_.get());
    DestroyableSprite::destroy();
}

// --- the layer ----------------------------------------------------------------------

TotemGameLayer::TotemGameLayer() {
    background_ = std::make_shared<TotemGameBackgroundView>();
    auto field = std::make_shared<TotemGameFieldView>();
    auto hud = std::make_shared<TotemGameHUDView>();
    auto overlay = std::make_shared<TotemGameOverlayView>();
    if (field->cardsView()) overlay->keepClearOf(field->cardsView());
    // The order of this list is the drawing order, bottom first. The casts give the four different
    // view types one common element type.
    for (std::shared_ptr<display::DisplayObject> view : {std::static_pointer_cast<display::DisplayObject>(background_),
                                                          std::static_pointer_cast<display::DisplayObject>(field),
                                                          std::static_pointer_cast<display::DisplayObject>(hud),
                                                          std::static_pointer_cast<display::DisplayObject>(overlay)})
        starlingSprite_->addChild(view);
    views_ = {background_, field, hud, overlay};
}

void TotemGameLayer::onDialogShown() {
    AbstractLayer::onDialogShown();
    if (background_) background_->pause();
}

void TotemGameLayer::onDialogHided() {
    AbstractLayer::onDialogHided();
    if (background_) background_->unpause();
}

void TotemGameLayer::destroy() {
    // A repeated call returns here, so the teardown runs once.
    if (destroyed_) return;
    destroyed_ = true;
    AbstractLayer::destroy();
    if (background_) background_->destroy();
    // Drops only the layer's own handle, as views_ still holds the scenery. The dialog hooks test
    // this pointer and leave the scenery alone from now on.
    background_.reset();
}

// Neither listener is stored. The caller only gets a fresh id, starting at 1.
mvc::IViewRoot::WatchId TotemGameLayer::watch(ViewListener, ViewListener) {
    // The views are made with the layer and stay until the round's context goes.
    return ++nextWatch_;
}

void TotemGameLayer::forEachView(const ViewListener& visit) const {
    // The layer visits itself first, since it has a mediator of its own, and then its views.
    // Working on a copy of the list keeps the loop valid should a visit change views_.
    auto self = std::dynamic_pointer_cast<TotemGameLayer>(const_cast<TotemGameLayer*>(this)->sharedSelf());
    if (self) visit(std::static_pointer_cast<mvc::IView>(self));
    auto views = views_;
    for (const auto& v : views) visit(v);
}

std::shared_ptr<IGameLayer> TotemGameViews::createTotemGameLayer() { return std::make_shared<TotemGameLayer>(); }

void TotemGameViews::mapMediators(mvc::MediatorMap& map) {
    map.map<TotemGameLayer, TotemGameLayerMediator>();
    mapTotemViewMediators(map);
}

}  // namespace game::totem
