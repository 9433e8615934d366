#include "dialogs/settings/Checkbox.h"

#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

Checkbox::Checkbox(std::shared_ptr<anim::MovieClip> clip, const runtime::EventKey<void>& posts,
                   const runtime::EventKey<bool>& follows, bool initial)
    : clip_(std::move(clip)), posts_(posts), follows_(follows) {
    if (clip_) {
        // The toggle's look is the thumb and the highlight, never the clip's frames.
        button_ = std::make_shared<GameButton>(clip_, "content", false);
        button_->setSelectHandler([this] { NotificationCenter::post(posts_); });
    }
    NotificationCenter::addObserver(follows_, *this, "onFollowed");
    apply();
    setState(initial);
}

Checkbox::~Checkbox() { destroy(); }

void Checkbox::setState(bool on) {
    if (destroyed_) return;
    if (on_ == on && started_) return;
    started_ = true;
    on_ = on;
    const double level = on ? 1 : 0, x = on ? ON_X : OFF_X;
    auto tweens = StarlingEnv::tweens();
    if (!tweens) {
        anim_->level = level;
        anim_->x = x;
        apply();
        return;
    }
    tweens->killTweensOf(anim_.get());
    std::weak_ptr<Anim> weak = anim_;
    tweens->to(anim_, TWEEN_TIME)
        .prop("level", anim_->level, level)
        .prop("x", anim_->x, x)
        .onUpdate([this, weak] {
            if (weak.lock()) apply();
        });
}

void Checkbox::apply() {
    if (!clip_) return;
    if (auto* thumb = clip_->clip("thumb")) {
        thumb->setX(static_cast<float>(anim_->x));
        thumb->setY(static_cast<float>(THUMB_Y));
        thumb->gotoAndStop(anim_->x > FRAME_THRESHOLD ? 2 : 1);
    }
    if (auto* highlight = clip_->part("highlight")) highlight->setAlpha(static_cast<float>(anim_->level));
}

void Checkbox::onFollowed(const bool& on) { setState(on); }

NotificationHandler Checkbox::notificationHandler(std::string_view method) {
    if (method == "onFollowed")
        return [this](const std::any& data) { onFollowed(notificationPayload(follows_, data)); };
    return {};
}

void Checkbox::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    NotificationCenter::removeObserverForAllNotifications(this);
    if (auto tweens = StarlingEnv::tweens()) tweens->killTweensOf(anim_.get());
    if (button_) button_->destroy();
    button_.reset();
}

}  // namespace game
