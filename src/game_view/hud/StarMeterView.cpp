/*
 * Draws the star meter: a score tweens to its new value, and every step of the tween rewrites the
 * number, slides the bar and fills or empties the stars. The meter owns one view per star and asks
 * StarMeterProgress where the bar stands. Before init the number works but the bar and stars do
 * not move. Destroying the meter drops its clip, and most of its methods then return at once.
 */
#include "game_view/hud/StarMeterView.h"

#include <cmath>

#include "screen/stage3d/GAFMCUtils.h"
#include "game_view/ViewEnv.h"
#include "game_view/hud/HudParts.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

const display::Point StarMeterStarView::PIVOT{41, 45};

namespace {
constexpr const char* BLINK_PARTICLES = "starMeterBlink";
}

// ---- A star --------------------------------------------------------------

StarMeterStarView::StarMeterStarView(std::shared_ptr<anim::MovieClip> view, uint32_t checkPoint)
    : view_(std::move(view)), checkPoint_(checkPoint) {
    stopGAFMovieClipRecursively(view_.get());
    // One player serves the fill and the blink, so it must not destroy itself when a run ends;
    // destroy() disposes of it.
    anim_ = GAFMCUtils::create(view_);
    anim_->setAutoDestroy(false).setPlayChildren(true).setSkipFrames(false);
}

StarMeterStarView::~StarMeterStarView() { destroy(); }

void StarMeterStarView::show() {
    // The meter calls this at every score step above the point, so a filled star must return here
    // or its animation would restart each time.
    if (filled_ || state_ == STATE_PLAY || !view_) return;
    state_ = STATE_PLAY;
    filled_ = true;
    anim_->stop();
    view_->gotoAndStop(1);
    // The fill ends one frame before the blink begins: a label on frame 20 gives 19. The clamp
    // below keeps the target at frame 1 or later.
    const int end = view_->getFrameByLabel(ACTIVATE_LABEL) - 1;
    anim_->playUntilFrame(end < 1 ? 1 : end).then([this] { clearState(); });
}

void StarMeterStarView::hide() {
    if (!view_) return;
    anim_->stop();
    view_->gotoAndStop(1);
    filled_ = false;
    clearState();
}

void StarMeterStarView::blink() {
    // A running blink is not restarted, but a blink may cut into a fill. It leaves filled_ alone,
    // so the star still counts as filled or empty by score.
    if (state_ == STATE_ACTIVATE || !view_) return;
    state_ = STATE_ACTIVATE;
    anim_->stop();
    view_->gotoAndStop(std::string(ACTIVATE_LABEL));
    if (auto action = hudPart<anim::MovieClip>(view_.get(), "action")) {
        if (particles_) particles_->removeFromParent(true);
        particles_ = makeHudParticles(BLINK_PARTICLES, action);
        if (particles_) {
            action->addChild(particles_);
            particles_->updateEmitterPosition();
            particles_->play();
        }
    }
    anim_->playUntilFrame(view_->totalFrames()).then([this] { clearState(); });
}

// Shared ending of fill, blink and hide: with the state back at STATE_NONE the star can blink
// again, and the blink's particles go with it.
void StarMeterStarView::clearState() {
    state_ = STATE_NONE;
    if (particles_) {
        particles_->removeFromParent(true);
        particles_.reset();
    }
}

display::Point StarMeterStarView::getGlobalPivot() const { return view_ ? view_->localToGlobal(PIVOT) : display::Point{}; }

void StarMeterStarView::destroy() {
    // The player goes first because its completion callbacks use this object. The null checks let
    // the meter call destroy() and the destructor call it again.
    if (anim_) anim_->destroy();
    anim_.reset();
    if (particles_) particles_->removeFromParent(true);
    particles_.reset();
    view_.reset();
}

// ---- The meter -----------------------------------------------------------

StarMeterView::StarMeterView(std::shared_ptr<anim::MovieClip> view) : view_(std::move(view)) {
    stopGAFMovieClipRecursively(view_.get());
    trackBg_ = requiredHudPart<anim::MovieClip>(view_.get(), "progress.track_bg");
    track_ = requiredHudPart<anim::MovieClip>(view_.get(), "progress.track");
    trackMask_ = requiredHudPart(view_.get(), "progress.musShow_trackMask");
    score_view_ = requiredHudPart<anim::MovieClip>(view_.get(), "score");
    starsClip_ = requiredHudPart<anim::MovieClip>(view_.get(), "stars");
    // The mask grows by 10 and moves up by 5, so the extra height is split between top and bottom:
    // 30 high at y 20 becomes 40 high at y 15.
    trackMask_->setHeight(trackMask_->height() + 10);
    trackMask_->setY(trackMask_->y() - 5);
    track_->setHeight(track_->height() + 5);
    score_view_->gotoAndStop(std::string("idle"));
    if (auto value = hudPart<anim::MovieClip>(score_view_.get(), "value")) value->setLocalFiltersEnabled(true);
    for (const auto& loop : {trackBg_, track_}) {
        loop->gotoAndStop(1);
        GAFMCUtils::create(loop)->setAutoDestroy(false).setDestroyer(destroyer_).loop(loop->totalFrames());
    }
    // The map is not ready yet, so this writes the number 0 and touches neither bar nor stars.
    setScoreNow(0);
}

StarMeterView::~StarMeterView() { destroy(); }

void StarMeterView::playAppear() {
    if (!view_) return;
    GAFMCUtils::create(view_)->setDestroyer(destroyer_).playOnce();
    GAFMCUtils::create(starsClip_)->setDestroyer(destroyer_).playOnce();
}

void StarMeterView::setScore(uint32_t value) {
    if (!view_) return;
    tween::TweenManager& tweens = ViewEnv::tweens();
    // The address of scoreTweenKey_ identifies the tween; its value is not used. The new tween
    // starts from shown_, so a meter caught at 500 on its way to 1000 runs on from 500 when given
    // 2000.
    tweens.killTweensOf(&scoreTweenKey_);
    tweens.to(&scoreTweenKey_, ANIMATION_DURATION)
        .prop("score", [this] { return shown_; }, [this](double v) { setScoreNow(v); }, double(value))
        .ease(tween::Ease::linear());
}

void StarMeterView::setScoreNow(double value) {
    if (!view_) return;
    shown_ = value;
    // Fractions are cut, not rounded: 1499.9 shows 1499 and a star at 1500 stays empty until the
    // tween gets there. Negative values become 0 before the unsigned conversion.
    score_ = value <= 0 ? 0 : uint32_t(std::trunc(value));
    if (auto text = hudPart<anim::ClipTextField>(score_view_.get(), "value.tf_value"))
        text->setText(StarMeterProgress::scoreText(score_));
    if (!progress_.ready()) return;
    track_->setX(float(trackMask_->x() + progress_.offset(score_)));
    for (const auto& star : stars_) {
        if (star->checkPoint() <= score_) star->show();
        else star->hide();
    }
}

double StarMeterView::barOffset() const { return track_ && trackMask_ ? track_->x() - trackMask_->x() : 0; }

void StarMeterView::init(const std::vector<uint32_t>& starPoints) {
    if (!view_) return;
    for (auto& star : stars_) star->destroy();
    stars_.clear();
    // The stars are measured with the clips moved on from their first frame, then both go back to
    // frame 1 once the map is built.
    view_->gotoAndStop(view_->totalFrames());
    starsClip_->gotoAndStop(view_->totalFrames());
    std::vector<StarMeterProgress::StarExtent> extents;
    const display::DisplayObject* barParent = track_->parent();
    for (std::size_t i = 0; i < starPoints.size(); ++i) {
        auto clip = hudPart<anim::MovieClip>(starsClip_.get(), "star_" + std::to_string(i + 1));
        // The first missing star clip ends the list, and the points are cut to the same length
        // below: five points with star_1 to star_3 in the art leave three. Without the cut the map
        // would refuse the mismatch.
        if (!clip) break;
        stars_.push_back(std::make_shared<StarMeterStarView>(clip, starPoints[i]));
        const display::Rectangle b = clip->getBounds(barParent);
        // Bounds at x 100 with width 40, in the bar's parent space, give centre 120 and width 40.
        extents.push_back({b.x + b.width / 2, b.width});
    }
    std::vector<uint32_t> points(starPoints.begin(), starPoints.begin() + long(stars_.size()));
    progress_.init(points, trackMask_->width(), extents);
    view_->gotoAndStop(1);
    starsClip_->gotoAndStop(1);
    // The new stars start unfilled, so the score already on show is applied to them and to the bar
    // again.
    setScoreNow(shown_);
}

void StarMeterView::scoreBlink() {
    if (!view_) return;
    score_view_->gotoAndStop(std::string("blink"));
    // The emitter stands on the counter's particles placeholder, which lies
    // under the value: the renderer hides the placeholder's spark, never the
    // counter's plate and value, and the particles stay behind the score.
    if (auto placeholder = hudPart<anim::MovieClip>(score_view_.get(), "particles")) {
        if (auto particles = makeHudParticles(BLINK_PARTICLES, placeholder)) {
            placeholder->addChild(particles);
            particles->updateEmitterPosition();
            particles->play();
        }
    }
    GAFMCUtils::create(score_view_)->setDestroyer(destroyer_).setAutoDestroy(false).playUntilFrame(score_view_->totalFrames());
}

void StarMeterView::starBlink(int index) {
    if (index >= 0 && std::size_t(index) < stars_.size()) stars_[std::size_t(index)]->blink();
}

display::Point StarMeterView::getStarPivot(int index) const {
    if (index < 0 || std::size_t(index) >= stars_.size()) return {};
    return stars_[std::size_t(index)]->getGlobalPivot();
}

display::Point StarMeterView::getScoresPivot() const {
    if (!view_) return {};
    return view_->localToGlobal({score_view_->x(), score_view_->y()});
}

void StarMeterView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    destroyer_.destroy();
    for (auto& star : stars_) star->destroy();
    stars_.clear();
    // The tween's setter captures this object and must not run after it is gone.
    ViewEnv::tweens().killTweensOf(&scoreTweenKey_);
    view_.reset();
}

}  // namespace game
