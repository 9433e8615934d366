/*
 * Drives the streak meter's clip through small parts (number label, body, progress bar, arrow,
 * button) that animate by calling back into the view as their ILocalAnimator. update() stores the
 * new totals at once; without a card position it draws them immediately, with one it dispatches a
 * card animation event and the drawing waits until that event's callback reaches receiveCard().
 * showBonus() announces the bonus and then cools the parts down to the new totals. The view keeps
 * one animation per clip, so starting another on the same clip replaces the first, and alive_
 * silences callbacks that arrive after destroy().
 */
#include "game_view/hud/StreakMeterView.h"

#include <algorithm>
#include <cmath>

#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/SMovieClip.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "game_view/hud/HudParts.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

namespace {

std::string label(const std::string& prefix, uint32_t n) { return prefix + std::to_string(n); }

// Numeric frames are clamped into 1..totalFrames(), so 0 becomes 1 and a number past the end
// becomes the last frame. Labels are looked up in the clip and get no clamping here.
int frameOf(const anim::MovieClip& clip, const GAFMCUtils::Frame& frame) {
    if (const int* n = std::get_if<int>(&frame)) return std::max(1, std::min(*n, clip.totalFrames()));
    return clip.getFrameByLabel(std::get<std::string>(frame));
}

}  // namespace

// ---- Companions ------------------------------------------------------------

class StreakMeterView::Label : public IDestroyable {
public:
    explicit Label(std::shared_ptr<anim::MovieClip> view) : view_(std::move(view)) {}
    void setValue(uint32_t value) {
        value_ = value;
        // value_ is kept even when the clip has no text field, because receiveCard() counts up
        // from value() and not from the drawn text.
        if (auto text = hudPart<anim::ClipTextField>(view_.get(), "value")) text->setText(std::to_string(value));
    }
    uint32_t value() const { return value_; }
    void destroy() override { view_.reset(); }

private:
    std::shared_ptr<anim::MovieClip> view_;
    uint32_t value_ = 0;
};

// Plays the meter's outer clip and its inner content together: a bump for a landed card, a burst
// when a bonus is taken, and a rest state chosen by `shaking`.
class StreakMeterView::Body : public IDestroyable {
public:
    Body(std::shared_ptr<anim::MovieClip> target, ILocalAnimator& animator) : target_(std::move(target)), animator_(animator) {
        content_ = requiredHudPart<anim::MovieClip>(target_.get(), "view.content");
        emitter_ = SMovieClip::create("StreakMeterExplosion");
        if (emitter_) {
            // Emitter and particles go in at indexes 0 and 1, which puts them behind the clip's
            // own art. The particles depend on the emitter, so without it the body works with no
            // burst.
            target_->addChildAt(emitter_, 0);
            particles_ = makeHudParticles("StreakMeterExplosion", emitter_);
            if (particles_) {
                target_->addChildAt(particles_, 1);
                particles_->updateEmitterPosition();
            }
        }
    }
    void receiveCard(uint32_t progress) {
        // Progress 0 is drawn as a full meter, so a card that arrives with a progress of 0 still
        // gets the final bump. Below the maximum, progress 2 plays step_2 to step_3; at the
        // maximum the clip runs on to shake_idle, where the shaking loop begins.
        const uint32_t p = progress == 0 ? MAX_PROGRESS : progress;
        const Frame to = p >= MAX_PROGRESS ? Frame(std::string("shake_idle")) : Frame(label("step_", p + 1));
        animator_.playFromTo(target_, label("step_", std::min(p, MAX_PROGRESS)), to, [this] { idle(); });
        animator_.playFromTo(content_, std::string("shake"), std::string("shake_end"));
    }
    void coolDown(std::function<void()> callback = {}) {
        if (particles_) {
            particles_->stop();
            particles_->play(0.3);
        }
        // The outer clip ends in idle(), which reads `shaking` at that moment, so the owner must
        // set the flag before the animation finishes.
        animator_.playFromTo(target_, std::string("bonus"), std::string("in"), [this, callback] {
            idle();
            if (callback) callback();
        });
        animator_.playFromTo(content_, std::string("glare"), content_->totalFrames());
    }
    // Picks the rest state. While shaking, both clips loop over their own frame ranges with
    // different durations until another animation replaces them; otherwise both stop on frame 1.
    void idle() {
        if (shaking) {
            animator_.playFrameTween(target_, target_->getFrameByLabel("shake_idle"), target_->getFrameByLabel("bonus"), 55.0 / 60);
            animator_.playFrameTween(content_, content_->getFrameByLabel("explode"), content_->getFrameByLabel("explode_end"), 1.0);
        } else {
            animator_.gotoAndStop(target_, 1);
            animator_.gotoAndStop(content_, 1);
        }
    }
    void destroy() override {
        if (target_) animator_.killAnimation(target_.get());
        if (particles_) {
            particles_->stop(true);
            particles_->removeFromParent(true);
        }
        particles_.reset();
        emitter_.reset();
        target_.reset();
        content_.reset();
    }
    bool shaking = false;

private:
    std::shared_ptr<anim::MovieClip> target_, content_, emitter_;
    ILocalAnimator& animator_;
    std::shared_ptr<ParticleRenderer> particles_;
};

// Shows the steps up to the maximum. view_ slides the bar in and out while content_ holds the
// fill; a full bar hides itself, and stays hidden while `bonuses` is set, until show() or
// coolDown() brings it back.
class StreakMeterView::ProgressBar : public IDestroyable {
public:
    ProgressBar(std::shared_ptr<anim::MovieClip> view, ILocalAnimator& animator) : view_(std::move(view)), animator_(animator) {
        content_ = requiredHudPart<anim::MovieClip>(view_.get(), "progress");
        // It starts showing itself while the meter is still transparent.
        coolDown(0);
    }
    void show(uint32_t p) {
        // A hidden bar returns at once on the view's last frame, with its fill at the old step.
        // That step is capped at MAX_PROGRESS - 1 because a bar that hid when full may still have
        // the maximum stored.
        if (!shown_ && !bonuses) {
            shown_ = true;
            animator_.gotoAndStop(view_, view_->totalFrames());
            animator_.gotoAndStop(content_, label("progress_", std::min(progress_, MAX_PROGRESS - 1)));
        }
        if (shown_) {
            // A full bar aims for the frame just before glow_end instead of a progress label.
            // Growth is played from the current frame, so 1 to 3 animates up to progress_3, while
            // 3 to 1 jumps straight to progress_1. A repeated maximum leaves the running glow
            // alone.
            const Frame target = p < MAX_PROGRESS ? Frame(label("progress_", p)) : Frame(content_->getFrameByLabel("glow_end") - 1);
            if (p > progress_) animator_.playFromTo(content_, content_->currentFrame(), target, [this] { checkProgress(); });
            else if (p != MAX_PROGRESS) animator_.gotoAndStop(content_, target);
        }
        // Stored even while the bar is hidden, and only after the comparison above, which needs
        // the previous step. checkProgress() reads it when the fill stops.
        progress_ = p;
    }
    // Slides a hidden bar in and then fills it from frame 1. The inner step reads progress_ when
    // the slide ends, so a change made during the slide is included. A bar already shown only
    // records the number.
    void coolDown(uint32_t p) {
        progress_ = p;
        if (shown_) return;
        shown_ = true;
        animator_.playFromTo(view_, std::string("progress_hidden"), view_->totalFrames(), [this] {
            animator_.playFromTo(content_, 1, label("progress_", std::min(progress_, MAX_PROGRESS - 1)), [this] { checkProgress(); });
        });
    }
    uint32_t progress() const { return progress_; }
    bool shown() const { return shown_; }
    void destroy() override {
        if (view_) animator_.killAnimation(view_.get());
        if (content_) animator_.killAnimation(content_.get());
        view_.reset();
        content_.reset();
    }
    const std::shared_ptr<anim::MovieClip>& content() const { return content_; }
    bool bonuses = false;

private:
    // Runs when a fill animation ends. A full bar is marked hidden before it slides out, so a
    // later show() knows to bring it back; any other step settles on its exact label.
    void checkProgress() {
        if (progress_ >= MAX_PROGRESS) {
            if (shown_) {
                shown_ = false;
                animator_.playFromTo(view_, 1, std::string("progress_hidden"));
            }
        } else {
            animator_.gotoAndStop(content_, label("progress_", progress_));
        }
    }
    std::shared_ptr<anim::MovieClip> view_, content_;
    ILocalAnimator& animator_;
    uint32_t progress_ = 0;
    bool shown_ = false;
};

// Keeps the arrow swinging within the segment of its current step by replaying that segment
// without end.
class StreakMeterView::Arrow : public IDestroyable {
public:
    Arrow(std::shared_ptr<anim::MovieClip> view, ILocalAnimator& animator) : view_(std::move(view)), animator_(animator) {
        loop();
    }
    // Only the state changes here; the pass already playing finishes first and the next loop()
    // picks up the new step.
    void setProgress(uint32_t p) { state_ = std::min(p, MAX_PROGRESS); }
    void coolDown() {
        state_ = 0;
        animator_.playFromTo(view_, std::string("rotate"), view_->totalFrames(), [this] { loop(); });
    }
    uint32_t state() const { return state_; }
    void destroy() override {
        if (view_) animator_.killAnimation(view_.get());
        view_.reset();
    }

private:
    // Each pass schedules the next through its end callback. State 2, below the maximum, repeats
    // progress_2 to progress_3; the maximum repeats its own label up to rotate. The null check
    // ends the chain once destroy() has dropped the clip.
    void loop() {
        if (!view_) return;
        const uint32_t s = state_;
        const Frame to = s >= MAX_PROGRESS ? Frame(std::string("rotate")) : Frame(label("progress_", s + 1));
        animator_.playFromTo(view_, label("progress_", s), to, [this] { loop(); });
    }
    std::shared_ptr<anim::MovieClip> view_;
    ILocalAnimator& animator_;
    uint32_t state_ = 0;
};

// ---- The meter -------------------------------------------------------------

StreakMeterView::StreakMeterView(std::shared_ptr<anim::MovieClip> mc, Dispatch dispatch)
    : dispatch_(std::move(dispatch)), mc_(std::move(mc)) {
    // Transparent until playAppear(), though the parts built below already start animating.
    mc_->setAlpha(0);
    auto content = requiredHudPart<anim::MovieClip>(mc_.get(), "content");
    // The parts hold a reference to this view as their animator, so they must not use it after the
    // view is gone; destroyer_ tears them down from destroy().
    arrow_ = std::make_shared<Arrow>(requiredHudPart<anim::MovieClip>(mc_.get(), "content.view.arrow"), *this);
    body_ = std::make_shared<Body>(content, *this);
    progressBar_ = std::make_shared<ProgressBar>(requiredHudPart<anim::MovieClip>(mc_.get(), "content.view.progress"), *this);
    btn_ = std::make_shared<GameButton>(mc_);
    // The button wraps the whole meter clip and stays disabled until update() reports at least one
    // bonus.
    btn_->setEnabled(false);
    tf_ = std::make_shared<Label>(requiredHudPart<anim::MovieClip>(mc_.get(), "content.label"));
    for (const std::shared_ptr<IDestroyable>& part :
         std::initializer_list<std::shared_ptr<IDestroyable>>{arrow_, body_, progressBar_, btn_, tf_})
        destroyer_.addChild(part);
    std::weak_ptr<bool> alive = alive_;
    btn_->setSelectHandler([this, alive] {
        if (!alive.lock() || !dispatch_) return;
        StarlingGameHUDEvent event(GameHUDEvent::TAKE_STREAK_METER_BONUS);
        dispatch_(event);
    });
    showState();
}

StreakMeterView::~StreakMeterView() { destroy(); }

void StreakMeterView::showState() {
    tf_->setValue(score_);
    progressBar_->show(progress_);
    arrow_->setProgress(progress_);
}

void StreakMeterView::playAppear() {
    if (!mc_) return;
    mc_->setAlpha(1);
    auto content = hudPart<anim::MovieClip>(mc_.get(), "content");
    if (content) playFromTo(content, std::string("in"), content->totalFrames(), [this] { body_->idle(); });
}

// The totals, the shaking flag and the button change at once, even when a card is still to fly;
// only the visible count waits for it. After hide() the call is ignored.
void StreakMeterView::update(const StreakMeterData& data, const std::optional<ViewComponentData>& card) {
    if (stopped_ || !mc_) return;
    score_ = data.streak;
    progress_ = data.progress;
    const bool bonuses = data.bonuses != 0;
    body_->shaking = bonuses;
    btn_->setEnabled(bonuses);
    progressBar_->bonuses = bonuses;
    if (card) {
        // The card's flight runs from its own position to the bar's fill clip. Progress and
        // multiplier are captured per card, since later updates may overwrite the stored totals
        // before this one lands.
        StreakCardAnimationPayload payload{ViewComponentData::create(*progressBar_->content()), *card, data.progress, {}};
        std::weak_ptr<bool> alive = alive_;
        const uint32_t progress = data.progress, multiplier = data.multiplier;
        payload.callback = [this, alive, progress, multiplier] {
            if (alive.lock()) receiveCard(progress, multiplier);
        };
        StarlingGameHUDEvent event(GameHUDEvent::STREAK_METER_CARD_ANIMATION, payload);
        if (dispatch_) dispatch_(event);
        return;
    }
    tf_->setValue(score_);
    progressBar_->show(progress_);
    arrow_->setProgress(progress_);
    body_->idle();
}

// Several cards may be in flight, so each landing adds only its multiplier, capped at the latest
// totals. With the label at 3, a multiplier of 2 and score_ at 4, it shows 4; if the streak has
// dropped to 0 meanwhile, it shows 0.
void StreakMeterView::receiveCard(uint32_t progress, uint32_t multiplier) {
    if (stopped_ || !mc_) return;
    body_->receiveCard(progress);
    tf_->setValue(std::min(score_, tf_->value() + multiplier));
    const uint32_t step = std::min(progress_, progressBar_->progress() + multiplier);
    progressBar_->show(step);
    arrow_->setProgress(step);
}

void StreakMeterView::showBonus(const GameBonusPtr& bonus, const StreakMeterData& data) {
    if (!mc_) return;
    std::weak_ptr<bool> alive = alive_;
    // Hands the receiver of the event a setter for the meter's alpha, which does nothing once the
    // view is destroyed.
    GameBonusExtras shown{1, [this, alive](double value) {
                              if (alive.lock()) setAlpha(value);
                          }, true};
    StreakBonusPayload payload{bonus, getCardEmitter(), shown};
    StarlingGameHUDEvent event(GameHUDEvent::SHOW_STREAK_BONUS, payload);
    if (dispatch_) dispatch_(event);
    score_ = data.streak;
    progress_ = data.progress;
    const bool bonuses = data.bonuses != 0;
    // Set before the cool-downs below, because the body's animation ends in idle() and must find
    // the new state.
    body_->shaking = bonuses;
    progressBar_->bonuses = bonuses;
    arrow_->coolDown();
    body_->coolDown();
    // With bonuses still waiting the bar is not brought back; it returns only when the last one
    // has been taken.
    if (!bonuses) progressBar_->coolDown(progress_);
    tf_->setValue(score_);
}

// Besides hiding the clip, this makes update() and receiveCard() return early, so cards still in
// flight no longer change the numbers.
void StreakMeterView::hide() {
    stopped_ = true;
    if (mc_) mc_->setVisible(false);
}

void StreakMeterView::setAlpha(double value) {
    if (mc_) mc_->setAlpha(float(value));
}

// Dereferences mc_, so it may be called only before destroy().
ViewComponentData StreakMeterView::getCardEmitter() const { return ViewComponentData::createFromPoint({0, 0}, *mc_); }

uint32_t StreakMeterView::labelValue() const { return tf_ ? tf_->value() : 0; }
// The step drawn so far, which can lag behind the stored progress while cards are in flight.
uint32_t StreakMeterView::barStep() const { return progressBar_ ? progressBar_->progress() : 0; }
bool StreakMeterView::barShown() const { return progressBar_ && progressBar_->shown(); }
uint32_t StreakMeterView::arrowStep() const { return arrow_ ? arrow_->state() : 0; }
bool StreakMeterView::bodyShaking() const { return body_ && body_->shaking; }
bool StreakMeterView::buttonEnabled() const { return btn_ && btn_->enabled(); }

// ---- The animator ------------------------------------------------------------

void StreakMeterView::playFromTo(const std::shared_ptr<anim::MovieClip>& clip, const Frame& from, const Frame& to,
                                 std::function<void()> callback) {
    // Nothing new may start after destroy(), since its map of animations would no longer be
    // emptied.
    if (!clip || destroyed_) return;
    killAnimation(clip.get());
    clip->gotoAndStop(frameOf(*clip, from));
    Animation a;
    a.player = GAFMCUtils::create(clip);
    // The player stays in animations_ after it reaches its frame, and killAnimation() is what
    // destroys it, either when the clip's next animation starts or on teardown.
    a.player->setAutoDestroy(false);
    animations_[clip.get()] = a;
    std::weak_ptr<bool> alive = alive_;
    // The callback runs only while alive_ exists, which is what lets the parts and the view
    // capture a bare `this` in it.
    a.player->playUntilFrame(frameOf(*clip, to)).then([alive, callback] {
        if (alive.lock() && callback) callback();
    });
}

void StreakMeterView::gotoAndStop(const std::shared_ptr<anim::MovieClip>& clip, const Frame& frame) {
    if (!clip) return;
    killAnimation(clip.get());
    clip->gotoAndStop(frameOf(*clip, frame));
}

// Loops a clip over a frame range in a set time, whatever its own frame rate. It repeats without
// end, so it takes no callback and stops through killAnimation().
void StreakMeterView::playFrameTween(const std::shared_ptr<anim::MovieClip>& clip, int fromFrame, int toFrame, double seconds) {
    if (!clip || destroyed_) return;
    killAnimation(clip.get());
    Animation a;
    a.frame = std::make_shared<double>(fromFrame);
    clip->gotoAndStop(fromFrame);
    std::weak_ptr<anim::MovieClip> weak = clip;
    std::shared_ptr<double> frame = a.frame;
    a.tween = ViewEnv::tweens()
                  .to(a.frame.get(), seconds)
                  .fromTo("frame", [frame, weak](double v) {
                      *frame = v;
                      // The fraction is dropped, so 12.9 still shows frame 12. The weak pointer
                      // keeps the tween's setter from owning the clip.
                      if (auto c = weak.lock()) c->gotoAndStop(int(std::trunc(v)));
                  }, double(fromFrame), double(toFrame))
                  .ease(tween::Ease::quadOut())
                  .repeat(-1);
    a.tween.tieTo(clip);
    animations_[clip.get()] = a;
}

void StreakMeterView::killAnimation(const anim::MovieClip* clip) {
    auto it = animations_.find(clip);
    if (it == animations_.end()) return;
    // Copied and erased before anything is stopped, so the player outlives its map entry and a
    // nested call for the same clip finds nothing to do.
    Animation a = it->second;
    animations_.erase(it);
    if (a.player) a.player->destroy();
    if (a.tween.isAlive()) a.tween.kill();
}

void StreakMeterView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Reset before the parts are torn down, so a callback fired during the teardown is already
    // silenced.
    alive_.reset();
    destroyer_.destroy();
    // Loops over a copy because killAnimation() erases from animations_, which would invalidate
    // the iterator. This also stops clips whose part did not end their animation itself, such as
    // the body's inner content.
    auto animations = animations_;
    for (auto& [clip, a] : animations) killAnimation(clip);
    animations_.clear();
    mc_.reset();
}

}  // namespace game
