/*
 * Runs a special-card lesson and a streak lesson, and supplies the text lookups of a flying one.
 * The special-card lesson wraps a LearningMessageOverlay and is steered by its events: shown
 * starts the demonstration loop, confirm or skip starts the exit, and hidden answers the owner.
 * The streak lesson fades itself in and out as a whole, shade and arrow together. Both clear their
 * end callback as they call it, and dispose() drops it unanswered.
 */
#include "game_view/overlay/learning/LessonOverlays.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/Mesh.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/OverlayServices.h"

namespace game {

namespace {

constexpr double kTwoPi = 6.283185307179586;


}  // namespace

// Flying lessons ----------------------------------------------------------------

FlyingLessonOverlay::FlyingLessonOverlay(std::shared_ptr<display::DisplayObject> subject, display::Point from,
                                         double startScale, double shownScale, bool skipable,
                                         bool cardVisibleDuringFlight, std::string titleKey, std::string descriptionKey,
                                         std::shared_ptr<const OverlayServices> services)
    : subject_(std::move(subject)),
      from_(from),
      startScale_(startScale),
      shownScale_(shownScale),
      skipable_(skipable),
      cardVisibleDuringFlight_(cardVisibleDuringFlight),
      titleKey_(std::move(titleKey)),
      descriptionKey_(std::move(descriptionKey)),
      services_(services ? std::move(services) : std::make_shared<const OverlayServices>()) {}

FlyingLessonOverlay::~FlyingLessonOverlay() = default;

// The constructor replaces missing services by a default OverlayServices, so these lookups need no
// null check.
std::string FlyingLessonOverlay::title() const { return services_->text(titleKey_); }
std::string FlyingLessonOverlay::text() const { return services_->text(descriptionKey_); }
std::string FlyingLessonOverlay::loc(const std::string& key) const { return services_->text(key); }

// The special-card lesson ---------------------------------------------------------

SpecialCardLearningOverlay::SpecialCardLearningOverlay(std::string cardType, bool skipable, std::function<void()> end,
                                                       std::shared_ptr<const OverlayServices> services)
    : onHiddenCallback_(std::move(end)), cardType_(std::move(cardType)) {
    OverlayServices none;
    const OverlayServices& s = services ? *services : none;
    // The lambda refers to s, which may be the local fallback above; that holds because the view
    // calls it only while it is being constructed.
    view_ = std::make_shared<LearningMessageOverlay>(skipable, [&s](const std::string& k) { return s.text(k); });
    std::weak_ptr<bool> alive = alive_;
    auto hide = [this, alive](runtime::Event&) {
        if (alive.lock()) startHide();
    };
    view_->addEventListener(LearningMessageOverlay::EVENT_CONFIRM, hide);
    view_->addEventListener(LearningMessageOverlay::EVENT_SKIP, hide);
    view_->addEventListener(LearningMessageOverlay::EVENT_SHOWN, [this, alive](runtime::Event&) {
        if (alive.lock()) cycle();
    });
    view_->addEventListener(LearningMessageOverlay::EVENT_HIDDEN, [this, alive](runtime::Event&) {
        if (!alive.lock()) return;
        // Taken out before the call, so a repeated event finds nothing left to answer.
        auto callback = std::move(onHiddenCallback_);
        onHiddenCallback_ = nullptr;
        if (callback) callback();
    });
    addChild(view_);
    // The keys are built from the card type: "abc" looks up "game_abc_title" and "game_abc_desc".
    view_->setContent(s.text("game_" + cardType_ + "_title"), s.text("game_" + cardType_ + "_desc"));
    // The view lays its shade around its own origin, so this overlay sits at the centre of the
    // game area, cut to a whole pixel: a width of 1001 gives 500.
    setX(float(int(ViewEnv::gameWidth() / 2)));
    setY(float(int(ViewEnv::gameHeight() / 2)));
}

SpecialCardLearningOverlay::~SpecialCardLearningOverlay() { alive_.reset(); }

void SpecialCardLearningOverlay::show() {
    // Confirming stays barred until cycle() has played the demonstration through once, or has
    // found no clip for it.
    view_->allowConfirm(false);
    view_->show();
}

void SpecialCardLearningOverlay::cycle() {
    if (learningAnimation_) learningAnimation_->removeFromParent(true);
    learningAnimation_ = SMovieClip::create(cardType_ + "LearningAnimation");
    if (!learningAnimation_) {
        // No clip for that card: nothing to loop, the card can be confirmed at once.
        view_->allowConfirm(true);
        return;
    }
    learningAnimation_->setY(-150);
    learningAnimation_->setScaleX(1.1f);
    learningAnimation_->setScaleY(1.1f);
    // Above the card's shade and its panel, where the card leaves room for it.
    view_->addChild(learningAnimation_);
    // Counts rounds started, not finished; a missing clip returns above and is not counted.
    ++cycles_;
    std::weak_ptr<bool> alive = alive_;
    if (player_) player_->destroy();
    player_ = GAFMCUtils::create(learningAnimation_);
    player_->setPlayChildren(true).setCycleChildren(false).playOnce().then([this, alive] {
        if (!alive.lock()) return;
        // Let go before the next cycle(), which would otherwise destroy this player from within
        // its own callback.
        player_.reset();
        view_->allowConfirm(true);
        if (loopAnimation_) cycle();
    });
}

void SpecialCardLearningOverlay::startHide() {
    // The round being played still runs to its end, but its completion starts no other.
    loopAnimation_ = false;
    view_->hide();
}

void SpecialCardLearningOverlay::dispose() {
    alive_.reset();
    onHiddenCallback_ = nullptr;
    if (player_) player_->destroy();
    player_.reset();
    if (view_) view_->destroy();
    display::Sprite::dispose();
}

// The streak lesson -------------------------------------------------------------

void StreakLearningOverlay::addArrow(const ViewComponentData& streakMeter) {
    auto arrow = SMovieClip::create("LearningArrow");
    const display::Rectangle b = streakMeter.getLocalBounds(*this);
    if (arrow) {
        arrow->setRotation(float(-kTwoPi / 4));
        arrow->setScaleX(-1);
        arrow->loopAll(true);
        arrow->play();
        arrow_ = arrow;
    } else {
        arrow_ = std::make_shared<display::Quad>(24, 24, 0xFFE680);
    }
    // Placed from the meter's left edge and vertical middle in this overlay's coordinates: bounds
    // with y 100 and height 40 give 120 plus the padding.
    arrow_->setX(float(b.x + ARROW_PADDING_X));
    arrow_->setY(float(b.y + b.height / 2 + ARROW_PADDING_Y));
    addChild(arrow_);
}

void StreakLearningOverlay::show(std::function<void()> end) {
    onHiddenCallback_ = std::move(end);
    if (!shadow_) {
        shadow_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth() + 2 * SHADOW_PADDING),
                                                  float(ViewEnv::gameHeight() + 2 * SHADOW_PADDING), 0x000000);
        shadow_->setAlpha(0.7f);
        shadow_->setX(-SHADOW_PADDING);
        shadow_->setY(-SHADOW_PADDING);
        // Index 0 keeps the shade beneath an arrow that was added before show().
        addChildAt(shadow_, 0);
    }
    setAlpha(0);
    fade_.kill();
    fade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(this), FADE_TIME);
    fade_.prop("alpha", [this] { return double(alpha()); }, [this](double a) { setAlpha(float(a)); }, 1).tieTo(alive_);
}

// Fades from the current alpha, so a hide during the fade-in goes on from there without a jump.
// The fade-in is killed first, or two tweens would drive the same alpha.
void StreakLearningOverlay::hide() {
    std::weak_ptr<bool> alive = alive_;
    fade_.kill();
    fade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(this), FADE_TIME);
    fade_.prop("alpha", [this] { return double(alpha()); }, [this](double a) { setAlpha(float(a)); }, 0)
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            auto end = std::move(onHiddenCallback_);
            onHiddenCallback_ = nullptr;
            if (end) end();
        })
        .tieTo(alive_);
}

void StreakLearningOverlay::dispose() {
    alive_.reset();
    fade_.kill();
    onHiddenCallback_ = nullptr;
    display::Sprite::dispose();
}

}  // namespace game
