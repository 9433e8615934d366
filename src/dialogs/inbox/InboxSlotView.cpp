#include "dialogs/inbox/InboxSlotView.h"

#include <algorithm>

#include "dialogs/inbox/InboxSlot.h"
#include "dialogs/utils/ClipHelpers.h"
#include "graphics/feathers/FeathersScrollContainer.h"

namespace game {

InboxSlotView::InboxSlotView() {
    clip_ = SMovieClip::create(CLIP_NAME);
    if (!clip_) return;
    clip_->stop(true);
    clip_->gotoAndStop(1);
    addChild(clip_);
    if (display::DisplayObject* bg = ArtContract::part(clip_.get(), "bg")) bgHeight_ = bg->height();
    rowHeight_ = bgHeight_;
    if (auto* spinner = ArtContract::clip(clip_.get(), "spiner")) {
        spinner->stop();
        spinner->setVisible(false);
    }
    if (auto button = neededClip(clip_.get(), "accept_btn")) {
        accept_ = std::make_shared<GameButton>(button);
        accept_->setSelectHandler([this] {
            if (slot_) slot_->accept();
        });
    }
}

InboxSlotView::~InboxSlotView() {
    if (slot_ && slot_->renderer == this) slot_->renderer = nullptr;
    if (accept_) accept_->destroy();
}

void InboxSlotView::release() {
    if (slot_ && slot_->renderer == this) slot_->renderer = nullptr;
    slot_ = nullptr;
}

void InboxSlotView::show(InboxSlot& slot) {
    if (slot_ && slot_ != &slot && slot_->renderer == this) slot_->renderer = nullptr;
    slot_ = &slot;
    slot.renderer = this;
    if (!clip_) return;
    if (auto* name = ArtContract::text(clip_.get(), "tf_name")) name->setText(slot.title);
    anim::ClipTextField* message = ArtContract::text(clip_.get(), "tf_message");
    if (message) message->setText(slot.text);
    if (auto* icon = ArtContract::clip(clip_.get(), "icon")) {
        icon->gotoAndStop(std::max(1, slot.iconFrame));
        icon->setVisible(slot.iconFrame > 0);
    }
    if (accept_) {
        accept_->setLabel("label", slot.buttonLabel);
        if (auto* content = dynamic_cast<anim::MovieClip*>(accept_->content()))
            content->gotoAndStop(slot.kind() == "request" ? 2 : 1);
        accept_->setVisible(!slot.locked);
    }
    // The spinner and the plate were told, if missing, when the row was made.
    if (auto* spinner = clip_->clip("spiner")) {
        spinner->setVisible(slot.locked);
        if (slot.locked)
            spinner->play();
        else
            spinner->stop();
    }
    showAvatar(slot);
    // The background reaches down past the text.
    if (display::DisplayObject* bg = clip_->part("bg"); bg && bgHeight_ > 0) {
        const double textBottom = message ? message->y() + message->textHeight() + TEXT_MARGIN : 0;
        const double height = std::max(bgHeight_, textBottom - bg->y());
        bg->setScaleY(static_cast<float>(height / bgHeight_));
        rowHeight_ = height;
    }
}

void InboxSlotView::showAvatar(const InboxSlot& slot) {
    if (slot.avatar == avatarShown_) return;
    avatarShown_ = slot.avatar;
    display::DisplayObject* place = ArtContract::part(clip_.get(), "photo");
    if (avatarClip_) {
        avatarClip_->removeFromParent();
        avatarClip_.reset();
    }
    if (photo_) photo_->setVisible(false);
    if (!place || slot.avatar.empty()) return;
    const display::Rectangle bounds = place->getBounds(clip_.get());
    if (slot.userId.empty()) {
        // An avatar of the game's own art, fitted to cover the photo's place.
        if (auto art = SMovieClip::create(slot.avatar)) {
            const double scale = std::max(bounds.width / std::max(1.0f, art->width()),
                                          bounds.height / std::max(1.0f, art->height()));
            art->setScale(static_cast<float>(scale));
            const display::Rectangle own = art->getBounds(clip_.get());
            art->setX(static_cast<float>(bounds.x - own.x + art->x()));
            art->setY(static_cast<float>(bounds.y - own.y + art->y()));
            addChild(art);
            avatarClip_ = art;
            return;
        }
    }
    if (!photo_) {
        photo_ = std::make_shared<ui::ImageLoader>();
        photo_->setTextureCache(&ImageLoaderTextureCache::USER_PHOTO());
        addChild(photo_);
    }
    photo_->setVisible(true);
    photo_->setX(bounds.x);
    photo_->setY(bounds.y);
    photo_->setSize(bounds.width, bounds.height);
    photo_->setSource(slot.avatar);
}

}  // namespace game
