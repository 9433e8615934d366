#include "dialogs/selector/SendCoinsDialog.h"

#include "configuration/GameType.h"
#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

SendCoinsDialog::SendCoinsDialog(ContinueHandler handler, std::optional<bool> singleSelect)
    : AbstractSelectorDialog(1, true, singleSelect), handler_(std::move(handler)) {
    setHeaderText(loc("send_coins_dialog_header"));
    setSendBtnLabel(loc("send_coins_dialog_button_label"));
    setNoFriendsText(loc("send_coins_dialog_no_friends"));
    appFriendsTab_ = makeButton("appFriendsTab", [this] { openTab(true); });
    notAppFriendsTab_ = makeButton("notAppFriendsTab", [this] { openTab(false); });
    setTabLabels();
    openTab(true);
}

void SendCoinsDialog::setTabLabels() {
    setNeededText(view_.get(), "appFriendsTab.label", loc("send_coins_dialog_app_friends_tab"));
    setNeededText(view_.get(), "notAppFriendsTab.label", loc("send_coins_dialog_not_app_friends_tab"));
}

void SendCoinsDialog::fillTempItems(std::vector<runtime::Json> appFriends, std::vector<runtime::Json> notAppFriends) {
    appFriends_ = std::move(appFriends);
    notAppFriends_ = std::move(notAppFriends);
    openTab(!(appFriends_.empty() && !notAppFriends_.empty()));
}

void SendCoinsDialog::markTab(const std::shared_ptr<GameButton>& tab, const std::string& name, bool active) {
    if (auto* on = view_ ? ArtContract::part(view_.get(), name + ".content.state_active") : nullptr)
        on->setVisible(active);
    if (auto* off = view_ ? ArtContract::part(view_.get(), name + ".content.state_inactive") : nullptr)
        off->setVisible(!active);
    if (tab) tab->setEnabled(!active);
}

void SendCoinsDialog::openTab(bool appFriends) {
    appTabOpen_ = appFriends;
    markTab(appFriendsTab_, "appFriendsTab", appFriends);
    markTab(notAppFriendsTab_, "notAppFriendsTab", !appFriends);
    fillItems(appFriends ? appFriends_ : notAppFriends_);
}

void SendCoinsDialog::fillItems(std::vector<runtime::Json> records, bool clearSearch) {
    AbstractSelectorDialog::fillItems(std::move(records), clearSearch);
    setSendButtonEnabled(true);
}

void SendCoinsDialog::onSendClicked() {
    const std::vector<std::string> ids = getSelectedIds();
    if (ids.empty()) return;
    setSendButtonEnabled(false);
    if (handler_) handler_(ids);
}

AskFriendsDialog::AskFriendsDialog(ContinueHandler handler, std::optional<bool> coinsGame, std::optional<bool> singleSelect)
    : SendCoinsDialog(std::move(handler), singleSelect) {
    const bool coins = coinsGame ? *coinsGame : GameType::isCoinsGame();
    setHeaderText(loc(coins ? "ask_coins_dialog_header" : "ask_lives_dialog_header"));
    setSendBtnLabel(loc("ask_coins_dialog_button_label"));
    setNoFriendsText(loc(coins ? "ask_coins_dialog_no_friends" : "ask_lives_dialog_no_friends"));
    if (coins) {
        const uint32_t amount = PricesStorage::REWARD_BIG_AMOUNT();
        setMessage(VStringUtils::fillPlaceholders(loc("ask_coins_dialog_message"),
                                                  {std::to_string(amount), locNum(amount, "coin_num_")}));
    } else {
        setMessage(loc("ask_lives_dialog_message"));
    }
}

}  // namespace game
