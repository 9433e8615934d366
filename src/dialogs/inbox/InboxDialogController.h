#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/inbox/InboxDialog.h"
#include "dialogs/inbox/InboxDialogAction.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "screen/layers/IDialog.h"

namespace game {

class RewardsService;

// The inbox's owner: the one open dialog, filled from the rewards service's
// lists, and the queue of accepts, which go to the server one at a time. The
// map's counter follows `amount` through "MainLayerNotifications_UPDATE_INBOX_AMOUNT".
class InboxDialogController : public IStartupDialogProvider {
public:
    struct Env {
        InboxDialog::FriendLookup friendLookup;
        // An alert over any open dialog; `confirmed` runs when it is closed.
        std::function<void(const std::string& title, const std::string& text, std::function<void()> confirmed)>
            showAlert;
    };

    explicit InboxDialogController(RewardsService& rewards);
    InboxDialogController(RewardsService& rewards, Env env);
    ~InboxDialogController() override;
    InboxDialogController(const InboxDialogController&) = delete;
    InboxDialogController& operator=(const InboxDialogController&) = delete;

    // The dialog, made when none is open; every call empties the queue and fills it again.
    std::shared_ptr<InboxDialog> dialog();
    // Whether the dialog is open (or waiting to be shown), so it is not shown a second time.
    bool isDialogOpen() const { return static_cast<bool>(dialog_); }
    // Unconfirmed requests to the player and untaken rewards other than the conversion's.
    uint32_t amount() const;
    void update();

    bool isNeedToShowStartupDialog() override { return amount() > 0; }
    std::shared_ptr<IDialog> createStartupDialog() override { return dialog(); }
    bool force() const override { return false; }

    std::size_t waitingAccepts() const { return actions_.size(); }
    bool acceptRunning() const { return running_; }

private:
    void enqueue(InboxDialogAction action);
    void next();
    void publishAmount();
    void onDialogHidden();
    void acceptReward(const runtime::Json& record);
    void acceptRequest(const runtime::Json& record);
    // Confirms an entry of `list` by `step` (a reward's or a request's); one
    // gone from the list meanwhile is dropped and the queue goes on.
    using Confirm = void (RewardsService::*)(const runtime::Json&, std::function<void()>, std::function<void()>);
    void confirm(const runtime::Json& list, const runtime::Json& record, Confirm step);
    void acceptAll();
    void takeAllRewards();
    void closeDialog();

    RewardsService& rewards_;
    Env env_;
    std::shared_ptr<InboxDialog> dialog_;
    HiddenHandler hiddenHandler_;
    bool running_ = false;
    std::deque<InboxDialogAction> actions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
