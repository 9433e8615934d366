#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/layers/DialogArt.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "runtime/Json.h"
#include "screen/layers/IDialog.h"

namespace game {

class AskFriendsDialog;
class BackendFriendsProxy;
class BaseSocialManager;
class INetworkManager;
class IRewardsService;
class InviteFriendsDialog;
class Player;
class SendCoinsDialog;

// What the three friend-selector controllers use of the services the hub holds.
struct SelectorServices {
    Player* player = nullptr;
    std::function<IRewardsService*()> rewards;
    std::function<BaseSocialManager*()> social;
    std::function<BackendFriendsProxy*()> friendsProxy;
    INetworkManager* network = nullptr;
    // None: the configured game type, and single select by the build's network.
    std::optional<bool> coinsGame, singleSelect;
};

// Lists the friends the player has not sent the small coins gift to and
// sends it to the picked ones through the rewards service. The start-up
// queue's send-coins source.
class SendCoinsController final : public NotificationObserver, public IStartupDialogProvider {
public:
    explicit SendCoinsController(SelectorServices services);
    ~SendCoinsController() override;

    std::shared_ptr<SendCoinsDialog> dialog();
    const std::shared_ptr<SendCoinsDialog>& currentDialog() const { return dialog_; }
    void onCoinsSended(const runtime::Json& ids);
    // The friends of one tab still to be served.
    std::vector<runtime::Json> notServedFriends(bool appFriends) const;

    bool isNeedToShowStartupDialog() override;
    std::shared_ptr<IDialog> createStartupDialog() override;
    std::vector<std::string> startupDialogArt() const override { return {DialogArt::SELECTORS}; }
    bool force() const override { return false; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void fill();
    SelectorServices services_;
    std::shared_ptr<SendCoinsDialog> dialog_;
    HiddenHandler hidden_;
};

// Lists the friends not yet asked for coins (or a life) and asks the picked
// ones through the rewards service.
class AskFriendsDialogController final : public NotificationObserver {
public:
    explicit AskFriendsDialogController(SelectorServices services);
    ~AskFriendsDialogController() override;

    std::shared_ptr<AskFriendsDialog> dialog();
    const std::shared_ptr<AskFriendsDialog>& currentDialog() const { return dialog_; }
    void onFriendsFetched();
    std::vector<runtime::Json> getNotAskedFriends(bool appFriends) const;

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void fill();
    bool coinsGame() const;
    SelectorServices services_;
    std::shared_ptr<AskFriendsDialog> dialog_;
    HiddenHandler hidden_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Lists the friends outside the game not yet invited in this run and invites
// the picked ones through the social network, reporting the invited ones to
// the game server.
class InviteFriendsController final : public NotificationObserver, public IStartupDialogProvider {
public:
    explicit InviteFriendsController(SelectorServices services);
    ~InviteFriendsController() override;

    std::shared_ptr<InviteFriendsDialog> dialog();
    const std::shared_ptr<InviteFriendsDialog>& currentDialog() const { return dialog_; }
    void invite(std::optional<std::vector<std::string>> ids = std::nullopt);
    void onFriendsFetched();
    const std::set<std::string>& invitedIds() const { return invited_; }
    const std::optional<std::vector<runtime::Json>>& notInvitedFriends() const { return notInvited_; }

    bool isNeedToShowStartupDialog() override;
    std::shared_ptr<IDialog> createStartupDialog() override;
    std::vector<std::string> startupDialogArt() const override { return {DialogArt::SELECTORS}; }
    bool force() const override { return false; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onInviteRequest(const runtime::Json& ids);
    void onInvited(const std::vector<std::string>& ids);
    void filterNotInvited();
    SelectorServices services_;
    std::shared_ptr<InviteFriendsDialog> dialog_;
    HiddenHandler hidden_;
    std::optional<std::vector<runtime::Json>> invitable_, notInvited_;
    std::set<std::string> invited_;
    std::vector<std::string> requestIds_;
    bool watchingFriends_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
