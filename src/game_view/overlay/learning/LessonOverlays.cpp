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

void setText(anim::MovieClip& clip, const std::string& name, const std::string& text) {
    if (auto* tf = clip.textField(name)) tf->setText(text);
}

}  // namespace

// The message card ------------------------------------------------------------

LessonMessageCard::LessonMessageCard(bool skipable, const std::function<std::string(const std::string&)>& text) {
    const float w = float(ViewEnv::gameWidth()), h = float(ViewEnv::gameHeight());
    shade_ = std::make_shared<display::Quad>(w + 2 * SHADE_PADDING, h + 2 * SHADE_PADDING, 0x000000);
    shade_->setAlpha(SHADE_ALPHA);
    shade_->setX(-w / 2 - SHADE_PADDING);
    shade_->setY(-h / 2 - SHADE_PADDING);
    addChild(shade_);
    card_ = std::make_shared<SMovieClip>("SpecialCardLearningOverlay");
    card_->gotoAndStop(1);
    addChild(card_);
    std::weak_ptr<bool> alive = alive_;
    auto button = [&](const char* name, const char* event) -> std::shared_ptr<GameButton> {
        auto clip = std::dynamic_pointer_cast<anim::MovieClip>(card_->getChildByName(name));
        if (!clip) return nullptr;
        auto b = std::make_shared<GameButton>(clip);
        GameButton* raw = b.get();
        b->setSelectHandler([this, alive, raw, event] {
            if (!alive.lock()) return;
            raw->setEnabled(false);
            runtime::Event e(event);
            dispatchEvent(e);
        });
        return b;
    };
    confirm_ = button("btn_confirm", CONFIRM);
    skip_ = button("btn_skip", SKIP);
    auto label = [&](const std::string& key) { return text ? text(key) : key; };
    if (confirm_) confirm_->setLabel("label", label("dialog_btn_continue"));
    if (skip_) skip_->setLabel("label", label("learning_skip_btn"));
    if (confirm_ && confirm_->target()) confirm_->target()->setAlpha(0);
    if (skip_) skip_->setVisible(skipable);
}

LessonMessageCard::~LessonMessageCard() { destroy(); }

void LessonMessageCard::setContent(const std::string& title, const std::string& description) {
    setText(*card_, "tf_title", title);
    setText(*card_, "tf_desc", description);
}

void LessonMessageCard::show() {
    if (destroyed_) return;
    std::weak_ptr<bool> alive = alive_;
    player_ = GAFMCUtils::create(card_);
    player_->setAutoDestroy(false).playUntilFrame(std::string("idle"));
    player_->then([this, alive] {
        if (!alive.lock()) return;
        if (confirm_ && confirm_->target()) confirm_->target()->setAlpha(1);
        runtime::Event e(SHOWN);
        dispatchEvent(e);
    });
}

void LessonMessageCard::hide() {
    if (destroyed_ || hiding_) return;
    hiding_ = true;
    std::weak_ptr<bool> alive = alive_;
    card_->gotoAndStop("end");
    if (!player_) player_ = GAFMCUtils::create(card_);
    player_->setAutoDestroy(false);
    player_->playUntilFrame(card_->totalFrames()).then([this, alive] {
        if (!alive.lock()) return;
        runtime::Event e(HIDDEN);
        dispatchEvent(e);
    });
}

void LessonMessageCard::allowConfirm(bool allowed) {
    if (confirm_) confirm_->setVisible(allowed);
}

void LessonMessageCard::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    if (player_) player_->destroy();
    player_.reset();
    if (confirm_) confirm_->destroy();
    if (skip_) skip_->destroy();
    removeEventListeners();
}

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

FlyingLessonOverlay::~FlyingLessonOverlay() { alive_.reset(); }

void FlyingLessonOverlay::show(std::function<void()> end) {
    onHiddenCallback_ = std::move(end);
    setX(float(int(ViewEnv::gameWidth() / 2)));
    setY(float(int(ViewEnv::gameHeight() / 2)));
    view_ = std::make_shared<LessonMessageCard>(skipable_, [s = services_](const std::string& k) { return s->text(k); });
    view_->setContent(services_->text(titleKey_), services_->text(descriptionKey_));
    std::weak_ptr<bool> alive = alive_;
    // Skip means the same as confirm here: the lesson cannot be left standing.
    auto onConfirm = [this, alive](runtime::Event&) {
        if (alive.lock()) flyBack();
    };
    view_->addEventListener(LessonMessageCard::CONFIRM, onConfirm);
    view_->addEventListener(LessonMessageCard::SKIP, onConfirm);
    if (!cardVisibleDuringFlight_) view_->setVisible(false);
    // The start place in this overlay's space, cut to whole pixels for the start.
    position_ = globalToLocal(from_);
    subject_->setX(float(std::trunc(position_.x)));
    subject_->setY(float(std::trunc(position_.y)));
    subject_->setScaleX(float(startScale_));
    subject_->setScaleY(float(startScale_));
    subject_->setRotation(0);
    addChild(view_);
    addChild(subject_);
    Motion(subject_, FLIGHT_TIME)
        .x(0)
        .y(-150)
        .scale(shownScale_)
        .rotation(-kTwoPi)
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            view_->setVisible(true);
            view_->show();
        });
}

void FlyingLessonOverlay::flyBack() {
    if (confirmed_) return;
    confirmed_ = true;
    std::weak_ptr<bool> alive = alive_;
    subject_->setRotation(0);
    Motion(subject_, FLIGHT_TIME)
        .x(position_.x)
        .y(position_.y)
        .scale(startScale_)
        .rotation(-kTwoPi)
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            auto end = std::move(onHiddenCallback_);
            onHiddenCallback_ = nullptr;
            if (end) end();
        });
    view_->hide();
}

void FlyingLessonOverlay::dispose() {
    alive_.reset();
    onHiddenCallback_ = nullptr;
    if (subject_) killTweensOf(subject_.get());
    if (view_) view_->destroy();
    display::Sprite::dispose();
}

// The special-card lesson ---------------------------------------------------------

SpecialCardLearningOverlay::SpecialCardLearningOverlay(std::string cardType, bool skipable, std::function<void()> end,
                                                       std::shared_ptr<const OverlayServices> services)
    : onHiddenCallback_(std::move(end)), cardType_(std::move(cardType)) {
    OverlayServices none;
    const OverlayServices& s = services ? *services : none;
    view_ = std::make_shared<LessonMessageCard>(skipable, [&s](const std::string& k) { return s.text(k); });
    std::weak_ptr<bool> alive = alive_;
    auto hide = [this, alive](runtime::Event&) {
        if (alive.lock()) startHide();
    };
    view_->addEventListener(LessonMessageCard::CONFIRM, hide);
    view_->addEventListener(LessonMessageCard::SKIP, hide);
    view_->addEventListener(LessonMessageCard::SHOWN, [this, alive](runtime::Event&) {
        if (alive.lock()) cycle();
    });
    view_->addEventListener(LessonMessageCard::HIDDEN, [this, alive](runtime::Event&) {
        if (!alive.lock()) return;
        auto callback = std::move(onHiddenCallback_);
        onHiddenCallback_ = nullptr;
        if (callback) callback();
    });
    addChild(view_);
    view_->setContent(s.text("game_" + cardType_ + "_title"), s.text("game_" + cardType_ + "_desc"));
    setX(float(int(ViewEnv::gameWidth() / 2)));
    setY(float(int(ViewEnv::gameHeight() / 2)));
}

SpecialCardLearningOverlay::~SpecialCardLearningOverlay() { alive_.reset(); }

void SpecialCardLearningOverlay::show() {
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
    ++cycles_;
    std::weak_ptr<bool> alive = alive_;
    if (player_) player_->destroy();
    player_ = GAFMCUtils::create(learningAnimation_);
    player_->setPlayChildren(true).setCycleChildren(false).playOnce().then([this, alive] {
        if (!alive.lock()) return;
        player_.reset();
        view_->allowConfirm(true);
        if (loopAnimation_) cycle();
    });
}

void SpecialCardLearningOverlay::startHide() {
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
        addChildAt(shadow_, 0);
    }
    setAlpha(0);
    fade_.kill();
    fade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(this), FADE_TIME);
    fade_.prop("alpha", [this] { return double(alpha()); }, [this](double a) { setAlpha(float(a)); }, 1).tieTo(alive_);
}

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
