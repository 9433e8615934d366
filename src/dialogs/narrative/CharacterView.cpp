#include "dialogs/narrative/CharacterView.h"

#include <stdexcept>

#include "screen/display/ArtContract.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

CharacterView::CharacterView(std::shared_ptr<anim::MovieClip> target) : target_(std::move(target)) {
    if (!target_) return;
    target_->gotoAndStop(1);
    // One player serves every play of the view; the poses are not stepped.
    player_ = GAFMCUtils::create(target_);
    player_->setAutoDestroy(false).setPlayChildren(false);
}

CharacterView::~CharacterView() { destroy(); }

void CharacterView::setPerson(const std::string& pose) {
    person_ = pose;
    if (anim::MovieClip* view = target_ ? ArtContract::clip(target_.get(), "view") : nullptr) {
        try {
            view->gotoAndStop(pose);
        } catch (const std::invalid_argument&) {
            // A pose the art lacks: the last one stays.
        }
    }
}

void CharacterView::show(std::function<void()> callback) {
    if (!player_) {
        if (callback) callback();
        return;
    }
    player_->stop();
    target_->gotoAndStop(1);
    player_->playUntilFrame(std::string("idle")).then(std::move(callback));
}

void CharacterView::hide(std::function<void()> callback) {
    if (!player_) {
        if (callback) callback();
        return;
    }
    player_->stop();
    target_->gotoAndStop("idle");
    player_->playUntilFrame(target_->totalFrames()).then(std::move(callback));
}

void CharacterView::destroy() {
    if (player_) player_->destroy();
    player_.reset();
}

}  // namespace game
