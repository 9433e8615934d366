#pragma once

#include <functional>
#include <memory>

#include "core/notifications/NotificationObserver.h"
#include "dialogs/inbox/InboxDialogController.h"
#include "dialogs/rewards/RewardsService.h"

namespace game {

class AppSocial;
class BackendServer;
class LayerManager;
class MainLayer;
class NetworkManager;
class Player;

// The hub's part of the friends' mail: it gives the rewards service its mail
// proxy, its network, its social notifications and its questions, owns the
// inbox's controller, opens the inbox from the map's button (not while it is
// open already) and keeps the map's inbox counter on the inbox's amount.
class AppInbox : public NotificationObserver {
public:
    struct Env {
        LayerManager* layers = nullptr;
        Player* player = nullptr;
        NetworkManager* network = nullptr;
        std::function<BackendServer*()> backend;
        std::function<AppSocial*()> social;
        std::function<MainLayer*()> mainLayer;
        bool coinsGame = true;
        bool facebook = false;
    };

    AppInbox(RewardsService& rewards, Env env);
    ~AppInbox() override;

    const std::shared_ptr<InboxDialogController>& controller() const { return controller_; }
    // The inbox from the map's button; nothing while it is open.
    void showInbox();
    void updateCounter();
    // Asks the server for the mail again and fills the inbox (and the map's
    // counter) from its answer: after a totem round, whose life waits in the
    // inbox, and after a social login or logout, which change whose mail it is.
    void refresh();

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    RewardsService& rewards_;
    Env env_;
    std::shared_ptr<InboxDialogController> controller_;
};

}  // namespace game
