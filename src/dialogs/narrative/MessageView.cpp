#include "dialogs/narrative/MessageView.h"

#include <stdexcept>

#include "anim/ClipParts.h"
#include "core/localization/Localization.h"
#include "screen/display/ArtContract.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/StarlingUtil.h"

namespace game {

MessageView::MessageView(std::shared_ptr<anim::MovieClip> target, std::function<void()> handler)
    : target_(std::move(target)) {
    if (!target_) return;
    target_->gotoAndStop(1);
    if (anim::MovieClip* v = ArtContract::clip(target_.get(), "view"))
        if (anim::MovieClip* btn = ArtContract::clip(v, "btn"))
            if (auto* label = ArtContract::text(btn, "label"))
                label->setText(loc("story_dialogs_continue_btn"));
    if (auto base = target_->getChildByName("base"))
        removeTouch_ = StarlingUtil::rollAndClickHandler(base, nullptr, nullptr, std::move(handler));
    player_ = GAFMCUtils::create(target_);
    player_->setAutoDestroy(false).setPlayChildren(false);
}

MessageView::~MessageView() { destroy(); }

std::string MessageView::text() const {
    anim::MovieClip* v = view();
    auto* tf = v ? v->textField("tf") : nullptr;
    return tf ? tf->text() : std::string();
}

void MessageView::setText(const std::string& text) {
    anim::MovieClip* v = view();
    if (auto* tf = v ? ArtContract::text(v, "tf") : nullptr) {
        tf->setVerticalAlign("middle");
        tf->setText(text);
    }
}

void MessageView::setLayout(const std::string& layout) {
    anim::MovieClip* v = view();
    if (!v) return;
    try {
        v->gotoAndStop(layout);
    } catch (const std::invalid_argument&) {
        // A layout the art lacks: the bubble keeps its frame.
    }
}

void MessageView::show(bool left, std::function<void()> callback) {
    side_ = left ? "left" : "right";
    if (!player_) {
        if (callback) callback();
        return;
    }
    player_->stop();
    target_->gotoAndStop("in_" + side_);
    player_->playUntilFrame("out_" + side_).then(std::move(callback));
}

void MessageView::hide(std::function<void()> callback) {
    if (!player_) {
        if (callback) callback();
        return;
    }
    player_->stop();
    target_->gotoAndStop("out_" + side_);
    if (side_ == "left")
        player_->playUntilFrame(std::string("in_right")).then(std::move(callback));
    else
        player_->playUntilFrame(target_->totalFrames()).then(std::move(callback));
}

void MessageView::destroy() {
    if (removeTouch_) removeTouch_();
    removeTouch_ = nullptr;
    if (player_) player_->destroy();
    player_.reset();
}

}  // namespace game
