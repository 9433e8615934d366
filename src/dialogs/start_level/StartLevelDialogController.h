#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/notifications/NotificationObserver.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "model/LevelId.h"
#include "model/LevelStars.h"
#include "model/StartLevelData.h"
#include "runtime/EventDispatcher.h"

namespace game {

class INetworkManager;
class Player;
class ViralDialogController;

// Keeps at most one start-level dialog for the whole run: builds it for the
// level it was given, keeps the list of boosters marked for use at the start
// of the round (a new one for every dialog), and on Play asks for the level
// with "MainLayerNotifications_START_LEVEL", through `beforePlay` when the
// end-of-round flow has set it. It also fetches the level's friends' top and
// hands the player's own score in it to the friend-ahead service.
class StartLevelDialogController : public NotificationObserver {
public:
    using BeforePlay = std::function<void(const StartLevelData& data, std::function<void()> play)>;

    StartLevelDialogController(Player& player, INetworkManager* network = nullptr, ViralDialogController* viral = nullptr);
    ~StartLevelDialogController() override;

    void setLevel(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId);
    std::shared_ptr<StartLevelDialog> getDialog(bool restart = false);
    void play();
    void onBuyBoosterClicked(const BoosterPtr& booster);
    void onBoosterActivate(const std::string& boosterId);
    void onBoosterBought(const std::string& boosterId);
    // The names and picture addresses of the top's friends (the player's own
    // id included; a record without a picture answers the network's default
    // one); the answer may come later. Without it the top shows no names.
    using FriendNames = std::function<void(const std::string& socialId,
                                           std::function<void(const std::string& name, const std::string& photoURL)>)>;
    void setFriendNames(FriendNames names) { friendNames_ = std::move(names); }
    // Called once when the player closes the dialog.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    BeforePlay beforePlay;

    const std::shared_ptr<StartLevelDialog>& dialog() const { return dialog_; }
    const std::vector<std::string>& autoUseList() const { return autoUse_; }
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onDialogHidden();
    void onClose();
    void onTopReceived(const std::vector<TopFriendsSlotData>& top);
    void onNetworkChange();
    void stopListeningNetwork();

    Player& player_;
    INetworkManager* network_;
    ViralDialogController* viral_;
    LevelPreviewPtr preview_;
    LevelStars stars_;
    LevelId levelId_;
    std::shared_ptr<StartLevelDialog> dialog_;
    std::vector<std::string> autoUse_;
    std::function<void()> closeHandler_;
    FriendNames friendNames_;
    LevelPreviewData::CallbackId topCallback_ = 0;
    runtime::ListenerId networkListener_ = 0;
    HiddenHandler hiddenHandler_;
    bool topReceived_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
