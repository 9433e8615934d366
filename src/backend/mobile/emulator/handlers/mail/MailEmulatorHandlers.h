#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "mail"/"get_inbox": the held inbox.
class MailGetInboxEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "mail"/"take_all_rewards": every reward credited and removed.
class MailTakeAllRewardsEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "mail"/"take_reward": the first reward of that type from that friend.
class MailTakeRewardEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "mail"/"ask_life" and "mail"/"send_life": the server's answer as it is.
class MailAskLifeEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
};
class MailSendLifeEmulatorHandler final : public ConnectionRequiredEmulatorHandler {
public:
    using ConnectionRequiredEmulatorHandler::ConnectionRequiredEmulatorHandler;
};

}  // namespace game
