#pragma once

#include <memory>

#include "display/DisplayObjectContainer.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/SMovieClip.h"
#include "ui/ImageLoader.h"

namespace game {

class InboxSlot;

// One row of the inbox on the clip "InboxSlot": "tf_name" the title,
// "tf_message" the text, "photo" the avatar's place, "bg" the background
// (stretched down to the text), "accept_btn" the accept button (its content
// on frame 1 for a reward, 2 for a request; its label "label"), "icon" the
// icon clip and "spiner" the busy sign of a locked row. Its height follows
// its text, so rows differ in height.
class InboxSlotView : public display::Sprite {
public:
    static constexpr int ICON_COINS_REWARD = 1;  // 2 big, 3 for an invitation
    static constexpr int ICON_LIFE_REWARD = 4;
    static constexpr int ICON_COINS_REQUEST = 5;
    static constexpr int ICON_LIFE_REQUEST = 6;
    static constexpr const char* EVENT_ACCEPT = "accept";
    static constexpr const char* CLIP_NAME = "InboxSlot";
    static constexpr double TEXT_MARGIN = 23;

    InboxSlotView();
    ~InboxSlotView() override;

    // Shows the entry (and becomes its renderer).
    void show(InboxSlot& slot);
    void release();
    InboxSlot* slot() const { return slot_; }
    double rowHeight() const { return rowHeight_; }
    anim::MovieClip* clip() const { return clip_.get(); }
    GameButton* acceptButton() const { return accept_.get(); }

private:
    void showAvatar(const InboxSlot& slot);

    std::shared_ptr<SMovieClip> clip_;
    std::shared_ptr<GameButton> accept_;
    std::shared_ptr<ui::ImageLoader> photo_;
    std::shared_ptr<display::DisplayObject> avatarClip_;
    std::string avatarShown_;
    InboxSlot* slot_ = nullptr;
    double bgHeight_ = 0, rowHeight_ = 0;
};

}  // namespace game
