#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/rewards/IRewardsService.h"
#include "runtime/Json.h"

namespace game {

class BackendMailProxy;

// The one holder of the player's friends' mail: the requests friends sent the
// player (unconfirmed and confirmed, kept apart), the requests the player sent,
// and the rewards waiting in the inbox. Every step goes to the server's "mail"
// area and, where the network needs it, to the friends as a request
// notification; the limits on big rewards and on lives are applied here.
//
// Lists from outside are cut to `MAX_RECORDS`; a record is found again by
// equality, so a caller may hold a copy of it.
class RewardsService : public IRewardsService {
public:
    // Record types.
    static constexpr const char* COINS_SMALL_REQUEST = "small_request";
    static constexpr const char* COINS_BIG_REQUEST = "big_request";
    static constexpr const char* COINS_FOR_INVITE = "for_invite";
    static constexpr const char* ASK_LIFE = "ask_life";
    static constexpr const char* SEND_LIFE = "send_life";
    static constexpr const char* LIFE_REWARD = "life_reward";
    static constexpr const char* ONE_LIFE_TOTEM_REWARD = "one_life_totem_reward";
    static constexpr const char* CONVERSION_REWARD = "conversion_reward";
    // The inbox's two kinds of entry.
    static constexpr const char* REWARD = "reward";
    static constexpr const char* REQUEST = "request";
    // Notify types of the request notifications.
    static constexpr const char* NOTIFY_BIG_REQUEST = "big_request";
    static constexpr const char* NOTIFY_LIFE_REQUEST = "life_request";
    static constexpr const char* NOTIFY_SMALL_REQUEST = "small_request";
    static constexpr const char* NOTIFY_SENT_LIFE = "sent_life";
    static constexpr const char* NOTIFY_CONFIRM_REQUEST = "confirm_request";
    static constexpr const char* NOTIFY_CONFIRM_LIFE = "confirm_life";
    // Longer lists are cut to this many records.
    static constexpr std::size_t MAX_RECORDS = 1000;

    using Handler = std::function<void()>;
    using Ids = std::vector<std::string>;
    using IdsCallback = std::function<void(const Ids& ids)>;

    struct Env {
        // The "mail" area; none: nothing is sent.
        std::function<BackendMailProxy*()> mail;
        bool coinsGame = true;
        // Confirmations go to the friends too, and the selected ids are recorded with the notified ones.
        bool facebook = false;
        // A request notification (cut to the network's limit in place); the
        // callback gets the ids notified, empty when declined. None: declined.
        std::function<void(const std::string& text, Ids& ids, const std::string& notifyType, IdsCallback done)> notify;
        std::function<uint32_t()> maxNotifyFriendsCount;
        std::function<int32_t()> livesCount;
        // False: the no-internet alert is shown with `retry`.
        std::function<bool()> networkAvailable;
        std::function<void(std::function<void()> retry)> alertNoInternet;
        // A yes/no question over any open dialog; `negative` makes yes red and no green.
        std::function<void(const std::string& titleKey, const std::string& textKey, bool negative, Handler yes,
                           Handler no)>
            askQuestion;
    };

    RewardsService();
    explicit RewardsService(Env env);
    ~RewardsService() override;
    RewardsService(const RewardsService&) = delete;
    RewardsService& operator=(const RewardsService&) = delete;

    void setEnv(Env env) { env_ = std::move(env); }
    bool coinsGame() const { return env_.coinsGame; }

    void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                const runtime::Json& rewards) override;
    bool isSendToFriendAvailable(const std::string& socialId) const;
    // `socialIds` is cut in place to the network's limit; the callback gets the ids asked.
    void askFriends(Ids& socialIds, IdsCallback callback = nullptr);
    // As above, on a copy of the ids.
    void askFriends(const Ids& socialIds, IdsCallback callback) override {
        Ids ids = socialIds;
        askFriends(ids, std::move(callback));
    }
    void confirmRequest(const runtime::Json& request, Handler successHandler = nullptr, Handler failHandler = nullptr);
    // The success handler gets the new list of requests to the player.
    void confirmAllRequests(std::function<void(const runtime::Json& requestsToUser)> successHandler,
                            Handler failHandler);
    void sendToFriends(const Ids& socialIds) override;
    bool isBigRewardLimitReached() const;
    void confirmReward(const runtime::Json& reward, Handler successHandler, Handler failHandler);
    void takeAllRewards(Handler successHandler, Handler failHandler);
    void getInbox(Handler successHandler = nullptr);

    const runtime::Json& requestsToUser() const { return requestsToUser_; }
    const runtime::Json& confirmedRequestsToUser() const { return confirmedRequestsToUser_; }
    const runtime::Json& requestsFromUser() const override { return requestsFromUser_; }
    const runtime::Json& rewards() const override { return rewards_; }

    // The texts of the notifications.
    std::string askText() const;
    std::string sendText() const;
    std::string confirmText() const;

    static bool isTaken(const runtime::Json& record);
    static bool isLifeReward(const runtime::Json& record);

private:
    void splitRequestsToUser(const runtime::Json& list);
    void takeReward(const runtime::Json& reward, Handler successHandler, Handler failHandler);
    void afterConfirmNotified(const runtime::Json& request, const Ids& notified, Handler successHandler,
                              Handler failHandler);
    void notify(const std::string& text, Ids& ids, const std::string& type, IdsCallback done);
    BackendMailProxy* mail() const;
    uint32_t maxLives() const;

    Env env_;
    runtime::Json requestsToUser_ = runtime::Json::array();
    runtime::Json confirmedRequestsToUser_ = runtime::Json::array();
    runtime::Json requestsFromUser_ = runtime::Json::array();
    runtime::Json rewards_ = runtime::Json::array();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
