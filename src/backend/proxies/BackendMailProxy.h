#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/message/BackendProtocol.h"
#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "mail" area: gifts and requests between friends, and the inbox's
// rewards. Friend ids are the friends' social-network ids.
//
// The confirmations, the rewards, the inbox and the two "all" operations wait
// for their answer: while one waits, a call of the same operation sends
// nothing and neither of its handlers ever runs (confirming coins and
// confirming a life are one operation here). The operation opens again before
// its handler runs, so a handler may call it again. A call without a success
// handler keeps nothing open.
class BackendMailProxy : public BaseBackendProxy {
public:
    static constexpr const char* NO_SUCH_REWARD = "No such reward";
    static constexpr const char* TOO_MANY_REWARDS = "Too many rewards";

    using Handler = std::function<void()>;
    using DataHandler = std::function<void(const runtime::Json& data)>;

    BackendMailProxy() : BaseBackendProxy("BackendMailProxy") {}

    void sendCoins(const std::vector<std::string>& friendIds) { sendIds(BackendProtocol::MAIL_SEND_COINS, friendIds); }
    void sendLife(const std::vector<std::string>& friendIds) { sendIds(BackendProtocol::MAIL_SEND_LIFE, friendIds); }
    void askCoins(const std::vector<std::string>& friendIds) { sendIds(BackendProtocol::MAIL_ASK_COINS, friendIds); }
    void askLife(const std::vector<std::string>& friendIds) { sendIds(BackendProtocol::MAIL_ASK_LIFE, friendIds); }

    // Fail handler when the answer has an error, else the success handler.
    void confirmCoins(const std::string& friendId, Handler successHandler = nullptr, Handler failHandler = nullptr);
    void confirmLife(const std::string& friendId, Handler successHandler = nullptr, Handler failHandler = nullptr);
    void takeReward(const std::string& friendId, const std::string& rewardType, Handler successHandler = nullptr,
                    Handler failHandler = nullptr);
    // The success handler gets the answer's data, with an error or not.
    void getInbox(DataHandler successHandler = nullptr);
    // On success the data's `requestsToUser` (null without data).
    void confirmAllRequests(DataHandler successHandler = nullptr, Handler failHandler = nullptr);
    // On success the data's `rewards` (null without data).
    void takeAllRewards(DataHandler successHandler = nullptr, Handler failHandler = nullptr);

    bool isConfirmRequestWaiting() const { return static_cast<bool>(confirmRequestSuccessHandler_); }
    bool isInboxWaiting() const { return static_cast<bool>(getRewardSuccessHandler_); }

private:
    void sendIds(const char* event, const std::vector<std::string>& friendIds);
    void confirmRequest(const char* event, const std::string& friendId, Handler successHandler, Handler failHandler);

    Handler confirmRequestSuccessHandler_, confirmCoinsFailHandler_;
    Handler takeRewardSuccessHandler_, takeRewardFailHandler_;
    DataHandler getRewardSuccessHandler_;
    DataHandler confirmAllRequestsSuccessHandler_;
    Handler confirmAllRequestsFailHandler_;
    DataHandler takeAllRewardsSuccessHandler_;
    Handler takeAllRewardsFailHandler_;
};

}  // namespace game
