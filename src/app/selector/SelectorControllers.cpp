/*
 * Builds the send-coins, ask and invite dialogs on demand and feeds them friends filtered against
 * what was already sent, asked or invited. Each controller holds at most one dialog, creates it on
 * the first dialog() call and drops it when it is hidden, so the next call starts a new one. The
 * send and ask lists are recomputed from the player's friends and the rewards service at every
 * fill, while the invite list is a copy taken once and narrowed by the ids invited since.
 * Notifications and service callbacks refill an open dialog. Callbacks that may outlive the ask or
 * invite controller check a shared flag that its destructor clears.
 */
#include "app/selector/SelectorControllers.h"

#include <algorithm>

#include "app/LoginRecord.h"
#include "dialogs/rewards/IRewardsService.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "configuration/GameType.h"
#include "core/localization/Localization.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/selector/InviteFriendsDialog.h"
#include "dialogs/selector/SendCoinsDialog.h"
#include "player/Player.h"
#include "social/BaseSocialManager.h"
#include "social/SocialNotifications.h"

namespace game {

namespace {

// Reads a field as text whether it is stored as a string or an integer, so a uid of 42 and one of
// "42" compare equal. A missing key, a non-object record or a value of another type gives an empty
// string.
std::string text(const runtime::Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return {};
    const runtime::Json& value = record[key];
    return value.is_string() ? value.get<std::string>() : value.is_number_integer() ? value.dump() : std::string();
}

// Whether `list` holds a record of `type` whose `field` is `uid`.
bool holds(const runtime::Json& list, const char* type, const char* field, const std::string& uid) {
    // An empty uid never matches. Without this test, a friend lacking a uid would equal a record
    // lacking the field, since text() gives "" for both.
    if (!list.is_array() || uid.empty()) return false;
    for (const auto& entry : list)
        if (text(entry, "type") == type && text(entry, field) == uid) return true;
    return false;
}

// Static storage lets callers hold a reference to the empty array when there is no rewards
// service.
const runtime::Json& emptyList() {
    static const runtime::Json empty = runtime::Json::array();
    return empty;
}

// Stricter than text(): only non-empty strings are kept, so ["7", 8, ""] gives just "7".
std::vector<std::string> idsOf(const runtime::Json& list) {
    std::vector<std::string> ids;
    if (!list.is_array()) return ids;
    for (const auto& id : list)
        if (id.is_string() && !id.get<std::string>().empty()) ids.push_back(id.get<std::string>());
    return ids;
}

}  // namespace

// --- send coins -------------------------------------------------------------------

SendCoinsController::SendCoinsController(SelectorServices services) : services_(std::move(services)) {}

SendCoinsController::~SendCoinsController() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler SendCoinsController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<SendCoinsController> handlers{
        {"onCoinsSended", SocialNotifications::SOCIAL_SMALL_BONUS_SENT, &SendCoinsController::onCoinsSended}};
    return handlers.bind(*this, method);
}

// Without a player the result is empty; without a rewards service nobody counts as served and the
// whole tab is returned. With friends 5 and 6 and a small_request to "5", only 6 is left.
std::vector<runtime::Json> SendCoinsController::notServedFriends(bool appFriends) const {
    std::vector<runtime::Json> left;
    if (!services_.player) return left;
    IRewardsService* rewards = services_.rewards ? services_.rewards() : nullptr;
    const runtime::Json& sent = rewards ? rewards->requestsFromUser() : emptyList();
    for (const auto& friendRecord : appFriends ? services_.player->appFriends() : services_.player->notAppFriends())
        if (!holds(sent, "small_request", "to_user", text(friendRecord, "uid"))) left.push_back(friendRecord);
    return left;
}

void SendCoinsController::fill() {
    if (dialog_) dialog_->fillTempItems(notServedFriends(true), notServedFriends(false));
}

// Repeated calls while the dialog is open return the same object, refilled. The observer is added
// with the dialog and removed when it is hidden, so there is one registration per dialog and none
// in between.
std::shared_ptr<SendCoinsDialog> SendCoinsController::dialog() {
    if (!dialog_) {
        dialog_ = std::make_shared<SendCoinsDialog>(
            [this](const std::vector<std::string>& ids) {
                IRewardsService* rewards = services_.rewards ? services_.rewards() : nullptr;
                if (!ids.empty() && rewards) rewards->sendToFriends(ids);
            },
            services_.singleSelect);
        hidden_ = makeHiddenHandler([this](IDialog&) {
            dialog_.reset();
            NotificationCenter::removeObserver(SocialNotifications::SOCIAL_SMALL_BONUS_SENT.name(), *this, "onCoinsSended");
        });
        dialog_->addHiddenHandler(hidden_);
        NotificationCenter::addObserver(SocialNotifications::SOCIAL_SMALL_BONUS_SENT.name(), *this, "onCoinsSended");
    }
    fill();
    return dialog_;
}

// The ids in the payload are not used: the lists are rebuilt from the rewards service's requests,
// so those must already include the new gifts when this runs.
void SendCoinsController::onCoinsSended(const runtime::Json&) { fill(); }

bool SendCoinsController::isNeedToShowStartupDialog() {
    return !notServedFriends(true).empty() || !notServedFriends(false).empty();
}

std::shared_ptr<IDialog> SendCoinsController::createStartupDialog() { return dialog(); }

// --- ask friends ------------------------------------------------------------------

AskFriendsDialogController::AskFriendsDialogController(SelectorServices services) : services_(std::move(services)) {
    NotificationCenter::addObserver(PlayerNotifications::ALL_FRIENDS_GOT.name(), *this, "onFriendsFetched");
}

AskFriendsDialogController::~AskFriendsDialogController() {
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler AskFriendsDialogController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AskFriendsDialogController> handlers{
        {"onFriendsFetched", &AskFriendsDialogController::onFriendsFetched}};
    return handlers.bind(*this, method);
}

bool AskFriendsDialogController::coinsGame() const {
    return services_.coinsGame ? *services_.coinsGame : GameType::isCoinsGame();
}

// In the coins game only an earlier big_request hides a friend. In the lives game an ask_life
// hides one, and so does a life_reward received from that friend, even if the friend was never
// asked.
std::vector<runtime::Json> AskFriendsDialogController::getNotAskedFriends(bool appFriends) const {
    std::vector<runtime::Json> left;
    if (!services_.player) return left;
    IRewardsService* rewards = services_.rewards ? services_.rewards() : nullptr;
    const runtime::Json& asked = rewards ? rewards->requestsFromUser() : emptyList();
    const runtime::Json& received = rewards ? rewards->rewards() : emptyList();
    const bool coins = coinsGame();
    for (const auto& friendRecord : appFriends ? services_.player->appFriends() : services_.player->notAppFriends()) {
        const std::string uid = text(friendRecord, "uid");
        if (holds(asked, coins ? "big_request" : "ask_life", "to_user", uid)) continue;
        if (!coins && holds(received, "life_reward", "from_user", uid)) continue;
        left.push_back(friendRecord);
    }
    return left;
}

// Listens for one notification only. Later openings need no observer, because dialog() calls
// fill(), which tests the player's state again.
void AskFriendsDialogController::onFriendsFetched() {
    NotificationCenter::removeObserver(PlayerNotifications::ALL_FRIENDS_GOT.name(), *this, "onFriendsFetched");
    fill();
}

void AskFriendsDialogController::fill() {
    if (!dialog_) return;
    // The lists are shown only once the player has all friends; until then the dialog stays in its
    // loading state instead of showing a partial list.
    if (services_.player && services_.player->allFriendsGot()) {
        dialog_->setLoading(false);
        dialog_->fillTempItems(getNotAskedFriends(true), getNotAskedFriends(false));
    } else {
        dialog_->setLoading(true);
    }
}

std::shared_ptr<AskFriendsDialog> AskFriendsDialogController::dialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        dialog_ = std::make_shared<AskFriendsDialog>(
            [this, alive](const std::vector<std::string>& ids) {
                IRewardsService* rewards = services_.rewards ? services_.rewards() : nullptr;
                if (ids.empty() || !rewards) return;
                // The answer can arrive after the controller is gone, so the flag is tested before
                // fill() touches a member. The returned ids are ignored, as fill() reads the
                // requests again.
                rewards->askFriends(ids, [this, alive](const std::vector<std::string>&) {
                    if (alive.lock() && *alive.lock()) fill();
                });
            },
            services_.coinsGame, services_.singleSelect);
        hidden_ = makeHiddenHandler([this](IDialog&) { dialog_.reset(); });
        dialog_->addHiddenHandler(hidden_);
    }
    fill();
    return dialog_;
}

// --- invite -------------------------------------------------------------------------

InviteFriendsController::InviteFriendsController(SelectorServices services) : services_(std::move(services)) {
    NotificationCenter::addObserver(SocialNotifications::FRIENDS_INVITE_REQUEST.name(), *this, "onInviteRequest");
    NotificationCenter::addObserver(PlayerNotifications::ALL_FRIENDS_GOT.name(), *this, "onFriendsFetched");
}

InviteFriendsController::~InviteFriendsController() {
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler InviteFriendsController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<InviteFriendsController> handlers{
        {"onInviteRequest", SocialNotifications::FRIENDS_INVITE_REQUEST, &InviteFriendsController::onInviteRequest},
        {"onFriendsFetched", &InviteFriendsController::onFriendsFetched}};
    return handlers.bind(*this, method);
}

// A payload without usable ids becomes an empty list, which invite() treats like no list at all:
// it picks the friends itself.
void InviteFriendsController::onInviteRequest(const runtime::Json& ids) { invite(idsOf(ids)); }

// Starts from the full invitable_ copy each time and keeps its order: with friends 1, 2, 3 and 2
// invited, notInvited_ becomes 1, 3. Before the copy exists, notInvited_ stays unset, which
// dialog() reads as still loading.
void InviteFriendsController::filterNotInvited() {
    if (!invitable_) return;
    std::vector<runtime::Json> left;
    for (const auto& friendRecord : *invitable_)
        if (!invited_.count(text(friendRecord, "uid"))) left.push_back(friendRecord);
    notInvited_ = std::move(left);
}

void InviteFriendsController::onFriendsFetched() {
    // Reached from the notification and from dialog(). It goes on only when all friends are known
    // and no copy was taken yet, so the body runs at most once.
    if (!services_.player || !services_.player->allFriendsGot() || invitable_) return;
    if (watchingFriends_) NotificationCenter::removeObserver(PlayerNotifications::ALL_FRIENDS_GOT.name(), *this, "onFriendsFetched");
    watchingFriends_ = false;
    invitable_ = services_.player->notAppFriends();
    filterNotInvited();
    if (dialog_) {
        dialog_->setLoading(false);
        dialog_->fillItems(*notInvited_);
    }
}

std::shared_ptr<InviteFriendsDialog> InviteFriendsController::dialog() {
    // An open dialog is returned without a refill, since onFriendsFetched() and onInvited() update
    // it when the list changes.
    if (dialog_) return dialog_;
    if (!invitable_) onFriendsFetched();  // the lists may have come before the first request
    // Created after the fetch attempt above, so dialog_ is still null there and the list is filled
    // once, below.
    dialog_ = std::make_shared<InviteFriendsDialog>(services_.coinsGame, services_.singleSelect);
    hidden_ = makeHiddenHandler([this](IDialog&) { dialog_.reset(); });
    dialog_->addHiddenHandler(hidden_);
    if (notInvited_) {
        dialog_->setLoading(false);
        dialog_->fillItems(*notInvited_);
    } else {
        dialog_->setLoading(true);
    }
    return dialog_;
}

void InviteFriendsController::invite(std::optional<std::vector<std::string>> ids) {
    if (services_.network && !services_.network->isAvailable()) {
        std::weak_ptr<bool> alive = alive_;
        // The callback starts invite() over with the same ids, so the connection is checked again
        // and the limits are applied at that time.
        services_.network->alertNoInternet([this, alive, ids] {
            if (auto a = alive.lock(); a && *a) invite(ids);
        });
        return;
    }
    BaseSocialManager* social = services_.social ? services_.social() : nullptr;
    std::vector<std::string> list = ids.value_or(std::vector<std::string>{});
    // Ids given by the caller are cut to the first maxNotifyFriendsCount(): with a limit of 2, the
    // ids 1, 2, 3 become 1, 2.
    if (social && list.size() > social->maxNotifyFriendsCount()) list.resize(social->maxNotifyFriendsCount());
    requestIds_ = list;
    if (list.empty() && services_.player && social) {
        const auto& others = services_.player->notAppFriends();
        // The limit counts positions looked at, not ids found: with a count of 3 and one friend
        // lacking a uid, two ids go out.
        const std::size_t count = std::min<std::size_t>(others.size(), social->maxInviteFriendsCount());
        for (std::size_t i = 0; i < count; ++i)
            if (const std::string uid = text(others[i], "uid"); !uid.empty()) list.push_back(uid);
        requestIds_ = list;
    }
    // Nobody to invite: nothing goes to the network, and the button is free again.
    if (list.empty() || !social) {
        if (dialog_) dialog_->setSendButtonEnabled(true);
        return;
    }
    // Stays disabled until onInvited() enables it, which happens for an empty answer too.
    if (dialog_) dialog_->setSendButtonEnabled(false);
    std::weak_ptr<bool> alive = alive_;
    social->inviteFriends(loc("viral_invite"), list, [this, alive](const SocialIds& invited) {
        if (auto a = alive.lock(); a && *a) onInvited(invited);
    });
}

// An empty answer marks nobody as invited and only frees the button. Otherwise both the reported
// and the requested ids are marked, while the server gets just the reported ones: for a request of
// 1, 2 answered with 1, the server receives 1 and both friends leave the list.
void InviteFriendsController::onInvited(const std::vector<std::string>& ids) {
    if (!ids.empty()) {
        for (const auto& id : ids) invited_.insert(id);
        if (BackendFriendsProxy* proxy = services_.friendsProxy ? services_.friendsProxy() : nullptr)
            proxy->sendInvitedFriends(ids);
        for (const auto& id : requestIds_) invited_.insert(id);
        // Must follow both insert loops, or requested friends that the answer did not name would
        // stay in the refilled dialog.
        filterNotInvited();
        if (dialog_ && notInvited_) dialog_->fillItems(*notInvited_);
        runtime::Json posted = runtime::Json::array();
        for (const auto& id : ids) posted.push_back(id);
        for (const auto& id : requestIds_) posted.push_back(id);
        NotificationCenter::post(SocialNotifications::FRIENDS_INVITED, posted);
    }
    if (dialog_) dialog_->setSendButtonEnabled(true);
}

// Looks at the player's current list, not at invitable_ or invited_, so it can answer before any
// dialog has been built.
bool InviteFriendsController::isNeedToShowStartupDialog() {
    return services_.player && !services_.player->notAppFriends().empty();
}

std::shared_ptr<IDialog> InviteFriendsController::createStartupDialog() { return dialog(); }

}  // namespace game
