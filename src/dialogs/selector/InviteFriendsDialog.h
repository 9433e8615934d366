#pragma once

#include <optional>

#include "dialogs/selector/AbstractSelectorDialog.h"

namespace game {

// The selector of friends who do not play yet: its send button posts
// "SocialNotificationFRIENDS_INVITE_REQUEST" with the picked ids and the
// dialog stays open. Nothing picked, nothing is posted.
class InviteFriendsDialog : public AbstractSelectorDialog {
public:
    explicit InviteFriendsDialog(std::optional<bool> coinsGame = std::nullopt,
                                 std::optional<bool> singleSelect = std::nullopt);

protected:
    void onSendClicked() override;
};

}  // namespace game
