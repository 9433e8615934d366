/*
 * Sits between the social manager and the network strategy: requests go down with a field list,
 * and the answers are turned into user records before the manager's handlers receive them.
 * Connecting comes first, because the granted permissions decide whether friends are requested at
 * all and whether the email is among the profile fields. The profile answer leaves the player's
 * own id for later requests, and the app friends' answer leaves a list that the full friend list
 * is completed from. The callbacks capture `this`, so the proxy must outlive any answer still
 * pending.
 */
#include "social/facebook/FbMobileProxy.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "FbMobileProxy";
constexpr std::size_t MAX_TEXT = 1024;

bool has(const std::vector<std::string>& list, const char* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A text field of a network object, bounded; numbers written out.
std::string text(const runtime::Json& object, const char* key) {
    // A missing key, or a value that is neither text nor number, gives an empty string, so callers
    // test for emptiness instead of type. A numeric id 42 becomes "42" and can be compared with an
    // id held as text.
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    std::string value = it->is_string() ? it->get<std::string>() : it->is_number() ? it->dump() : std::string();
    if (value.size() > MAX_TEXT) value.resize(MAX_TEXT);
    return value;
}

// The picture's address, or none when it is the network's default picture.
std::optional<std::string> pictureOf(const runtime::Json& user) {
    // value() needs an object, so every level is checked before the next one is read; a malformed
    // answer ends as "no picture".
    if (!user.is_object()) return std::nullopt;
    const runtime::Json picture = user.value("picture", runtime::Json());
    if (!picture.is_object()) return std::nullopt;
    const runtime::Json data = picture.value("data", runtime::Json());
    if (!data.is_object()) return std::nullopt;
    const runtime::Json silhouette = data.value("is_silhouette", runtime::Json());
    // Only a boolean true marks the default picture. With the flag missing or of another type, the
    // address is still used.
    if (silhouette.is_boolean() && silhouette.get<bool>()) return std::nullopt;
    const std::string url = text(data, "url");
    if (url.empty()) return std::nullopt;
    return url;
}

// A string is taken as it is, because dump() would wrap it in quotes; null adds nothing to the log
// line.
std::string logForm(const runtime::Json& value) {
    if (value.is_null()) return {};
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

FbMobileProxy::FbMobileProxy(BaseSocialManager& manager, bool emailRequired, ISocialProxyStrategy& strategy)
    : AbstractSocialProxy(manager), facebook_(strategy) {
    // This is the list asked for, both when connecting and when logging in. What the player
    // granted is kept apart, in the two flags set by `onConnected`.
    permissionRequired_.push_back("user_friends");
    if (emailRequired) permissionRequired_.push_back("email");
}

std::vector<std::string> FbMobileProxy::profileFields() const {
    // The email is requested only once its permission was granted, so the list is complete only
    // after `onConnected` has run.
    std::vector<std::string> fields{"id", "first_name", "last_name", "gender", "currency", "locale", PICTURE_FIELD};
    if (emailAllowed_) fields.push_back("email");
    return fields;
}

std::vector<std::string> FbMobileProxy::appFriendFields() { return {"id", "name", "gender", PICTURE_FIELD}; }

std::vector<std::string> FbMobileProxy::userFields() { return {"id", "name", PICTURE_FIELD}; }

runtime::Json FbMobileProxy::friendRecord(const runtime::Json& user) {
    runtime::Json record{{UIF::uid, text(user, "id")}, {UIF::name, text(user, "name")}};
    // The gender key appears only if the network sent one, which lets readers tell "unknown" from
    // a value; `userFields` does not ask for it. Any value other than "male" is recorded as
    // female.
    if (user.is_object() && user.contains("gender"))
        record[UIF::gender] = text(user, "gender") == "male" ? UIF::male : UIF::female;
    if (auto photo = pictureOf(user)) record[UIF::photoURL] = *photo;
    return record;
}

runtime::Json FbMobileProxy::ownRecord(const runtime::Json& profile) {
    runtime::Json record = runtime::Json::object();
    const runtime::Json currency = profile.value("currency", runtime::Json());
    // For {"user_currency": "EUR", "usd_exchange_inverse": 0.9} the record gets "EUR" and 0.9. A
    // factor that is not a number becomes 1, and without a currency object the record falls back
    // to "USD" with factor 1.
    if (currency.is_object()) {
        record["currency"] = text(currency, "user_currency");
        const runtime::Json factor = currency.value("usd_exchange_inverse", runtime::Json());
        record["currency_exchange_factor"] = factor.is_number() ? factor : runtime::Json(1);
    } else {
        record["currency"] = "USD";
        record["currency_exchange_factor"] = 1;
    }
    // Kept beyond this record: `notifyFriends` puts the id into the request data, so that id is
    // empty until a profile has been received.
    socialId_ = text(profile, "id");
    record[UIF::uid] = socialId_;
    record[UIF::firstName] = text(profile, "first_name");
    record[UIF::lastName] = text(profile, "last_name");
    record[UIF::locale] = text(profile, "locale");
    // Email and picture are left out when empty, unlike the names and the locale, which are then
    // present as empty strings.
    if (const std::string email = text(profile, "email"); !email.empty()) record[UIF::email] = email;
    if (auto photo = pictureOf(profile)) record[UIF::photoURL] = *photo;
    record[UIF::gender] = text(profile, "gender") == "male" ? UIF::male : UIF::female;
    return record;
}

runtime::Json FbMobileProxy::bareRecord(const std::string& id) { return runtime::Json{{UIF::uid, id}, {UIF::name, ""}}; }

// --- connection ----------------------------------------------------------------------------

void FbMobileProxy::connect() {
    Log::app(LOG_TITLE, "connect to facebook using: " + facebook_.describe());
    // Two stages: a plain connect first, then a login only if that fails and the manager allows
    // login requests. Both successes meet in `onConnected`. If login is not allowed, the manager
    // gets a null error, which carries no message.
    facebook_.connect(
        permissionRequired_, [this](const std::vector<std::string>& granted) { onConnected(granted); },
        [this] {
            Log::app(LOG_TITLE, "connection error ");
            if (!socialManager().isLoginRequestAllowed()) {
                socialManager().onConnectionError(nullptr);
                return;
            }
            Log::app(LOG_TITLE, "login");
            facebook_.login(
                permissionRequired_, [this](const std::vector<std::string>& granted) { onConnected(granted); },
                [this] {
                    Log::app(LOG_TITLE, "login declined by user");
                    socialManager().onConnectionError(SocialProxyErrorType::ERROR_DECLINED_BY_USER);
                },
                [this](const runtime::Json& error) {
                    Log::w(LOG_TITLE, "login error " + logForm(error));
                    // Only a textual error is passed on; an error of any other type is logged
                    // above and reaches the manager as null.
                    socialManager().onConnectionError(error.is_string() ? error : runtime::Json());
                });
        });
}

void FbMobileProxy::onConnected(const std::vector<std::string>& permissions) {
    // Both flags are set before the manager is told, since its handler may request the profile or
    // friends straight away. Each connection overwrites them, so a permission no longer granted is
    // dropped.
    friendsAllowed_ = has(permissions, "user_friends");
    emailAllowed_ = has(permissions, "email");
    Log::app(LOG_TITLE, "connection success");
    socialManager().onConnected();
}

void FbMobileProxy::disconnect() { facebook_.logout(); }

void FbMobileProxy::getUserData() {
    Log::app(LOG_TITLE, "get user data");
    facebook_.getProfile(
        profileFields(),
        [this](const runtime::Json& profile) {
            Log::app(LOG_TITLE, "get user data success");
            socialManager().onUserDataReceived(ownRecord(profile));
        },
        [this](const runtime::Json&) {
            Log::w(LOG_TITLE, "get user profile error");
            socialManager().onUserInfoReceivingError(nullptr);
        });
}

// --- friends -------------------------------------------------------------------------------

void FbMobileProxy::requireAppFriends() {
    // Without the permission the answer is an empty list, given before the call returns. The
    // stored list is emptied too, so friends from an earlier connection cannot reappear in
    // `requireAllFriends`.
    if (!friendsAllowed_) {
        appFriends_ = runtime::Json::array();
        socialManager().onAppFriendsReceived(appFriends_);
        return;
    }
    Log::app(LOG_TITLE, "get app friends");
    facebook_.getGetAppFriends(
        appFriendFields(),
        [this](const runtime::Json& users) {
            Log::app(LOG_TITLE, "get app friends success");
            // Starting from an empty array makes a repeated request replace the list instead of
            // growing it. An answer that is not an array leaves it empty, while a failed request
            // keeps the previous list.
            appFriends_ = runtime::Json::array();
            if (users.is_array())
                for (const auto& user : users) appFriends_.push_back(friendRecord(user));
            socialManager().onAppFriendsReceived(appFriends_);
        },
        [this](const runtime::Json& failure) {
            Log::w(LOG_TITLE, "get app frineds error" + (failure.is_null() ? std::string() : " " + failure.dump()));
            socialManager().onAppFriendsReceivingError(failure);
        });
}

void FbMobileProxy::requireAllFriends() {
    if (!friendsAllowed_) {
        socialManager().onAllFriendsReceived(runtime::Json::array());
        return;
    }
    Log::app(LOG_TITLE, "get invitable friends");
    facebook_.getInvitableFriends(
        userFields(),
        [this](const runtime::Json& users) {
            Log::app(LOG_TITLE, "get invitable friends success");
            runtime::Json all = runtime::Json::array();
            if (users.is_array())
                for (const auto& user : users) all.push_back(friendRecord(user));
            // The network's answer holds the invitable friends, so those who play are added here:
            // 3 invitable and 2 playing give 5 records. `requireAppFriends` must have been
            // answered before this point, or they are missing.
            for (const auto& record : appFriends_) all.push_back(record);
            socialManager().onAllFriendsReceived(all);
        },
        [this](const runtime::Json& failure) {
            Log::w(LOG_TITLE, "get invitable friends error");
            socialManager().onAllFriendsReceivingError(failure);
        });
}

// --- user lookups --------------------------------------------------------------------------

runtime::Json FbMobileProxy::lookedUp(const std::string& askedId, const runtime::Json& user) {
    runtime::Json record = friendRecord(user);
    // An answer without an id yields an empty uid and normally fails this comparison as well. Only
    // records that pass are cached, so a wrong answer cannot stick to the asked id.
    if (record[UIF::uid] != askedId) {
        Log::w(LOG_TITLE, "a looked-up user names another id than the one asked: not taken");
        return bareRecord(askedId);
    }
    users_[askedId] = record;
    return record;
}

void FbMobileProxy::requestUserData(const std::string& socialId) {
    // A cached id is answered before the call returns, so callers must be ready for the response
    // at once. On a miss, success and failure both produce a response for the asked id.
    if (auto it = users_.find(socialId); it != users_.end()) {
        socialManager().onUserDataResponse(socialId, it->second);
        return;
    }
    facebook_.getUser(
        socialId, userFields(),
        [this, socialId](const runtime::Json& user) { socialManager().onUserDataResponse(socialId, lookedUp(socialId, user)); },
        [this, socialId](const runtime::Json&) { socialManager().onUserDataResponse(socialId, bareRecord(socialId)); });
}

SocialIds FbMobileProxy::cacheUserData(const SocialIds& socialIds) {
    SocialIds ids;
    // Drops empty ids, ids already cached and repeats: with "8" cached, {"5", "", "5", "8"}
    // becomes {"5"}. The returned list names the ids requested; no response is sent here for the
    // dropped ones.
    for (const std::string& id : socialIds)
        if (!id.empty() && !users_.count(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    if (ids.empty()) return {};
    facebook_.getUsers(
        ids, userFields(),
        [this, ids](const runtime::Json& answer) {
            // The answer is looked up by id, and the responses go out from the last id to the
            // first. An id absent from the answer gets the bare record, so each requested id is
            // responded to.
            for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
                const auto entry = answer.is_object() ? answer.find(*id) : answer.end();
                const runtime::Json record = answer.is_object() && entry != answer.end() ? lookedUp(*id, *entry)
                                                                                        : bareRecord(*id);
                socialManager().onUserDataResponse(*id, record);
            }
        },
        [this, ids](const runtime::Json&) {
            Log::w(LOG_TITLE, "cache users fail");
            for (const std::string& id : ids) socialManager().onUserDataResponse(id, bareRecord(id));
        });
    return ids;
}

// --- requests and invitations ---------------------------------------------------------------

void FbMobileProxy::inviteFriends(const SocialIds& friendIds, const std::string& invitationText) {
    facebook_.notifyFriends(friendIds, invitationText, {},
                            [this](const std::vector<std::string>& reached) { socialManager().onFriendsInvited(reached); });
}

void FbMobileProxy::notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                                  const std::optional<std::string>& customParams) {
    // Checked before `onWindowOpened`, so no window is announced when there is nobody to notify.
    if (friendIds.empty()) {
        socialManager().onFriendsNotifyDenied();
        return;
    }
    std::string data = "arg1=val1";
    if (customParams) {
        // The id added is the player's own, not a recipient's: with `socialId_` "42" the data ends
        // in ",friendId=42".
        data = pagevalues::requestData(*customParams) + ",friendId=" + socialId_;
    }
    onWindowOpened();
    std::string message = notification.is_string() ? notification.get<std::string>() : notification.dump();
    // Quotes are removed only from plain text, so say "hi" is sent as say hi. A dumped JSON value
    // needs its quotes to stay parseable.
    if (notification.is_string()) message.erase(std::remove(message.begin(), message.end(), '"'), message.end());
    facebook_.notifyFriends(friendIds, message, data,
                            [this](const std::vector<std::string>& reached) { socialManager().onFriendsNotified(reached); });
}

void FbMobileProxy::showNativeInviteDialog() {
    // The dialog's outcome is ignored; the manager only learns that it has closed.
    facebook_.showInviteDialog([this](const runtime::Json&) { socialManager().nativeInviteDialogClosed(); });
}

void FbMobileProxy::parseNotificationParams(const runtime::Json&, std::function<void(const runtime::Json&)> callback) {
    // The parameters are not read: the callback receives an empty array before the call returns,
    // and an empty callback is skipped.
    if (callback) callback(runtime::Json::array());
}

}  // namespace game
