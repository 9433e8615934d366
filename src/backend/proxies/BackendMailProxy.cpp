/*
 * Sends gifts and requests between friends and collects the inbox and its rewards. Each operation
 * that waits stores its handlers in members of its own, and a stored success handler is what makes
 * the next call of that operation return early. When the answer comes, the handlers are moved out
 * to locals first and then one is chosen by whether the answer has an error. The last callback
 * given to send drops them without running either.
 */
#include "backend/proxies/BackendMailProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

namespace {

// Returns a copy, with null for data that is no object or lacks the key. For "rewards",
// {"rewards": []} gives an empty array while {} gives null, so a handler can tell the two apart.
runtime::Json memberOrNull(const runtime::Json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? runtime::Json() : *it;
}

// Takes both stored handlers out, so the operation is open before either runs.
template <typename Success, typename Fail>
std::pair<Success, Fail> takeOut(Success& success, Fail& fail) {
    // A moved-from std::function is not guaranteed to be empty, and the guards test exactly that,
    // so both members are set to null explicitly below.
    std::pair<Success, Fail> taken{std::move(success), std::move(fail)};
    success = nullptr;
    fail = nullptr;
    return taken;
}

}  // namespace

// The four gift and request commands differ only in the event. None of them waits, so a repeated
// call sends the ids again.
void BackendMailProxy::sendIds(const char* event, const std::vector<std::string>& friendIds) {
    send(event, {{"friendIds", friendIds}});
}

void BackendMailProxy::confirmCoins(const std::string& friendId, Handler successHandler, Handler failHandler) {
    confirmRequest(BackendProtocol::MAIL_CONFIRM_COINS, friendId, std::move(successHandler), std::move(failHandler));
}

void BackendMailProxy::confirmLife(const std::string& friendId, Handler successHandler, Handler failHandler) {
    confirmRequest(BackendProtocol::MAIL_CONFIRM_LIFE, friendId, std::move(successHandler), std::move(failHandler));
}

// Both confirmations come through here and share one pair of handlers, so a life confirmation made
// while a coins confirmation waits is dropped, even for another friend.
void BackendMailProxy::confirmRequest(const char* event, const std::string& friendId, Handler successHandler,
                                      Handler failHandler) {
    if (confirmRequestSuccessHandler_) return;
    confirmRequestSuccessHandler_ = std::move(successHandler);
    confirmCoinsFailHandler_ = std::move(failHandler);
    send(
        event, {{"friendId", friendId}},
        [this](const BackendResponse& r) {
            checkResponseError(r);
            // Both handlers are taken whichever one will run; the other is destroyed with these
            // locals, so nothing it captured is held until the next call.
            auto [success, fail] = takeOut(confirmRequestSuccessHandler_, confirmCoinsFailHandler_);
            if (r.hasError()) {
                if (fail) fail();
            } else if (success) {
                success();
            }
        },
        [this] { takeOut(confirmRequestSuccessHandler_, confirmCoinsFailHandler_); });
}

void BackendMailProxy::takeReward(const std::string& friendId, const std::string& rewardType, Handler successHandler,
                                  Handler failHandler) {
    // Neither the friend nor the reward type is compared, so a reward from a second friend is
    // refused while the first waits. A waiting confirmation does not matter here, as it has its
    // own members.
    if (takeRewardSuccessHandler_) return;
    takeRewardSuccessHandler_ = std::move(successHandler);
    takeRewardFailHandler_ = std::move(failHandler);
    send(
        BackendProtocol::MAIL_TAKE_REWARD, {{"friendId", friendId}, {"type", rewardType}},
        [this](const BackendResponse& r) {
            checkResponseError(r);
            auto [success, fail] = takeOut(takeRewardSuccessHandler_, takeRewardFailHandler_);
            if (r.hasError()) {
                if (fail) fail();
            } else if (success) {
                success();
            }
        },
        [this] { takeOut(takeRewardSuccessHandler_, takeRewardFailHandler_); });
}

void BackendMailProxy::getInbox(DataHandler successHandler) {
    if (getRewardSuccessHandler_) return;
    getRewardSuccessHandler_ = std::move(successHandler);
    send(
        BackendProtocol::MAIL_GET_INBOX, runtime::Json::object(),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            // The same move and reset as in takeOut, done by hand because the inbox has a single
            // handler.
            DataHandler success = std::move(getRewardSuccessHandler_);
            getRewardSuccessHandler_ = nullptr;
            // The data is passed on as it came, with no check for an error or for its shape, so
            // the handler must cope with data that is not an object.
            if (success) success(r.data());
        },
        [this] { getRewardSuccessHandler_ = nullptr; });
}

void BackendMailProxy::confirmAllRequests(DataHandler successHandler, Handler failHandler) {
    if (confirmAllRequestsSuccessHandler_) return;
    confirmAllRequestsSuccessHandler_ = std::move(successHandler);
    confirmAllRequestsFailHandler_ = std::move(failHandler);
    send(
        BackendProtocol::MAIL_CONFIRM_ALL_REQUESTS, runtime::Json::object(),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            auto [success, fail] = takeOut(confirmAllRequestsSuccessHandler_, confirmAllRequestsFailHandler_);
            if (r.hasError()) {
                if (fail) fail();
            } else if (success) {
                // A success answer without the list still runs the success handler, with null, so
                // the handler has to accept null as well as a list.
                success(memberOrNull(r.data(), "requestsToUser"));
            }
        },
        [this] { takeOut(confirmAllRequestsSuccessHandler_, confirmAllRequestsFailHandler_); });
}

void BackendMailProxy::takeAllRewards(DataHandler successHandler, Handler failHandler) {
    // Independent of takeReward: this guard sees only its own handler, so a single reward and all
    // rewards can be under way together.
    if (takeAllRewardsSuccessHandler_) return;
    takeAllRewardsSuccessHandler_ = std::move(successHandler);
    takeAllRewardsFailHandler_ = std::move(failHandler);
    send(
        BackendProtocol::MAIL_TAKE_ALL_REWARDS, runtime::Json::object(),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            auto [success, fail] = takeOut(takeAllRewardsSuccessHandler_, takeAllRewardsFailHandler_);
            if (r.hasError()) {
                if (fail) fail();
            } else if (success) {
                // Only the list itself is handed over; other members of the answer's data do not
                // reach the handler.
                success(memberOrNull(r.data(), "rewards"));
            }
        },
        [this] { takeOut(takeAllRewardsSuccessHandler_, takeAllRewardsFailHandler_); });
}

}  // namespace game
