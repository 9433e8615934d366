#include "dialogs/narrative/NarrativeDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "dialogs/utils/DialogClosing.h"

namespace game {

namespace {
std::shared_ptr<anim::MovieClip> part(const std::shared_ptr<anim::MovieClip>& clip, const char* name) {
    return clip ? std::dynamic_pointer_cast<anim::MovieClip>(clip->getChildByName(name)) : nullptr;
}
}  // namespace

NarrativeDialog::NarrativeDialog(std::function<void()> nextHandler, std::function<void()> skipHandler)
    : StarlingDialog(CLIP, false), next_(std::move(nextHandler)), skip_(std::move(skipHandler)) {
    // Named for scripted runs and tests, which find dialogs by name.
    setName("NarrativeDialog");
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(LAYOUT_LEFT);
    layout_ = LAYOUT_LEFT;
    character_ = std::make_unique<CharacterView>(part(mainMovieClip_, "character"));
    std::weak_ptr<bool> alive = alive_;
    message_ = std::make_unique<MessageView>(part(mainMovieClip_, "message"), [this, alive] {
        // One tap moves on by one message; taps during an animation do nothing.
        if (!alive.lock() || !message_->allowContinue()) return;
        message_->setAllowContinue(false);
        if (next_) next_();
    });
}

NarrativeDialog::~NarrativeDialog() { alive_.reset(); }

void NarrativeDialog::showMessage(const NarrativeMessage& message, std::function<void()> callback) {
    layout_ = message.left() ? LAYOUT_LEFT : LAYOUT_RIGHT;
    mainMovieClip_->gotoAndStop(layout_);
    character_->setPerson(message.pose());
    message_->setText(loc(message.text()));
    message_->setLayout(layout_);
    character_->show();
    std::weak_ptr<bool> alive = alive_;
    message_->show(message.left(), [this, alive, callback] {
        if (!alive.lock()) return;
        message_->setAllowContinue(true);
        if (callback) callback();
    });
}

void NarrativeDialog::hideMessage(std::function<void()> callback) {
    character_->hide();
    message_->hide(std::move(callback));
}

void NarrativeDialog::complete() {
    if (completed_) return;
    completed_ = true;
    message_->setAllowContinue(false);
    closeDialog(*this);
}

void NarrativeDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    // Fitted in both directions: a portrait window's height alone would run it past both sides.
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void NarrativeDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + 0.5 * area.width), std::round(0.5 * gameHeight));
}

void NarrativeDialog::destroy() {
    if (isDestroyed()) return;
    alive_.reset();
    next_ = nullptr;
    skip_ = nullptr;
    if (character_) character_->destroy();
    if (message_) message_->destroy();
    StarlingDialog::destroy();
}

}  // namespace game
