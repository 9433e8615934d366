#pragma once

#include <memory>

#include "app/selector/SelectorControllers.h"
#include "core/notifications/NotificationObserver.h"

namespace game {

class LayerManager;

// The hub's friend selectors: the invite, ask and send-coins controllers for
// the run, and the map's and the shop's buttons that open them (through the
// network check, the invite over any dialog shown, the ask behind it).
class AppSelectors final : public NotificationObserver {
public:
    AppSelectors(SelectorServices services, LayerManager* layers);
    ~AppSelectors() override;

    const std::shared_ptr<SendCoinsController>& sendCoins() const { return sendCoins_; }
    // The start-up queue's random source: the send-coins dialog, offered in the
    // coins game only while the server's lives announcement is off.
    std::shared_ptr<IStartupDialogProvider> sendCoinsSource() const { return sendCoinsSource_; }
    AskFriendsDialogController& askFriends() { return askFriends_; }
    InviteFriendsController& inviteFriends() { return inviteFriends_; }

    void showInvite();
    void showAsk();

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    SelectorServices services_;
    LayerManager* layers_;
    std::shared_ptr<SendCoinsController> sendCoins_;
    std::shared_ptr<IStartupDialogProvider> sendCoinsSource_;
    AskFriendsDialogController askFriends_;
    InviteFriendsController inviteFriends_;
    // Dropped with the selectors: an opener whose art arrives later finds them gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
