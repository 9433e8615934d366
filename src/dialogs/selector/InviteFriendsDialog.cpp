#include "dialogs/selector/InviteFriendsDialog.h"

#include "configuration/GameType.h"
#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "core/utils/VStringUtils.h"
#include "social/SocialNotifications.h"

namespace game {

InviteFriendsDialog::InviteFriendsDialog(std::optional<bool> coinsGame, std::optional<bool> singleSelect)
    : AbstractSelectorDialog(2, true, singleSelect) {
    const bool coins = coinsGame ? *coinsGame : GameType::isCoinsGame();
    setHeaderText(loc("invite_dialog_header"));
    setSendBtnLabel(loc("invite_dialog_button_label"));
    setNoFriendsText(loc("invite_dialog_no_friends"));
    if (coins) {
        const uint32_t amount = PricesStorage::REWARD_FOR_INVITE_AMOUNT();
        setMessage(VStringUtils::fillPlaceholders(loc("invite_dialog_message"),
                                                  {std::to_string(amount), locNum(amount, "coin_num_")}));
    } else {
        setMessage(loc("invite_dialog_message_lives"));
    }
}

void InviteFriendsDialog::onSendClicked() {
    const std::vector<std::string> ids = getSelectedIds();
    if (ids.empty()) return;
    runtime::Json list = runtime::Json::array();
    for (const auto& id : ids) list.push_back(id);
    NotificationCenter::post(SocialNotifications::FRIENDS_INVITE_REQUEST, list);
}

}  // namespace game
