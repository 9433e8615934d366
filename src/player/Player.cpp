/*
 * Takes the server's answers into the player's state and posts bindings and notifications for
 * listeners. updateProfile() brings in coins, lives, boosters and wild cards, and hands the lives
 * on to the LivesController made in the constructor. buyItem() goes the other way: it checks the
 * coins held here, asks the backend, and leaves the balance alone until a later profile brings the
 * new one. Friends come in two steps, setAppFriends() and then fillFriends(), which sorts its list
 * against the first.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "core/binding/Binding.h"
#include "core/bug_tracker/BugTracker.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/services/ZenDeskHelper.h"
#include "core/utils/ServerNumbers.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "model/analytics/RemoteLogsTracker.h"

namespace game {

namespace {

// A count of the profile answer, held to what the player's counters take.
uint32_t unsignedOf(const runtime::Json& v, const char* field) {
    return uint32_t(serverCount(v, 2147483647u, std::string("profile.") + field).value_or(0));
}

// Ids may come as text or as numbers: "42" and 42 both give the text 42, and null gives an empty
// text.
std::string textOf(const runtime::Json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump(); }

// updateSocialData() and clearSocialData() both walk this list, so a field added here is filled
// and reset alike.
const char* const kSocialFields[] = {"uid", "first_name", "last_name", "gender", "age", "country", "city",
                                     "locale", "currency", "photo", "email"};

}  // namespace

namespace {
// What was bought, as it was when it was sent.
class BoughtItem : public IBuyable {
public:
    explicit BoughtItem(const IBuyable& item)
        : price_(item.price()), type_(item.type()), id_(item.id()), count_(item.count()), logName_(item.logName()) {}
    Price price() const override { return price_; }
    std::string type() const override { return type_; }
    std::string id() const override { return id_; }
    uint32_t count() const override { return count_; }
    std::string logName() const override { return logName_; }

private:
    Price price_;
    std::string type_, id_;
    uint32_t count_;
    std::string logName_;
};
}  // namespace

Price RefillLivesPurchase::price() const { return free_ ? Price(0) : PricesStorage::refillLivesPrice(needed_); }

// The claim callback holds `this`, so the player must stay at one address; the backend and the
// clock are not owned and must stay valid while it lives.
Player::Player(IPlayerBackend* backend, const runtime::Clock& clock, runtime::Timers* timers) : backend_(backend) {
    lives_ = std::make_unique<LivesController>(
        backend_ ? LivesController::ClaimFunction([this] { backend_->claimFreeLive(); }) : LivesController::ClaimFunction(), clock,
        timers);
}

// Changes only what the answer names; a key left out keeps its old value. Listeners are told
// inside the loop, so they may run before later keys are applied.
void Player::updateProfile(const runtime::Json& profile) {
    if (!profile.is_object()) return;
    for (const auto& [key, value] : profile.items()) {
        if (key == "coins") {
            coins_.setValue(int64_t(unsignedOf(value, "coins")));
            Binding::fieldUpdated(*this, "coinsCount");
        } else if (key == "lives") {
            lives_->update(value);
        } else if (key == "boosters") {
            // The list is replaced whole: anything but an array leaves no boosters, and ids that
            // boosterKindOf() does not know are dropped.
            boosters_.clear();
            if (value.is_array())
                for (const auto& id : value)
                    if (id.is_string() && boosterKindOf(id.get<std::string>())) boosters_.push_back(id.get<std::string>());
            NotificationCenter::post(PlayerNotifications::BOOSTERS_UPDATED);
        } else if (key == "vmpt") {
            paymentType_ = textOf(value);
        } else if (key == "wildCards") {
            updateWildCards(unsignedOf(value, "wildCards"));
        } else if (key == "session_num") {
            sessionIdx_ = unsignedOf(value, "session_num");
        } else if (key == "userId") {
            userId_ = textOf(value);
            // This build stands where the phones do: the server's id names the
            // player to the help desk, the remote-log tracker and error reports.
            ZenDeskHelper::setSocialId(userId_);
            RemoteLogsTracker::setUserId(userId_);
            if (BugTracker::isInitialized()) BugTracker::instance()->addStatField("social_id", userId_);
        }
    }
}

void Player::updateWildCards(uint32_t count) {
    wildCards_.setValue(int64_t(count));
    NotificationCenter::post(PlayerNotifications::WILD_CARDS_UPDATED);
}

void Player::useWildCard() {
    // At 0 the count stays 0 instead of wrapping, though the notification still goes out.
    const uint32_t count = wildCardsCount();
    updateWildCards(count == 0 ? 0 : count - 1);
}

void Player::useBooster(const std::string& id) {
    auto it = std::find(boosters_.begin(), boosters_.end(), id);
    if (it == boosters_.end()) return;
    // Takes out one unit: with ids a, a, b, using a leaves a, b. An id not owned returns above
    // without a notification.
    boosters_.erase(it);
    NotificationCenter::post(PlayerNotifications::BOOSTERS_UPDATED);
}

uint32_t Player::getBoosterAmount(const std::string& id) const {
    return uint32_t(std::count(boosters_.begin(), boosters_.end(), id));
}

bool Player::enoughResources(const Price& price) const {
    // Stays 0 for a currency other than coins and lives, so a positive price there is refused.
    int64_t available = 0;
    if (price.currency == Currency::COINS) available = coinsCount();
    else if (price.currency == Currency::LIVES) available = lives_->isInfiniteLives() ? 2147483647 : lives_->count();
    return available >= price.amount;
}

void Player::buyItem(const IBuyable& item, std::function<void(bool)> callback) {
    const Price price = item.price();
    // Refused here, the purchase reaches neither the server, the log nor the alert, and the
    // callback runs before buyItem() returns.
    if (!backend_ || price.currency != Currency::COINS || !enoughResources(price)) {
        if (callback) callback(false);
        return;
    }
    // The answer comes later: the log gets a copy of what was bought, not the caller's object.
    auto bought = std::make_shared<BoughtItem>(item);
    // The answer uses `this`, so the player must live until it arrives.
    backend_->buyItem(item, [this, bought, callback](bool success, const std::string& error) {
        if (!success) {
            Log::w("Player", "Buy item error: " + error);
            if (alert_) alert_(loc("error_title"), loc("purchase_error_message") + error);
        }
        if (paymentLog_) paymentLog_->buyItem(*bought);
        if (callback) callback(success);
    });
}

// A listed field missing from the record becomes null, so nothing of the previous user's profile
// stays behind.
void Player::updateSocialData(const SocialUser& user) {
    for (const char* field : kSocialFields)
        social_[field] = user.is_object() && user.contains(field) ? user[field] : runtime::Json();
    socialId_ = textOf(social_["uid"]);
    NotificationCenter::post(PlayerNotifications::SOCIAL_DATA_UPDATE);
}

void Player::clearSocialData() {
    for (const char* field : kSocialFields) social_[field] = runtime::Json();
    social_["age"] = 0;
    socialId_.clear();
    appFriends_.clear();
    notAppFriends_.clear();
    appFriendsGot_ = allFriendsGot_ = false;
}

const runtime::Json& Player::socialField(const std::string& name) const {
    static const runtime::Json none;
    auto it = social_.find(name);
    return it == social_.end() ? none : *it;
}

void Player::setAppFriends(std::vector<SocialUser> friends) {
    appFriends_ = std::move(friends);
    appFriendsGot_ = true;
    NotificationCenter::post(PlayerNotifications::APP_FRIENDS_GOT);
}

// Needs the app friends set first: with uids 1, 2, 3 in the full list and 2 among the app friends,
// 1 and 3 land in notAppFriends_. An app list set later does not redo the split.
void Player::fillFriends(std::vector<SocialUser> allFriends) {
    allFriends_ = std::move(allFriends);
    notAppFriends_.clear();
    for (const auto& user : allFriends_) {
        const runtime::Json uid = user.value("uid", runtime::Json());
        const bool isApp = std::any_of(appFriends_.begin(), appFriends_.end(),
                                       [&](const SocialUser& f) { return f.value("uid", runtime::Json()) == uid; });
        if (!isApp) notAppFriends_.push_back(user);
    }
    allFriendsGot_ = true;
    NotificationCenter::post(PlayerNotifications::ALL_FRIENDS_GOT);
}

std::optional<SocialUser> Player::getFriend(const std::string& socialId) const {
    // Compared as text, so a numeric uid 7 is found by "7". Only the list from fillFriends() is
    // searched.
    for (const auto& user : allFriends_)
        if (textOf(user.value("uid", runtime::Json())) == socialId) return user;
    return std::nullopt;
}

void Player::updateFriendsProgress(const runtime::Json& list) {
    progress_.initFriendsProgress(list);
    NotificationCenter::post(PlayerNotifications::FRIENDS_PROGRESS_FETCHED);
}

uint32_t Player::passedIn(const PlayerProgress& progress) {
    const LevelId current = progress.currentLevel();
    const uint32_t ordinal = IslandsStorage::getLevelOrdinalLevelId(current);
    // The levels before the current one count as passed, and the current one too once it has its
    // first star: ordinal 20 gives 19 without the star and 20 with it. Ordinal 0 is kept from
    // wrapping below zero.
    return (ordinal == 0 ? 0 : ordinal - 1) + (progress.levelStars(current).first() ? 1 : 0);
}

uint32_t Player::passedLevelsCount() const { return passedIn(progress_); }

uint32_t Player::passedExpertLevelsCount() const {
    // Until the expert progress has been read, the number given to setPassedExpertLevelsCount() is
    // used.
    return expertProgress_.isInited() ? passedIn(expertProgress_) : passedExpertLevels_;
}

runtime::Json Player::bindingField(std::string_view field) const {
    if (field == "coinsCount") return coinsCount();
    return nullptr;
}

}  // namespace game
