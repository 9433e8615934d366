/*
 * Turns two button notifications into friend dialogs and gates the send-coins dialog for the
 * start-up queue. A click is resolved by handler name to showInvite() or showAsk(), which pass an
 * opener through the network service when there is one. The opener then waits for the selector art
 * before it asks the controller for a dialog and hands it to the layer manager. The send-coins
 * controller is shared with the start-up source, so both work on the same dialog.
 */
#include "app/selector/AppSelectors.h"

#include "screen/layers/DialogArt.h"
#include "configuration/Constants.h"
#include "configuration/GameType.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/selector/InviteFriendsDialog.h"
#include "dialogs/selector/SendCoinsDialog.h"
#include "screen/layers/LayerManager.h"
#include "social/SocialNotifications.h"

namespace game {

namespace {

// Forwards to the shared controller and adds the game-type and announcement conditions, which the
// controller itself does not test.
class SendCoinsSource final : public IStartupDialogProvider {
public:
    SendCoinsSource(std::shared_ptr<SendCoinsController> controller, std::optional<bool> coinsGame)
        : controller_(std::move(controller)), coinsGame_(coinsGame) {}
    bool isNeedToShowStartupDialog() override {
        // A set value wins even when it is false; only an empty optional falls back to the
        // configured type.
        const bool coins = coinsGame_ ? *coinsGame_ : GameType::isCoinsGame();
        return coins && !Constants::IS_LIVES_ANNOUNCEMENT() && controller_->isNeedToShowStartupDialog();
    }
    std::shared_ptr<IDialog> createStartupDialog() override { return controller_->createStartupDialog(); }
    bool force() const override { return controller_->force(); }
    std::vector<std::string> startupDialogArt() const override { return controller_->startupDialogArt(); }

private:
    std::shared_ptr<SendCoinsController> controller_;
    std::optional<bool> coinsGame_;
};

}  // namespace

AppSelectors::AppSelectors(SelectorServices services, LayerManager* layers)
    : services_(services),
      layers_(layers),
      sendCoins_(std::make_shared<SendCoinsController>(services)),
      askFriends_(services),
      inviteFriends_(services) {
    sendCoinsSource_ = std::make_shared<SendCoinsSource>(sendCoins_, services.coinsGame);
    // The method strings here must match the keys in notificationHandler().
    NotificationCenter::addObserver(SocialNotification::INVITE_CLICKED.name(), *this, "showInvite");
    NotificationCenter::addObserver(MainLayerNotifications::ASK_FRIENDS_CLICKED.name(), *this, "showAsk");
}

AppSelectors::~AppSelectors() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler AppSelectors::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AppSelectors> handlers{{"showInvite", &AppSelectors::showInvite},
                                                             {"showAsk", &AppSelectors::showAsk}};
    return handlers.bind(*this, method);
}

void AppSelectors::showInvite() {
    // The weak pointer expires with alive_, so an opener running after destruction stops before it
    // touches layers_ or inviteFriends_. The dialog is requested inside the callback, so its list
    // reflects the moment the art is ready, not the click.
    auto show = [this, alive = std::weak_ptr<bool>(alive_)] {
        DialogArt::whenLoaded(DialogArt::SELECTORS, [this, alive] {
            if (!alive.expired() && layers_) layers_->showDialog(inviteFriends_.dialog(), false, true);
        });
    };
    if (services_.network)
        services_.network->alertNoInternet(show);
    else
        show();
}

void AppSelectors::showAsk() {
    auto show = [this, alive = std::weak_ptr<bool>(alive_)] {
        DialogArt::whenLoaded(DialogArt::SELECTORS, [this, alive] {
            if (!alive.expired() && layers_) layers_->showDialog(askFriends_.dialog());
        });
    };
    if (services_.network)
        services_.network->alertNoInternet(show);
    else
        show();
}

}  // namespace game
