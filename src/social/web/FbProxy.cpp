/*
 * Drives Facebook through the web page around the game: requests go out as named page calls, and
 * the page's answers come back as named events that are checked, turned into records and passed to
 * socialManager(). connect() comes first, since its success fills the permissions and installs the
 * listeners that payments, posts, invitations and user lookups are answered through. The
 * permissions decide whether friends are asked for at all, and appFriends_, cache_ and the lists
 * of asked ids carry state from one call to a later one. Requests the player came through are
 * collected separately, from parseNotificationParams() to finishRequests().
 */
#include "social/web/FbProxy.h"

#include <algorithm>
#include <cctype>

#include "core/bug_tracker/BugTracker.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "core/logger/Logger.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"

namespace game {

namespace {

using runtime::Json;
using pagevalues::arg;
using pagevalues::requestData;
using pagevalues::text;

// `user` must be an object, since value() throws on anything else; both callers check that first.
// The fields are read with Json defaults, so one of an unexpected type does not throw either.
std::optional<std::string> pictureOf(const Json& user) {
    const Json picture = user.value("picture", Json());
    if (!picture.is_object()) return std::nullopt;
    const Json data = picture.value("data", Json());
    if (!data.is_object() || data.value("is_silhouette", Json(false)) == Json(true)) return std::nullopt;
    const std::string url = text(data.value("url", Json()));
    if (url.empty()) return std::nullopt;
    return url;
}

// The picture is read by pictureOf(): Facebook marks a user without one as a silhouette.
constexpr pagevalues::UserFields USER_RECORD{.uid = "id", .firstName = "first_name", .lastName = "last_name", .namesAlways = true};

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

FbProxy::FbProxy(BaseSocialManager& manager, const PageEnv& env, std::string key, bool requestEmail,
                 std::optional<std::string> uploadUrl)
    : PageProxy(manager, env), key_(std::move(key)), requestEmail_(requestEmail), uploadUrl_(std::move(uploadUrl)) {}

// Anything but an object gives an empty record. The email is set only when the page sent one,
// while the locale is always set.
Json FbProxy::userRecord(const Json& user) {
    Json r = Json::object();
    if (!user.is_object()) return r;
    pagevalues::putUserFields(user, USER_RECORD, r);
    r[UIF::locale] = text(user.value("locale", Json()));
    if (user.contains("email")) r[UIF::email] = text(user["email"]);
    // A user without the currency record simply has no currency fields.
    const Json currency = user.value("currency", Json());
    if (currency.is_object()) {
        r[UIF::currency] = text(currency.value("user_currency", Json()));
        r["currency_exchange_factor"] = currency.value("usd_exchange_inverse", Json());
    }
    if (auto photo = pictureOf(user)) r[UIF::photoURL] = *photo;
    // Always set here, and a missing gender reads as female; friendRecord() leaves the field out
    // instead.
    r[UIF::gender] = user.value("gender", Json()) == Json("male") ? UIF::male : UIF::female;
    return r;
}

// A user without an acceptable id gives no record, and the callers skip it, so each friend record
// has a uid.
std::optional<Json> FbProxy::friendRecord(const Json& user) {
    if (!user.is_object()) return std::nullopt;
    const auto id = claimedId(user.value("id", Json()));
    if (!id) return std::nullopt;
    Json r{{UIF::uid, *id}, {UIF::name, text(user.value("name", Json()))}};
    if (user.contains("gender")) r[UIF::gender] = user["gender"] == Json("male") ? UIF::male : UIF::female;
    if (auto photo = pictureOf(user)) r[UIF::photoURL] = *photo;
    return r;
}

void FbProxy::applyPermissions(const Json& answer) {
    // Each answer replaces the whole state, so a permission missing from the new answer is no
    // longer held, and an answer without a list clears everything. With user_friends granted and
    // email declined, friendsAllowed_ ends true and emailAllowed_ false.
    granted_.clear();
    declined_.clear();
    const Json data = answer.is_object() ? answer.value("data", Json()) : Json();
    if (data.is_array())
        for (const Json& p : data) {
            if (!p.is_object()) continue;
            const std::string name = text(p.value("permission", Json()));
            if (name.empty()) continue;
            (p.value("status", Json()) == Json("declined") ? declined_ : granted_).push_back(name);
        }
    friendsAllowed_ = has(granted_, "user_friends");
    emailAllowed_ = has(granted_, "email");
}

// Runs `accept` at once when nothing is missing; otherwise the page asks the player for the
// missing names only. With email granted and {"user_friends", "email"} needed, the dialog is asked
// for "user_friends".
void FbProxy::doFBAction(const std::vector<std::string>& needed, std::function<void()> accept,
                         std::function<void()> reject) {
    std::string missing;
    for (const std::string& name : needed)
        if (!has(granted_, name)) missing += (missing.empty() ? "" : ",") + name;
    if (missing.empty()) {
        if (accept) accept();
        return;
    }
    // Run with the answer's permissions applied (true), or on the window's error or time-out (false).
    permissionCallback_ = [this, needed, accept, reject](bool answered) {
        bool all = answered;
        // The full list is checked again, because the player can close the dialog with some of the
        // permissions declined.
        for (const std::string& name : needed) all = all && has(granted_, name);
        if (all && accept) accept();
        if (!all && reject) reject();
    };
    calls().request("permissions", "openPermissionsDialogFB", Json::array({missing}),
                    {"fbAppPermissionsGot", "fbAppPermissionsError"}, [this] { endPermissionGate(false); });
}

void FbProxy::endPermissionGate(bool answered) {
    // Taken out before it runs, so a late answer or time-out finds nothing to call, and a gate
    // opened from inside the callback is not wiped afterwards.
    auto gate = std::move(permissionCallback_);
    permissionCallback_ = nullptr;
    if (gate) gate(answered);
}

void FbProxy::connect() {
    // Permissions are applied and the other listeners installed before the manager hears of the
    // connection, because onConnected() may go straight on to calls that depend on both.
    calls().listen("fbConnected", [this](const Json& args) {
        applyPermissions(arg(args, 0));
        addExternalCallbacks();
        socialManager().onConnected();
    });
    calls().listen("fbConnectionError", [this](const Json&) { socialManager().onConnectionError(nullptr); });
    const std::string permissions = requestEmail_ ? "user_friends,email" : "user_friends";
    // Only the time-out carries a description; an error reported by the page reaches the manager
    // as null.
    calls().request("connect", "connectToFB", Json::array({key_, permissions}), {"fbConnected", "fbConnectionError"},
                    [this] { socialManager().onConnectionError(Json{{"description", SocialProxyErrorType::TIMEOUT}}); });
}

void FbProxy::getUserData() {
    calls().listen("fbUserInfoGot", [this](const Json& args) {
        // ownId_ is handed over by address along with the record; notifyFriends() later writes it
        // into the data of a request.
        passOwnRecord(userRecord(arg(args, 0)), &ownId_);
    });
    calls().listen("fbUserInfoError", [this](const Json&) { socialManager().onUserInfoReceivingError(nullptr); });
    std::string fields = USER_FIELDS;
    // Asked for only when granted, which connect() has settled by now, so this call belongs after
    // the connection.
    if (has(granted_, "email")) fields += ",email";
    calls().request("user", "getCurrentUserInfoFb", Json::array({fields}), {"fbUserInfoGot", "fbUserInfoError"},
                    [this] { socialManager().onUserInfoReceivingError(nullptr); });
}

void FbProxy::requireAppFriends() {
    // Without the permission the answer is an empty list and not an error, and the page is not
    // called.
    if (!friendsAllowed_) {
        socialManager().onAppFriendsReceived(Json::array());
        return;
    }
    calls().listen("fbAppFriendsGot", [this](const Json& args) {
        // Each request lists the app friends afresh, so a second one repeats no one.
        appFriends_ = Json::array();
        const Json list = arg(args, 0);
        if (list.is_array())
            for (const Json& u : list)
                if (auto r = friendRecord(u)) appFriends_.push_back(std::move(*r));
        // The list is also kept in appFriends_, because requireAllFriends() appends it to its own
        // result.
        socialManager().onAppFriendsReceived(appFriends_);
    });
    calls().listen("fbAppFriendsError", [this](const Json& args) { socialManager().onAppFriendsReceivingError(arg(args, 0)); });
    calls().request("appFriends", "getAppFriendsFb", Json::array({FRIEND_FIELDS}), {"fbAppFriendsGot", "fbAppFriendsError"},
                    [this] { socialManager().onAppFriendsReceivingError(Json{{"message", "timeout"}}); });
}

void FbProxy::requireAllFriends() {
    if (!friendsAllowed_) {
        socialManager().onAllFriendsReceived(Json::array());
        return;
    }
    // Invitable friends come first, then the app friends of the last requireAppFriends() answer.
    // If none has arrived yet, the result holds the invitable friends alone.
    calls().listen("fbInvitableFriendsGot", [this](const Json& args) {
        Json all = Json::array();
        const Json list = arg(args, 0);
        if (list.is_array())
            for (const Json& u : list)
                if (auto r = friendRecord(u)) all.push_back(std::move(*r));
        for (const Json& f : appFriends_) all.push_back(f);
        socialManager().onAllFriendsReceived(all);
    });
    calls().listen("fbInvitableFriendsError",
                   [this](const Json& args) { socialManager().onAllFriendsReceivingError(arg(args, 0)); });
    calls().request("friends", "getInvitableFriendsFb", Json::array({FRIEND_FIELDS}),
                    {"fbInvitableFriendsGot", "fbInvitableFriendsError"},
                    [this] { socialManager().onAllFriendsReceivingError(Json{{"message", "timeout"}}); });
}

void FbProxy::requestUserData(const std::string& socialId) {
    // A known user is answered inside this call, before it returns, so the caller must be prepared
    // for onUserDataResponse() at once.
    auto it = cache_.find(socialId);
    if (it != cache_.end()) {
        socialManager().onUserDataResponse(socialId, it->second);
        return;
    }
    // No answer events are named here, because fbUserDataGot serves all lookups; its handler
    // settles the one whose key, "lookup:" and the id, matches. On a time-out the manager gets a
    // record with an empty name, which is not cached, so a later call asks again.
    calls().request("lookup:" + socialId, "requestUserDataFb", Json::array({socialId, LOOKUP_FIELDS}), {},
                    [this, socialId] { socialManager().onUserDataResponse(socialId, Json{{UIF::uid, socialId}, {UIF::name, ""}}); });
}

// Returns the ids really asked for, without empty, cached and repeated ones: {"7", "", "7", "9"}
// with "9" cached gives {"7"}. Nothing is returned when the page call cannot be sent.
SocialIds FbProxy::cacheUserData(const SocialIds& socialIds) {
    SocialIds asked;
    for (const std::string& id : socialIds)
        if (!id.empty() && !cache_.count(id) && std::find(asked.begin(), asked.end(), id) == asked.end()) asked.push_back(id);
    if (asked.empty()) return asked;
    std::weak_ptr<bool> alive = alive_;
    if (!calls().send("requestMultipleUserDataFb", Json::array({asked, LOOKUP_FIELDS}))) return {};
    // A user the page never sends ends with an empty name once the time is up.
    timers().setTimeout(
        [this, alive, asked] {
            if (alive.expired()) return;
            // Only ids still missing from the cache are reported; the others were answered by
            // fbUserDataGot as they came.
            for (const std::string& id : asked)
                if (!cache_.count(id)) socialManager().onUserDataResponse(id, Json{{UIF::uid, id}, {UIF::name, ""}});
        },
        PageCalls::ANSWER_TIMEOUT_MS);
    return asked;
}

// Installs the listeners for events that can arrive at any time after the connection, including
// those that end the requests made by the methods below.
void FbProxy::addExternalCallbacks() {
    PageCalls& c = calls();
    c.listen("fbAppPermissionsGot", [this](const Json& args) {
        applyPermissions(arg(args, 0));
        endPermissionGate(true);
    });
    c.listen("fbAppPermissionsError", [this](const Json&) { endPermissionGate(false); });
    c.listen("fbPaymentConfirmed", [this](const Json&) { socialManager().onPaymentSucceded(); });
    c.listen("fbPaymentError", [this](const Json&) { socialManager().onPaymentDenied(); });
    c.listen("fbFriendsNotified", [this](const Json& args) {
        // The answer is matched against the friends asked for before that list is cleared. Once it
        // is cleared, a repeated event reports nobody.
        const SocialIds reached = askedOf(arg(args, 0), notifyAsked_);
        notifyAsked_.clear();
        socialManager().onFriendsNotified(reached);
    });
    c.listen("fbFriendsInvitedHandler", [this](const Json& args) {
        const SocialIds reached = askedOf(arg(args, 0), inviteAsked_);
        inviteAsked_.clear();
        socialManager().onFriendsInvited(reached);
    });
    c.listen("fbUserDataGot", [this](const Json& args) {
        // The record names its own user, so one listener can serve single lookups and the batches
        // of cacheUserData() alike.
        auto record = friendRecord(arg(args, 0));
        if (!record) return;
        const std::string id = (*record)[UIF::uid].get<std::string>();
        // Cached before the manager is told, so a request for the same user made from its handler
        // is answered from the cache.
        cache_[id] = *record;
        calls().settle("lookup:" + id);
        socialManager().onUserDataResponse(id, *record);
    });
    c.listen("fbUserDataGotError", [this](const Json& args) {
        const auto id = claimedId(arg(args, 0));
        if (!id) return;
        calls().settle("lookup:" + *id);
        // A failed lookup still gets a response, with an empty name, and stays out of the cache.
        socialManager().onUserDataResponse(*id, Json{{UIF::uid, *id}, {UIF::name, ""}});
    });
    c.listen("fbPostConfirmed", [this](const Json&) { socialManager().onPostConfirmed(); });
    c.listen("fbPostDenied", [this](const Json&) { socialManager().onPostDenied(); });
    c.listen("fbRequestDataGot", [this](const Json& args) { onRequest(arg(args, 0), arg(args, 1)); });
    // These page events get a listener that does nothing with them.
    for (const char* name : {"fbGetAlbumsGot", "fbGetAlbumsDenied", "fbCreateAlbumGot", "fbCreateAlbumDenied", "fbGetImageUrl"})
        c.listen(name, [](const Json&) {});
    c.listen("fbError", [](const Json& args) {
        // Replaced by an empty object when the page sent something else, so the reads and erase()
        // below always work on an object.
        const Json error = arg(args, 0).is_object() ? arg(args, 0) : Json::object();
        const Json origin = arg(args, 1);
        Log::w("FbProxy", "page error " + error.dump().substr(0, 2000));
        if (!BugTracker::isInitialized()) return;
        Json rest = error;
        // The code and the type have their own place in the report, so they are taken out of the
        // remaining text, and the trace id is left out altogether.
        for (const char* key : {"code", "type", "fbtrace_id"}) rest.erase(key);
        const std::string code = text(error.value("code", Json()));
        BugTracker::instance()->sendReport(
            BugTrackerError(code, text(error.value("type", Json())) + "#" + code, rest.dump(), std::nullopt,
                            origin.is_string() ? std::optional<std::string>(origin.get<std::string>()) : std::nullopt),
            Logger::instance().lastLogs(5));
    });
}

// Keeps the ids that were asked for, each once and in the order of the answer, so the page cannot
// report a friend nobody chose. Asked {"1", "2"} and answered ["2", "2", "5"] gives {"2"}; an
// answer that is not a list gives nobody.
SocialIds FbProxy::askedOf(const Json& answer, const SocialIds& asked) {
    SocialIds reached;
    if (!answer.is_array()) return reached;
    for (const Json& v : answer)
        if (auto id = claimedId(v))
            if (std::find(asked.begin(), asked.end(), *id) != asked.end() &&
                std::find(reached.begin(), reached.end(), *id) == reached.end())
                reached.push_back(*id);
    return reached;
}

void FbProxy::notifyFriends(const SocialIds& friendIds, const Json& notification, const std::optional<std::string>& customParams) {
    // An empty choice is denied at once and opens no window.
    if (friendIds.empty()) {
        socialManager().onFriendsNotifyDenied();
        return;
    }
    std::string message = notification.is_string() ? notification.get<std::string>() : notification.dump();
    // All double quotes are removed, those that dump() writes around keys and texts included:
    // {"text":"Hi"} goes out as {text:Hi}.
    message.erase(std::remove(message.begin(), message.end(), '"'), message.end());
    std::string data = "arg1=val1";
    if (customParams) {
        // Pieces are written as name=value with commas between, the form onRequest() splits again.
        // The receiving side does not rely on this friendId: it takes the sender from the
        // network's own field.
        data = requestData(*customParams) + ",friendId=" + ownId_;
    }
    // Stored before the request goes out, so an answer that comes at once is matched against this
    // call's friends.
    notifyAsked_ = friendIds;
    onWindowOpened();
    calls().request("notify", "notifyFriendsFb", Json::array({friendIds, message, data}), {"fbFriendsNotified"},
                    [this] { socialManager().onFriendsNotifyDenied(); });
}

void FbProxy::inviteFriends(const SocialIds& friendIds, const std::string& text) {
    // The answer is filtered through this list, as in notifyFriends(); a time-out reports the
    // invitation as denied.
    inviteAsked_ = friendIds;
    onWindowOpened();
    calls().request("invite", "inviteFriendsFb", Json::array({friendIds, text}), {"fbFriendsInvitedHandler"},
                    [this] { socialManager().onFriendsInviteDenied(); });
}

// Only the posting data reaches the page. A picture has to be inside it already, which is how the
// photo upload below passes its address on.
void FbProxy::makePost(const Json& postingData, const std::string&, const Json&) {
    onWindowOpened();
    calls().request("post", "makePostFb", Json::array({postingData}), {"fbPostConfirmed", "fbPostDenied"},
                    [this] { socialManager().onPostDenied(); });
}

void FbProxy::uploadPhotoOnSocialNetServerAndPost(const std::string&, const std::vector<uint8_t>& photo,
                                                  const Json& postingData) {
    // Held as a member so that the uploader outlives this call; a new upload replaces the one
    // before it.
    uploader_ = std::make_unique<PhotoUploader>(photo, "photo.jpg", "Filedata", http());
    std::weak_ptr<bool> alive = alive_;
    uploader_->successCallback([this, alive, postingData](const std::string& answer) {
        if (alive.expired()) return;
        // The answer is the stored picture's address: taken only as an https address.
        std::string address = answer;
        while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back()))) address.pop_back();
        if (!isHttpsAddress(address)) {
            Log::w("FbProxy", "the upload's answer is not an https address");
            socialManager().onCommitImageDenied();
            return;
        }
        // The stored picture and the post are reported separately: this confirms the upload, and
        // the post's own outcome follows through onPostConfirmed() or onPostDenied().
        socialManager().onCommitImageConfirmed();
        Json post = postingData.is_object() ? postingData : Json::object();
        // Overwrites any picture the posting data already named.
        post["picture"] = address;
        makePost(post, address, nullptr);
    });
    uploader_->errorCallback([this, alive] {
        if (!alive.expired()) socialManager().onCommitImageDenied();
    });
    // Started only after both callbacks are set, so neither outcome can be missed. An upload
    // address given to the constructor takes the place of the configured one.
    uploader_->upload(uploadUrl_ ? *uploadUrl_ : CommonConfig::uploadUrl());
}

void FbProxy::showPayment(const Json& paymentData) {
    onWindowOpened();
    // Only the payment's code is sent, or null when there is none. The outcome comes through the
    // payment listeners of addExternalCallbacks(), and a time-out counts as denied.
    calls().request("payment", "showPaymentFb", Json::array({paymentData.is_object() ? paymentData.value("code", Json()) : Json()}),
                    {"fbPaymentConfirmed", "fbPaymentError"}, [this] { socialManager().onPaymentDenied(); });
}

// --- requests the player came through ------------------------------------------------

void FbProxy::parseNotificationParams(const Json& launch, std::function<void(const Json&)> callback) {
    clearLaunchWrites();
    requests_ = Json::array();
    // What an earlier launch left behind is dropped, so its late answers no longer count.
    requestsAwaited_.clear();
    const auto ids = launchText(launch, "request_ids");
    if (ids)
        for (std::size_t from = 0; from <= ids->size() && requestsAwaited_.size() < MAX_REQUESTS;) {
            // Takes one piece of the comma-separated list: "11,22" is read as "11" and then "22".
            // The set keeps a repeated id once, so MAX_REQUESTS limits distinct ids.
            const std::size_t at = ids->find(',', from);
            if (auto id = claimedId(Json(ids->substr(from, at == std::string::npos ? std::string::npos : at - from))))
                requestsAwaited_.insert(*id);
            if (at == std::string::npos) break;
            from = at + 1;
        }
    // With nothing to wait for, the callback gets an empty list before this method returns.
    if (requestsAwaited_.empty()) {
        if (callback) callback(Json::array());
        return;
    }
    requestsCallback_ = std::move(callback);
    // A copy, because an answer that comes while the loop is sending makes onRequest() erase from
    // requestsAwaited_, which would invalidate the iterator of a loop over the set itself.
    const std::set<std::string> awaited = requestsAwaited_;
    for (const std::string& id : awaited) calls().send("getRequestDataFb", Json::array({id}));
    // The requests that never come are left out once the time is up.
    std::weak_ptr<bool> alive = alive_;
    timers().setTimeout(
        [this, alive] {
            // The callback is empty once all answers have come, because finishRequests() has taken
            // it, so the timer then does nothing.
            if (!alive.expired() && requestsCallback_) finishRequests();
        },
        PageCalls::ANSWER_TIMEOUT_MS);
}

void FbProxy::onRequest(const Json& idValue, const Json& request) {
    const auto id = claimedId(idValue);
    // Only a request of this launch counts, and each once.
    if (!id || !requestsAwaited_.erase(*id)) return;
    // Deleted for any awaited id, also when its answer is an error, so it does not come back with
    // the next launch.
    calls().send("deleteRequestFb", Json::array({*id}));
    if (request.is_object()) {
        Json record = Json::object();
        // An error answer still adds an empty record, while an answer that is not an object adds
        // none; either way the request no longer holds up the list.
        if (!request.contains("error")) {
            const std::string data = text(request.value("data", Json()));
            std::size_t from = 0;
            while (from <= data.size()) {
                const std::size_t at = data.find(',', from);
                const std::string piece = data.substr(from, at == std::string::npos ? std::string::npos : at - from);
                // The piece is split at its first equals sign, so "v_type=a=b" gives the value
                // "a=b", and a piece without one is skipped.
                const std::size_t eq = piece.find('=');
                if (eq != std::string::npos) {
                    const std::string name = piece.substr(0, eq), value = piece.substr(eq + 1);
                    // Only these two names are taken over: "v_source=mail,v_type=2,x=1" leaves x
                    // out. A value longer than MAX_PAGE_VALUE is dropped whole and not shortened.
                    if ((name == "v_source" || name == "v_type") && value.size() <= MAX_PAGE_VALUE) record[name] = value;
                }
                if (at == std::string::npos) break;
                from = at + 1;
            }
            // The sender is the one the network names, not what the request's data claims.
            const Json from2 = request.value("from", Json());
            if (from2.is_object())
                if (auto sender = claimedId(from2.value("id", Json()))) record["friendId"] = *sender;
        }
        requests_.push_back(std::move(record));
    }
    // The last awaited answer ends the wait early, without the timer.
    if (requestsAwaited_.empty()) finishRequests();
}

void FbProxy::finishRequests() {
    // Clearing the awaited ids makes onRequest() ignore answers that come after the time-out. The
    // callback is taken out before it runs, so it is called at most once for each launch.
    requestsAwaited_.clear();
    auto callback = std::move(requestsCallback_);
    requestsCallback_ = nullptr;
    if (callback) callback(requests_);
}

}  // namespace game
