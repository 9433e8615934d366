#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/selector/AbstractSelectorDialog.h"

namespace game {

// The selector with two tabs, the friends who play and the others: picks
// friends for a small coins gift. The continue handler gets the picked ids;
// the send button stays disabled until the next fill.
class SendCoinsDialog : public AbstractSelectorDialog {
public:
    using ContinueHandler = std::function<void(const std::vector<std::string>& ids)>;

    explicit SendCoinsDialog(ContinueHandler handler, std::optional<bool> singleSelect = std::nullopt);

    // Copies the two lists behind the tabs and opens the other friends' tab
    // when no friend plays but some others exist, else the players' tab.
    void fillTempItems(std::vector<runtime::Json> appFriends, std::vector<runtime::Json> notAppFriends);
    void fillItems(std::vector<runtime::Json> records, bool clearSearch = false) override;
    // Which tab is open: true for the friends who play.
    bool appFriendsTabOpen() const { return appTabOpen_; }
    void openTab(bool appFriends);
    GameButton* appFriendsTab() const { return appFriendsTab_.get(); }
    GameButton* notAppFriendsTab() const { return notAppFriendsTab_.get(); }

protected:
    void onSendClicked() override;
    void setTabLabels();

private:
    void markTab(const std::shared_ptr<GameButton>& tab, const std::string& name, bool active);

    std::shared_ptr<GameButton> appFriendsTab_, notAppFriendsTab_;
    std::vector<runtime::Json> appFriends_, notAppFriends_;
    ContinueHandler handler_;
    bool appTabOpen_ = true;
};

// The selector that asks the picked friends for coins (coins game) or a life (lives game).
class AskFriendsDialog : public SendCoinsDialog {
public:
    // `coinsGame`: none takes the configured game type.
    explicit AskFriendsDialog(ContinueHandler handler, std::optional<bool> coinsGame = std::nullopt,
                              std::optional<bool> singleSelect = std::nullopt);
};

}  // namespace game
