/*
 * Keeps four JSON lists of friends' mail and moves records between them as the player asks, sends,
 * confirms and takes. An outgoing step first goes through a notification, whose callback gets the
 * ids reached; then the lists change and the mail proxy is called. Answers that bring lists
 * replace the ones held here. Callbacks may come late, so they hold a weak pointer to `alive_` and
 * copies of the records, which are looked up again by equality before use.
 */
#include "dialogs/rewards/RewardsService.h"

#include <algorithm>

#include "backend/proxies/BackendMailProxy.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/utils/VStringUtils.h"
#include "social/SocialNotifications.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "RewardsService";

// Makes any input an array that can be looped over. Null passes quietly as an empty list, any
// other type is logged first, and of 1200 records the first 1000 stay.
runtime::Json boundedList(const runtime::Json& list, const char* name) {
    if (!list.is_array()) {
        if (!list.is_null()) Log::w(LOG_TITLE, std::string("the ") + name + " is not a list");
        return runtime::Json::array();
    }
    if (list.size() <= RewardsService::MAX_RECORDS) return list;
    Log::w(LOG_TITLE, std::string("the ") + name + " is cut to " + std::to_string(RewardsService::MAX_RECORDS) +
                          " records");
    return runtime::Json(list.begin(), list.begin() + RewardsService::MAX_RECORDS);
}

// A missing key and a record that is not an object both give null, so callers can test the type
// without checking the record first.
runtime::Json member(const runtime::Json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? runtime::Json() : *it;
}

// A social id as text, whether the server wrote it as text or as a number.
std::string idText(const runtime::Json& id) {
    if (id.is_string()) return id.get<std::string>();
    // Unsigned is tried before signed, so an id above the signed 64-bit range keeps its digits
    // instead of turning negative.
    if (id.is_number_unsigned()) return std::to_string(id.get<uint64_t>());
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    return {};
}

std::string typeOf(const runtime::Json& record) {
    const runtime::Json type = member(record, "type");
    return type.is_string() ? type.get<std::string>() : std::string();
}

// Flags may be booleans or numbers: true and 1 count, while 0, null and the text "1" do not.
bool isTrue(const runtime::Json& value) {
    return (value.is_boolean() && value.get<bool>()) || (value.is_number() && value.get<double>() != 0);
}

// The element of `list` equal to `record`, or none.
runtime::Json* findEqual(runtime::Json& list, const runtime::Json& record) {
    // The pointer reaches into `list`, so it is good only until an element is added or removed.
    for (auto& element : list)
        if (element == record) return &element;
    return nullptr;
}

// A reward's identity across a mark of `taken`: its type, friend and time.
bool sameReward(const runtime::Json& a, const runtime::Json& b) {
    // Whole records can't be compared here, since marking one changes its `taken`. A field missing
    // on both sides counts as equal.
    return member(a, "type") == member(b, "type") && member(a, "from_user") == member(b, "from_user") &&
           member(a, "timestamp") == member(b, "timestamp");
}

runtime::Json record(const std::string& toUser, const char* type) { return {{"to_user", toUser}, {"type", type}}; }

}  // namespace

RewardsService::RewardsService() = default;

RewardsService::RewardsService(Env env) : env_(std::move(env)) {}

// `alive_` is the sole strong owner of the flag, so once the service is gone `lock()` gives null
// and late callbacks stop before touching `this`. Keeping another strong copy would defeat that
// check.
RewardsService::~RewardsService() { *alive_ = false; }

bool RewardsService::isTaken(const runtime::Json& record) { return isTrue(member(record, "taken")); }

bool RewardsService::isLifeReward(const runtime::Json& record) {
    const std::string type = typeOf(record);
    return type == LIFE_REWARD || type == ONE_LIFE_TOTEM_REWARD;
}

BackendMailProxy* RewardsService::mail() const { return env_.mail ? env_.mail() : nullptr; }

uint32_t RewardsService::maxLives() const { return Constants::MAX_LIVES_COUNT(); }

void RewardsService::splitRequestsToUser(const runtime::Json& list) {
    // Both lists are emptied before `list` is read, so `list` must not be one of them.
    requestsToUser_ = runtime::Json::array();
    confirmedRequestsToUser_ = runtime::Json::array();
    // The cut comes before the split, so the two lists together hold at most `MAX_RECORDS`.
    for (const auto& request : boundedList(list, "requests to the player")) {
        if (isTrue(member(request, "confirmed")))
            confirmedRequestsToUser_.push_back(request);
        else
            requestsToUser_.push_back(request);
    }
}

void RewardsService::update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                            const runtime::Json& rewards) {
    splitRequestsToUser(requestsToUser);
    requestsFromUser_ = boundedList(requestsFromUser, "requests from the player");
    rewards_ = boundedList(rewards, "rewards");
}

// A coins or life record to this friend blocks another send, whichever game mode is on. In the
// lives game a confirmed life request from the friend blocks it too, as confirming already sent
// the life. Ids are compared as text, so a stored number 42 matches "42".
bool RewardsService::isSendToFriendAvailable(const std::string& socialId) const {
    for (const auto& request : requestsFromUser_) {
        const std::string type = typeOf(request);
        if ((type == COINS_SMALL_REQUEST || type == SEND_LIFE) && idText(member(request, "to_user")) == socialId)
            return false;
    }
    if (!env_.coinsGame)
        for (const auto& request : confirmedRequestsToUser_)
            if (typeOf(request) == ASK_LIFE && idText(member(request, "from_user")) == socialId) return false;
    return true;
}

std::string RewardsService::askText() const {
    return loc(env_.coinsGame ? "viral_request_big" : "viral_request_life");
}

std::string RewardsService::sendText() const {
    if (!env_.coinsGame) return loc("viral_sent_life");
    const uint32_t amount = PricesStorage::REWARD_SMALL_AMOUNT();
    return VStringUtils::fillPlaceholders(loc("viral_sent_small"),
                                          {std::to_string(amount), locNum(amount, "coin_num_")});
}

// Confirming pays the big amount where a plain send pays the small one; in the lives game both use
// the same text.
std::string RewardsService::confirmText() const {
    if (!env_.coinsGame) return loc("viral_sent_life");
    const uint32_t amount = PricesStorage::REWARD_BIG_AMOUNT();
    return VStringUtils::fillPlaceholders(loc("viral_sent_big"), {std::to_string(amount), locNum(amount, "coin_num_")});
}

// Without a notifier `done` runs before this returns, so callers must have their state ready
// first. `ids` may come back shorter.
void RewardsService::notify(const std::string& text, Ids& ids, const std::string& type, IdsCallback done) {
    if (!env_.notify) {
        done({});
        return;
    }
    env_.notify(text, ids, type, std::move(done));
}

void RewardsService::askFriends(Ids& socialIds, IdsCallback callback) {
    // No limit function means a limit of 0, which empties the list. With a limit of 50, the first
    // 50 of 70 ids stay.
    const uint32_t limit = env_.maxNotifyFriendsCount ? env_.maxNotifyFriendsCount() : 0;
    if (socialIds.size() > limit) socialIds.resize(limit);
    // Copied before `notify`, which may shorten `socialIds` in place.
    const Ids selected = socialIds;
    std::weak_ptr<bool> alive = alive_;
    notify(askText(), socialIds, env_.coinsGame ? NOTIFY_BIG_REQUEST : NOTIFY_LIFE_REQUEST,
           [this, alive, selected, callback](const Ids& notified) {
               if (!alive.lock()) return;
               // An empty list means the player declined: nothing is recorded or sent, but the
               // callback below still hears of it.
               if (!notified.empty()) {
                   const char* type = env_.coinsGame ? COINS_BIG_REQUEST : ASK_LIFE;
                   for (const auto& id : notified) requestsFromUser_.push_back(record(id, type));
                   if (env_.facebook)
                       for (const auto& id : selected) requestsFromUser_.push_back(record(id, type));
                   if (BackendMailProxy* proxy = mail()) {
                       if (env_.coinsGame)
                           proxy->askCoins(notified);
                       else
                           proxy->askLife(notified);
                   }
               }
               if (callback) callback(notified);
           });
}

void RewardsService::sendToFriends(const Ids& socialIds) {
    if (env_.networkAvailable && !env_.networkAvailable()) {
        std::weak_ptr<bool> alive = alive_;
        if (env_.alertNoInternet)
            env_.alertNoInternet([this, alive, socialIds] {
                // The retry runs the whole method again, so the network and the records are
                // checked afresh.
                if (alive.lock()) sendToFriends(socialIds);
            });
        return;
    }
    // Points to a static constant, so the callback can keep it after this call returns.
    const char* sendType = env_.coinsGame ? COINS_SMALL_REQUEST : SEND_LIFE;
    std::size_t alreadySent = 0;
    for (const auto& request : requestsFromUser_) {
        if (typeOf(request) != sendType) continue;
        const std::string to = idText(member(request, "to_user"));
        if (std::find(socialIds.begin(), socialIds.end(), to) != socialIds.end()) ++alreadySent;
    }
    // One friend who already has a record gives 1 >= 1 and stops here, as does an empty list with
    // 0 >= 0. With two ids and one record, 1 < 2 and the send goes on for both.
    if (alreadySent >= socialIds.size()) return;
    if (!env_.coinsGame && socialIds.size() == 1) {
        for (const auto& request : requestsToUser_) {
            if (typeOf(request) == ASK_LIFE && idText(member(request, "from_user")) == socialIds.front()) {
                // A friend who asked for a life gets it as the answer to the request.
                const runtime::Json asked = request;
                // Confirming removes the record from `requestsToUser_`, hence the copy instead of
                // a reference into that list.
                confirmRequest(asked);
                return;
            }
        }
    }
    Ids ids = socialIds;
    std::weak_ptr<bool> alive = alive_;
    notify(sendText(), ids, env_.coinsGame ? NOTIFY_SMALL_REQUEST : NOTIFY_SENT_LIFE,
           [this, alive, socialIds, sendType](const Ids& notified) {
               if (!alive.lock()) return;
               if (!notified.empty()) {
                   // Recorded without waiting for the server, so `isSendToFriendAvailable` turns
                   // false for these friends at once.
                   for (const auto& id : notified) requestsFromUser_.push_back(record(id, sendType));
                   if (env_.facebook)
                       for (const auto& id : socialIds) requestsFromUser_.push_back(record(id, sendType));
                   if (BackendMailProxy* proxy = mail()) {
                       if (env_.coinsGame)
                           proxy->sendCoins(notified);
                       else
                           proxy->sendLife(notified);
                   }
               }
               // Posted after a declined notification as well, then with an empty list, so
               // listeners must accept one.
               NotificationCenter::post(SocialNotifications::SOCIAL_SMALL_BONUS_SENT, runtime::Json(notified));
           });
}

void RewardsService::confirmRequest(const runtime::Json& request, Handler successHandler, Handler failHandler) {
    // A request that is no longer listed is dropped without calling either handler.
    if (!findEqual(requestsToUser_, request)) return;
    const std::string from = idText(member(request, "from_user"));
    if (!env_.facebook) {
        // No notification is needed here, so the friend is passed on as if notified and the check
        // in the next step succeeds.
        afterConfirmNotified(request, {from}, std::move(successHandler), std::move(failHandler));
        return;
    }
    Ids ids{from};
    std::weak_ptr<bool> alive = alive_;
    // The caller's reference may be gone by the time the notification is answered.
    const runtime::Json kept = request;
    notify(confirmText(), ids, env_.coinsGame ? NOTIFY_CONFIRM_REQUEST : NOTIFY_CONFIRM_LIFE,
           [this, alive, kept, successHandler, failHandler](const Ids& notified) {
               if (alive.lock()) afterConfirmNotified(kept, notified, successHandler, failHandler);
           });
}

void RewardsService::afterConfirmNotified(const runtime::Json& request, const Ids& notified, Handler successHandler,
                                          Handler failHandler) {
    const std::string from = idText(member(request, "from_user"));
    // Looked up again because the list may have been replaced while the notification was open. A
    // record that is gone, or a friend who was not notified, fails with both lists untouched.
    runtime::Json* listed = findEqual(requestsToUser_, request);
    if (!listed || std::find(notified.begin(), notified.end(), from) == notified.end()) {
        if (failHandler) failHandler();
        return;
    }
    // Copied across before the erase, which would leave `listed` pointing at the wrong record or
    // past the end.
    confirmedRequestsToUser_.push_back(*listed);
    // The distance from the first element is the index: the third record gives `begin() + 2`.
    requestsToUser_.erase(requestsToUser_.begin() + (listed - &requestsToUser_[0]));
    // Posted after both lists have changed, so a listener that counts them sees the new state.
    NotificationCenter::post(MainLayerNotifications::UPDATE_INBOX_AMOUNT);
    BackendMailProxy* proxy = mail();
    if (!proxy) {
        if (failHandler) failHandler();
        return;
    }
    if (env_.coinsGame)
        proxy->confirmCoins(from, std::move(successHandler), std::move(failHandler));
    else
        proxy->confirmLife(from, std::move(successHandler), std::move(failHandler));
}

void RewardsService::confirmAllRequests(std::function<void(const runtime::Json&)> successHandler,
                                        Handler failHandler) {
    Ids ids;
    for (const auto& request : requestsToUser_) ids.push_back(idText(member(request, "from_user")));
    std::weak_ptr<bool> alive = alive_;
    // Shared by both paths below: run directly with all the ids, or handed to the notification as
    // its callback.
    auto proceed = [this, alive, successHandler, failHandler](const Ids& notified) {
        if (!alive.lock()) return;
        // The ids serve only as a yes or no, as the proxy call takes none. With no open requests
        // and no notification step, the empty list ends in the fail handler.
        BackendMailProxy* proxy = notified.empty() ? nullptr : mail();
        if (!proxy) {
            if (failHandler) failHandler();
            return;
        }
        proxy->confirmAllRequests(
            [this, alive, successHandler](const runtime::Json& list) {
                if (!alive.lock()) return;
                // Split before the handler runs, so the getters already agree with the list it
                // receives.
                splitRequestsToUser(list);
                if (successHandler) successHandler(boundedList(list, "requests to the player"));
            },
            failHandler);
    };
    if (!env_.facebook) {
        proceed(ids);
        return;
    }
    notify(confirmText(), ids, env_.coinsGame ? NOTIFY_CONFIRM_REQUEST : NOTIFY_CONFIRM_LIFE, proceed);
}

bool RewardsService::isBigRewardLimitReached() const {
    std::size_t count = 0;
    for (const auto& reward : rewards_) {
        const std::string type = typeOf(reward);
        // A big coins reward counts whether taken or not, a life reward only once taken. Two big
        // ones, one taken life and one untaken life make 3.
        if (type == COINS_BIG_REQUEST || (type == LIFE_REWARD && isTaken(reward))) ++count;
    }
    return count >= Constants::BIG_REWARDS_LIMIT();
}

void RewardsService::confirmReward(const runtime::Json& reward, Handler successHandler, Handler failHandler) {
    // Matching covers every field, `taken` included, so a copy made before the reward was marked
    // no longer matches and is ignored.
    if (!findEqual(rewards_, reward)) return;
    const int32_t lives = env_.livesCount ? env_.livesCount() : 0;
    // Lives already at the maximum would be wasted, so the player is asked first. With a maximum
    // of 5, having 5 asks and having 4 takes at once. An unknown count is read as 0.
    if (!env_.coinsGame && isLifeReward(reward) && lives >= int32_t(maxLives())) {
        if (!env_.askQuestion) {
            if (failHandler) failHandler();
            return;
        }
        std::weak_ptr<bool> alive = alive_;
        const runtime::Json kept = reward;
        env_.askQuestion(
            "alert_dialog_warning", "inbox_max_lives", false,
            [this, alive, kept, successHandler, failHandler] {
                if (alive.lock()) takeReward(kept, successHandler, failHandler);
            },
            failHandler);
        return;
    }
    takeReward(reward, std::move(successHandler), std::move(failHandler));
}

void RewardsService::takeReward(const runtime::Json& reward, Handler successHandler, Handler failHandler) {
    // Searched again, as the list may have changed while the question was open.
    runtime::Json* listed = findEqual(rewards_, reward);
    if (!listed) {
        if (failHandler) failHandler();
        return;
    }
    // Marked at once, so a second look at the list sees it taken; an error
    // answer takes the mark back and the gift can be taken again.
    const runtime::Json before = member(*listed, "taken");
    (*listed)["taken"] = 1;
    // Copied after marking; the failure path finds the record by this key, because `rewards_` may
    // be replaced before the answer and a pointer would dangle.
    const runtime::Json key = *listed;
    std::weak_ptr<bool> alive = alive_;
    auto failed = [this, alive, key, before, failHandler] {
        if (alive.lock()) {
            for (auto& element : rewards_) {
                // A fresh list that already shows the reward untaken is left alone.
                if (!sameReward(element, key) || !isTaken(element)) continue;
                // Removing the key, not setting it to 0, makes the record equal again to copies
                // taken before the mark.
                if (before.is_null())
                    element.erase("taken");
                else
                    element["taken"] = before;
                break;
            }
        }
        if (failHandler) failHandler();
    };
    BackendMailProxy* proxy = mail();
    if (!proxy) {
        // Takes the mark back at once, then reports the failure.
        failed();
        return;
    }
    proxy->takeReward(idText(member(key, "from_user")), typeOf(key), std::move(successHandler), failed);
}

void RewardsService::takeAllRewards(Handler successHandler, Handler failHandler) {
    // Neither handler runs for an empty list.
    if (rewards_.empty()) return;
    std::weak_ptr<bool> alive = alive_;
    // Kept as a closure with its own handlers, since it may run now or after the player answers
    // the question.
    auto step = [this, alive, successHandler, failHandler] {
        if (!alive.lock()) return;
        BackendMailProxy* proxy = mail();
        if (!proxy) {
            if (failHandler) failHandler();
            return;
        }
        proxy->takeAllRewards(
            [this, alive, successHandler](const runtime::Json& list) {
                if (!alive.lock()) return;
                rewards_ = boundedList(list, "rewards");
                if (successHandler) successHandler();
            },
            failHandler);
    };
    if (!env_.coinsGame) {
        std::size_t untaken = 0;
        // Counts every untaken reward, not just lives. With a maximum of 5 and 3 lives, two
        // untaken give 5 and pass, three give 6 and ask.
        for (const auto& reward : rewards_)
            if (!isTaken(reward)) ++untaken;
        const int64_t lives = env_.livesCount ? env_.livesCount() : 0;
        if (lives + int64_t(untaken) > int64_t(maxLives())) {
            if (!env_.askQuestion) {
                if (failHandler) failHandler();
                return;
            }
            env_.askQuestion("alert_dialog_warning", "inbox_max_lives", true, step, failHandler);
            return;
        }
    }
    step();
}

void RewardsService::getInbox(Handler successHandler) {
    BackendMailProxy* proxy = mail();
    if (!proxy) {
        // Without a proxy the handler still runs, with the lists as they were.
        if (successHandler) successHandler();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    proxy->getInbox([this, alive, successHandler](const runtime::Json& data) {
        if (!alive.lock()) return;
        // An answer that is not an object changes nothing. In an object, a missing key empties its
        // list, since null becomes an empty array.
        if (data.is_object()) {
            requestsFromUser_ = boundedList(member(data, "requestsFrom"), "requests from the player");
            rewards_ = boundedList(member(data, "rewards"), "rewards");
            splitRequestsToUser(member(data, "requestsTo"));
        }
        if (successHandler) successHandler();
    });
}

}  // namespace game
