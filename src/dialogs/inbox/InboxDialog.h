#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/inbox/InboxSlot.h"
#include "dialogs/inbox/InboxSlotView.h"
#include "graphics/feathers/FeathersScrollContainer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The inbox on the clip "InboxDialog": the title "title", a scrolling column
// of entries of their own heights in place of "container" with the scroll bar
// of "scroll_bar" ("slider", "track"), "btn_accept_all" with its busy sign
// "spiner", "btn_close", and "tf__inbox_no_messages", shown while the list is
// empty.
class InboxDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "InboxDialog";
    static constexpr float ROW_GAP = 6;
    // The least room between the rows and the scroll bar right of them.
    static constexpr float BAR_GAP = 4;
    using Handler = InboxSlot::Handler;
    // A friend's record for an entry, from the friend list or the network.
    using FriendLookup = std::function<void(const std::string& socialId, std::function<void(const runtime::Json&)> done)>;

    InboxDialog(Handler acceptReward, Handler acceptRequest, std::function<void()> acceptAll,
                FriendLookup friendLookup = nullptr);
    ~InboxDialog() override;

    void fillRewards(const runtime::Json& records);
    void fillRequests(const runtime::Json& records);
    // Sorts the entries oldest first and lays them out.
    void setReady();
    // Lays the entries out in the order they were added.
    void layoutItems();
    void removeItemByData(const runtime::Json& record);
    void unlockItemByData(const runtime::Json& record);
    void removeItems();
    void setAcceptAllLocked(bool locked);
    bool acceptAllLocked() const { return acceptAllLocked_; }
    void updateAmount();

    const std::vector<std::shared_ptr<InboxSlot>>& items() const { return items_; }
    const std::vector<std::shared_ptr<InboxSlotView>>& views() const { return views_; }
    GameButton* acceptAllButton() const { return acceptAll_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    FeathersScrollContainer* list() const { return list_.get(); }
    bool emptyTextVisible() const;

    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void onHided() override;

private:
    void fill(const runtime::Json& records, const char* kind, const Handler& handler);
    std::shared_ptr<InboxSlot> findItem(const runtime::Json& record) const;

    Destroyer destroyer_;
    Handler acceptReward_, acceptRequest_;
    std::function<void()> acceptAllHandler_;
    FriendLookup friendLookup_;
    std::shared_ptr<GameButton> acceptAll_, close_;
    std::shared_ptr<FeathersScrollContainer> list_;
    std::vector<std::shared_ptr<InboxSlot>> items_;
    std::vector<std::shared_ptr<InboxSlotView>> views_;
    float listWidth_ = 0;
    bool acceptAllLocked_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
