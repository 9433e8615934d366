/*
 * Turns the manager's social requests into calls of the hosting page, and the page's callbacks
 * into notifications of the manager. An operation that expects an answer opens a request through
 * PageCalls, which ends in a listened callback or in the failure action given with it. Handlers
 * for payments, posts, permissions and photos are registered once the page reports okConnected, so
 * connect() has to come before those operations. Work of several steps, such as a photo post or a
 * verified status, parks its next step in a member callback that is emptied before it runs. The
 * launch methods at the end build records from the launch data alone.
 */
#include "social/web/OkProxy.h"

#include "core/logger/Log.h"
#include "core/save/ClientValuesStorage.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"

namespace game {

namespace {

using runtime::Json;
using pagevalues::arg;
using pagevalues::requestData;
using pagevalues::text;

// The city and the country are taken from `location` as they are, by OkProxy::userRecord.
constexpr pagevalues::UserFields USER_RECORD{.uid = "uid", .picture = "pic128x128", .placeholder = OkProxy::PLACEHOLDER};

// Splits a comma-separated list into the ids that claimedId accepts; refused pieces are left out
// silently, and empty text gives an empty list. With "12,,34" the loop sees "12", an empty piece
// and "34". It stops at 1000 ids, which bounds the list whatever the page sends.
SocialIds idList(const Json& value) {
    SocialIds ids;
    const std::string all = text(value);
    std::size_t from = 0;
    while (!all.empty() && from <= all.size() && ids.size() < 1000) {
        const std::size_t at = all.find(',', from);
        const std::string piece = all.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (auto id = PageProxy::claimedId(Json(piece))) ids.push_back(*id);
        if (at == std::string::npos) break;
        // The new start is at most all.size(), a position where substr still returns an empty
        // string instead of throwing, so a trailing comma yields one last empty piece.
        from = at + 1;
    }
    return ids;
}

// Picks one separator for the whole text: a comma if there is one, else "&", else ";". So
// "a=1&b=2" gives two pairs, while "a=1,b=x&y" is cut at the comma and b keeps "x&y". Pieces
// without "=" are dropped, and names may repeat in the result.
std::vector<std::pair<std::string, std::string>> customPairs(const std::string& args) {
    const std::string sep = args.find(',') != std::string::npos ? "," : args.find('&') != std::string::npos ? "&" : ";";
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t from = 0;
    while (from <= args.size()) {
        const std::size_t at = args.find(sep, from);
        const std::string piece = args.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            if (eq != std::string::npos) {
                // The value ends at a second "=": "k=v=w" gives the name "k" and the value "v",
                // and the rest is dropped.
                const std::size_t second = piece.find('=', eq + 1);
                pairs.emplace_back(piece.substr(0, eq),
                                   piece.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1));
            }
        }
        if (at == std::string::npos) break;
        from = at + sep.size();
    }
    return pairs;
}

// Gives the id in the launch's "referer" as a number, because the records carry friendId as a
// number. An id that claimedId refuses, or one that stoll cannot read or fit into a long long,
// gives nullopt, and the callers then leave friendId out.
std::optional<long long> referer(const Json& launch) {
    const auto id = PageProxy::claimedId(launch.is_object() ? launch.value("referer", Json()) : Json());
    if (!id) return std::nullopt;
    try {
        return std::stoll(*id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

OkProxy::OkProxy(BaseSocialManager& manager, const PageEnv& env) : PageProxy(manager, env) {}

// A user that is not an object is treated as an empty one, so a record is still returned;
// getUserData decides afterwards whether it has a usable uid.
Json OkProxy::userRecord(const Json& user) {
    // The record keeps the user object's own fields beside the ones it adds.
    const Json source = user.is_object() ? user : Json::object();
    Json r = source;
    pagevalues::putUserFields(source, USER_RECORD, r);
    const Json age = r.value("age", Json());
    // A missing or non-numeric age becomes 0, so the field is present with a number in it.
    r[UIF::age] = age.is_number() ? age.get<int64_t>() : 0;
    const Json location = r.value("location", Json());
    if (location.is_object()) {
        if (location.contains("country")) r[UIF::country] = location["country"];
        if (location.contains("city")) r[UIF::city] = location["city"];
    }
    return r;
}

// Unlike userRecord, this refuses a user without a valid uid, so friend lists and lookups never
// hold a record that can't be identified. The uid is replaced by the checked string form, which
// lets okUserDataGot read it as a string whatever type the page sent.
std::optional<Json> OkProxy::friendRecord(const Json& user) {
    if (!user.is_object()) return std::nullopt;
    const auto id = claimedId(user.value("uid", Json()));
    if (!id) return std::nullopt;
    Json r = user;
    r[UIF::uid] = *id;
    if (r.contains("pic128x128")) r[UIF::photoURL] = text(r["pic128x128"]);
    return r;
}

// Both listeners are set before the request, since the page may answer during the call itself. The
// failure action also runs when the page can't take the call, so that case reaches the manager as
// a time-out too.
void OkProxy::connect() {
    calls().listen("okConnectionError", [this](const Json& args) { socialManager().onConnectionError(arg(args, 0)); });
    calls().listen("okConnected", [this](const Json&) {
        socialManager().onConnected();
        addExternalCallbacks();
    });
    calls().request("connect", "connectToOK", Json::array(), {"okConnected", "okConnectionError"},
                    [this] { socialManager().onConnectionError(Json{{"description", SocialProxyErrorType::TIMEOUT}}); });
}

void OkProxy::getUserData() {
    calls().listen("okUserInfoGot", [this](const Json& args) {
        Json record = userRecord(arg(args, 0));
        // A record without a valid id is reported as an error here, because the request was
        // already settled when the page's callback arrived and its failure action can no longer
        // run.
        if (!claimedId(record[UIF::uid])) {
            socialManager().onUserInfoReceivingError(nullptr);
            return;
        }
        // Set before the manager is told, so that couldMakeUploadPost() already has its new value
        // while onUserDataReceived runs.
        hasPhoto_ = record.contains(UIF::photoURL);
        socialManager().onUserDataReceived(record);
    });
    calls().listen("okUserInfoError", [this](const Json& args) { socialManager().onUserInfoReceivingError(arg(args, 0)); });
    calls().request("user", "getCurrentUserInfo", Json::array({USER_FIELDS}), {"okUserInfoGot", "okUserInfoError"},
                    [this] { socialManager().onUserInfoReceivingError(Json{{"description", "timeout"}}); });
}

// The list of answers is empty because okUserDataGot serves lookups of different users: the
// callback's name alone doesn't tell which request it answers. Its handler finds the request by
// the uid instead. The id is part of the kind, so lookups of "42" and "43" can be open together,
// while a second one of "42" replaces the first.
void OkProxy::requestUserData(const std::string& socialId) {
    // The network has no failure answer for a lookup: the time-out gives the id alone.
    calls().request("lookup:" + socialId, "requestUserData", Json::array({socialId, LOOKUP_FIELDS}), {},
                    [this, socialId] { socialManager().onUserDataResponse(socialId, Json{{UIF::uid, socialId}}); });
}

// Gathers one page of friends and delivers the list after the last page. An empty accumulator
// means that no gathering is under way, and the page is ignored. Only an explicit false as the
// second argument announces more pages: (list, false), (list, false), (list, true) delivers once,
// after the third, and a missing flag also ends the list.
void OkProxy::friendsPage(std::optional<Json>& accumulator, const Json& args, bool app) {
    if (!accumulator) return;
    const Json page = arg(args, 0);
    if (page.is_array())
        for (const Json& user : page)
            if (auto r = friendRecord(user)) accumulator->push_back(std::move(*r));
    const Json last = arg(args, 1);
    if (last.is_boolean() && !last.get<bool>()) return;
    deliverFriends(app, takeGatheredFriends(accumulator, app));
}

// The application's friends and all friends have separate accumulators, callbacks and error names,
// so the pages of two gatherings that run together don't mix.
void OkProxy::requireAppFriends() {
    calls().listen("okAppFriendsGot", [this](const Json& args) { friendsPage(appFriends_, args, true); });
    requestPagedFriends(true, appFriends_, "okAppFriendsError", "getAppFriends", Json::array({FRIEND_FIELDS}));
}

void OkProxy::requireAllFriends() {
    calls().listen("okFriendsGot", [this](const Json& args) { friendsPage(friends_, args, false); });
    requestPagedFriends(false, friends_, "okFriendsError", "getFriends", Json::array({FRIEND_FIELDS}));
}

void OkProxy::requireGroups() {
    calls().listen("okGroupsGot", [this](const Json& args) { socialManager().onGroupsReceived(arg(args, 0)); });
    calls().listen("okGroupsGettingError", [this](const Json& args) { socialManager().onGroupsReceivingError(arg(args, 0)); });
    calls().request("groups", "getGroups", Json::array(), {"okGroupsGot", "okGroupsGettingError"},
                    [this] { socialManager().onGroupsReceivingError(Json{{"message", "timeout"}}); });
}

// Registers the callbacks that serve several operations or a chain of them. Each runs after
// PageCalls has settled the request it answers, so a handler may open a new request of the same
// kind.
void OkProxy::addExternalCallbacks() {
    PageCalls& c = calls();
    c.listen("okPaymentConfirmed", [this](const Json& args) { socialManager().onPaymentSucceded(arg(args, 0)); });
    c.listen("okPaymentError", [this](const Json& args) { socialManager().onPaymentError(arg(args, 0)); });
    c.listen("okPaymentDenied", [this](const Json&) { socialManager().onPaymentDenied(); });
    c.listen("okFriendsNotified", [this](const Json& args) { socialManager().onFriendsNotified(idList(arg(args, 0))); });
    c.listen("okFriendsNotificationDenied", [this](const Json&) { socialManager().onFriendsNotifyDenied(); });
    c.listen("okFriendsInvited", [this](const Json& args) { socialManager().onFriendsInvited(idList(arg(args, 0))); });
    c.listen("okFriendsInviteDenied", [this](const Json&) { socialManager().onFriendsInviteDenied(); });
    c.listen("okPostConfirmed", [this](const Json&) {
        // The page confirms a status with the same callback as a post. A waiting setStatus
        // therefore takes the answer first, and the manager hears of a post only when the slot is
        // empty. The slot is emptied explicitly because a moved-from std::function has an
        // unspecified state.
        if (auto status = std::move(statusSetting_)) {
            statusSetting_ = nullptr;
            status(true);
            return;
        }
        socialManager().onPostConfirmed();
    });
    c.listen("okPostDenied", [this](const Json&) {
        if (auto status = std::move(statusSetting_)) {
            statusSetting_ = nullptr;
            status(false);
            return;
        }
        socialManager().onPostDenied();
    });
    c.listen("okStatusGot", [this](const Json& args) {
        const Json status = arg(args, 0).is_string() ? arg(args, 0) : Json();
        // A pending read-back from setStatus takes the text; otherwise it goes to the manager as
        // the result of getStatus. A status that isn't a string reaches either of them as null.
        if (auto check = std::move(statusCheck_)) {
            statusCheck_ = nullptr;
            check(status);
            return;
        }
        socialManager().onStatusGot(status);
    });
    // The comparison is with the boolean true, so a number 1 or a string "true" counts as not
    // being a member.
    c.listen("okGroupMemberChecked", [this](const Json& args) { socialManager().onGroupMemberChecked(arg(args, 0) == Json(true)); });
    c.listen("okLikeClicked", [this](const Json&) { socialManager().onLikeClicked(); });
    c.listen("okUserDataGot", [this](const Json& args) {
        auto record = friendRecord(arg(args, 0));
        if (!record) return;
        const std::string id = (*record)[UIF::uid].get<std::string>();
        // An answer that came after the time-out, or that nobody asked for, has no open lookup
        // under its uid and is dropped, so a lookup is not reported twice.
        if (!calls().waiting("lookup:" + id)) return;
        // PageCalls could not settle this request by name, as it lists no answers. Without this
        // call the timer would still fire and send the bare id after the full record.
        calls().settle("lookup:" + id);
        socialManager().onUserDataResponse(id, *record);
    });
    // Empties the slot before calling the function, because the function may fill it again: in the
    // photo post, the answer of one check can lead to a second check that uses permissionCheck_.
    // Clearing after the call would wipe that new callback.
    auto answer = [](BoolFn& slot, bool value) {
        BoolFn fn = std::move(slot);
        slot = nullptr;
        if (fn) fn(value);
    };
    c.listen("okAskPermissionConfirmed", [this, answer](const Json&) { answer(permissionQuestion_, true); });
    c.listen("okAskPermissionDenied", [this, answer](const Json&) { answer(permissionQuestion_, false); });
    c.listen("okAskPermissionError", [this](const Json&) {
        // The question is dropped without being called, as calling it with false would store a
        // refusal that the player never gave.
        permissionQuestion_ = nullptr;
        socialManager().onGetPermissionDenied();
    });
    c.listen("okCheckPermissionConfirmed", [this, answer](const Json&) { answer(permissionCheck_, true); });
    c.listen("okCheckPermissionDenied", [this, answer](const Json&) { answer(permissionCheck_, false); });
    listenAlbumChain(ALBUM_CHAIN, [this](const Json& address) { onUploadUrl(address); });
    c.listen("okSavePhotoGot", [this](const Json& args) { onSaved(arg(args, 0)); });
    c.listen("okSavePhotoDenied", [this](const Json&) { socialManager().onCommitImageDenied(); });
}

void OkProxy::notifyFriends(const SocialIds& friendIds, const Json& notification,
                            const std::optional<std::string>& customParams) {
    // A text too long for the network is refused before any window opens.
    if (customParams && customParams->size() > MAX_CUSTOM_DATA) {
        Log::w("OkProxy", "the request's data is longer than " + std::to_string(MAX_CUSTOM_DATA) + " characters");
        socialManager().onFriendsNotifyDenied();
        return;
    }
    // Stands in for the data when the caller gives no parameters.
    std::string data = "arg1=val1";
    if (customParams) data = requestData(*customParams);
    onWindowOpened();
    calls().request("notify", "notifyFriends",
                    Json::array({notification.is_string() ? notification.get<std::string>() : notification.dump(), friendIds, data}),
                    {"okFriendsNotified", "okFriendsNotificationDenied"}, [this] { socialManager().onFriendsNotifyDenied(); });
}

// The parameter `text` hides the pagevalues helper of the same name within this method.
void OkProxy::inviteFriends(const SocialIds& friendIds, const std::string& text) {
    onWindowOpened();
    calls().request("invite", "inviteFriends", Json::array({text, friendIds}), {"okFriendsInvited", "okFriendsInviteDenied"},
                    [this] { socialManager().onFriendsInviteDenied(); });
}

void OkProxy::makePost(const Json& texts, const std::string& picUrl, const Json& customParams) {
    // Joins the parameters as name=value with commas, the first separator customPairs looks for:
    // {"a":1,"b":"x"} becomes "a=1,b=x". Names and values are encoded before joining, so that the
    // separators added here stay distinct from the content. Anything but an object leaves the text
    // empty.
    std::string custom;
    if (customParams.is_object())
        for (const auto& [name, value] : customParams.items()) {
            if (!custom.empty()) custom += ",";
            custom += percentEncode(name) + "=" + percentEncode(value.is_string() ? value.get<std::string>() : value.dump());
        }
    auto part = [&](const char* key) { return texts.is_object() ? text(texts.value(key, Json())) : std::string(); };
    onWindowOpened();
    calls().request("post", "makePost", Json::array({part("down"), picUrl, part("on"), part("up"), custom}),
                    {"okPostConfirmed", "okPostDenied"}, [this] { socialManager().onPostDenied(); });
}

// --- permission and photo post ---------------------------------------------------

void OkProxy::checkPermission(const std::string& name, BoolFn callback) {
    // There is one slot for checks, so a newer check replaces an older one, whose callback then
    // never runs. The slot is filled before the request because the page may answer during the
    // call.
    permissionCheck_ = std::move(callback);
    calls().request("permissionCheck", "checkPermission", Json::array({name}),
                    {"okCheckPermissionConfirmed", "okCheckPermissionDenied"}, [this] {
                        // No answer counts as "not granted". The function is moved out first, for
                        // it may start another check.
                        BoolFn fn = std::move(permissionCheck_);
                        permissionCheck_ = nullptr;
                        if (fn) fn(false);
                    });
}

void OkProxy::askPermission(const std::string& name, BoolFn callback) {
    // A refusal remembered under refusalKey(name) answers the caller at once, without troubling
    // the player again. While the storage isn't initialized, the question is asked and its answer
    // is not remembered.
    if (ClientValuesStorage::isInitialized()) {
        const auto v = ClientValuesStorage::getValue(refusalKey(name));
        if (v && *v == Json(true)) {
            callback(false);
            return;
        }
    }
    // Wraps the callback so that a refusal is stored before the caller hears of it. For
    // "PHOTO_CONTENT" the key is "rejectPermission_PHOTO_CONTENT", kept for REFUSAL_HOURS.
    permissionQuestion_ = [name, callback](bool yes) {
        if (!yes && ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue(refusalKey(name), true, REFUSAL_HOURS);
        callback(yes);
    };
    calls().request("permissionAsk", "askPermission", Json::array({name}),
                    {"okAskPermissionConfirmed", "okAskPermissionDenied", "okAskPermissionError"}, [this] {
                        // No answer is no refusal of the player's: nothing is remembered.
                        permissionQuestion_ = nullptr;
                        socialManager().onGetPermissionDenied();
                    });
}

void OkProxy::uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                  const Json& postingData) {
    onWindowOpened();
    // The photo, album and texts are parked in members because the later steps run from page
    // callbacks, after the arguments are gone. They must be set before checkPermission, whose
    // callback may run during the call.
    postingData_ = postingData;
    albumName_ = albumName;
    photo_ = photo;
    checkPermission(PHOTO_PERMISSION, [this](bool granted) {
        if (granted) {
            // The permission was there already, so the post needs no delay.
            postDelay_ = 0;
            photoChain();
            return;
        }
        askPermission(PHOTO_PERMISSION, [this](bool yes) {
            if (!yes) {
                photo_.reset();
                socialManager().onGetPermissionDenied();
                return;
            }
            // A "yes" to the question is not taken as proof: the permission is checked again, and
            // the chain starts only if the page now reports it as granted.
            checkPermission(PHOTO_PERMISSION, [this](bool now) {
                if (!now) {
                    photo_.reset();
                    socialManager().onGetPermissionDenied();
                    return;
                }
                // A permission granted just now makes onSaved wait 2000 ms before posting. The
                // value has to be set before photoChain(), which leads to onSaved.
                postDelay_ = POST_DELAY_MS;
                socialManager().onGetPermissionConfirmed();
                photoChain();
            });
        });
    });
}

void OkProxy::photoChain() { startAlbumChain(ALBUM_CHAIN, albumName_); }

void OkProxy::onUploadUrl(const Json& address) {
    socialManager().onGetUploadUrlConfirmed();
    // The bytes are handed to the uploader once; a further upload address without a new photo
    // starts nothing.
    if (!photo_) return;
    uploader_ = std::make_unique<PhotoUploader>(std::move(*photo_), "photo.jpg", "Filedata", http());
    photo_.reset();
    // The uploader's callbacks check this weak pointer before they touch the proxy, so an answer
    // that arrives after its destruction does nothing.
    std::weak_ptr<bool> alive = alive_;
    uploader_->successCallback([this, alive](const std::string& answer) {
        if (alive.expired()) return;
        // With exceptions turned off, malformed text gives a discarded value, and the test below
        // reports it like any other wrong answer.
        const Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            socialManager().onUploadImageDenied();
            return;
        }
        socialManager().onUploadImageConfirmed();
        // Takes the token from the entries of "photos": {"photos":{"77":{"token":"abc"}}} gives
        // "abc". With several entries, the last one visited that has a token wins.
        const Json photos = parsed.value("photos", Json());
        if (photos.is_object())
            for (const auto& [key, entry] : photos.items())
                if (entry.is_object() && entry.contains("token")) photoToken_ = text(entry["token"]);
        // The server's answer is passed on as the original text, not as the parsed value.
        calls().request("commit", "commitUpload", Json::array({answer}), {"okSavePhotoGot", "okSavePhotoDenied"},
                        [this] { socialManager().onCommitImageDenied(); });
    });
    uploader_->errorCallback([this, alive] {
        if (!alive.expired()) socialManager().onUploadImageDenied();
    });
    uploader_->upload(text(address));
}

void OkProxy::onSaved(const Json& saved) {
    socialManager().onCommitImageConfirmed();
    // Reads the photo's id from the first saved entry. Any other shape leaves the id null, and the
    // post is still attempted.
    const Json first = saved.is_array() && !saved.empty() ? saved[0] : Json::object();
    const Json photoId = first.is_object() ? first.value("assigned_photo_id", Json()) : Json();
    const std::string header = postingData_.is_object() ? text(postingData_.value("up", Json())) : std::string();
    std::weak_ptr<bool> alive = alive_;
    // The id and the header are copied into the function, while photoToken_ is read when the timer
    // fires. The timer isn't cancelled by the proxy, hence the check of `alive` before `this` is
    // used.
    auto post = [this, alive, photoId, header] {
        if (alive.expired()) return;
        calls().request("post", "makeUploadPhotoPost", Json::array({photoToken_, photoId, header}),
                        {"okPostConfirmed", "okPostDenied"}, [this] { socialManager().onPostDenied(); });
    };
    timers().setTimeout(post, postDelay_);
}

// --- payment, status, group -------------------------------------------------------

void OkProxy::showPayment(const Json& paymentData) {
    onWindowOpened();
    // Missing fields are sent as null, which keeps the five arguments at their fixed positions.
    auto field = [&](const char* key) { return paymentData.is_object() ? paymentData.value(key, Json()) : Json(); };
    calls().request("payment", "showPayment",
                    Json::array({field("name"), field("description"), field("code"), field("price"), field("attributes")}),
                    {"okPaymentConfirmed", "okPaymentError", "okPaymentDenied"},
                    [this] { socialManager().onPaymentError(Json{{"description", "timeout"}}); });
}

void OkProxy::showPortalPayment() { calls().send("showPortalPayment"); }

void OkProxy::setStatus(const Json& status) {
    const std::string statusText = status.is_string() ? status.get<std::string>() : status.dump();
    // Setting a status takes two requests: after the page confirms "setStatus", the status is read
    // back, and success is reported only if the text read equals the text sent. A refusal at the
    // first step ends it without a reading. A status that isn't a string is sent and compared in
    // its dumped form, so 5 becomes "5".
    statusSetting_ = [this, statusText](bool ok) {
        if (!ok) {
            socialManager().onStatusSet(false);
            return;
        }
        statusCheck_ = [this, statusText](const Json& read) {
            socialManager().onStatusSet(read.is_string() && !statusText.empty() && read.get<std::string>() == statusText);
        };
        calls().request("statusGet", "getStatus", Json::array(), {"okStatusGot"}, [this] {
            // Without this, the abandoned check would swallow the answer to a later getStatus.
            statusCheck_ = nullptr;
            socialManager().onStatusSet(false);
        });
    };
    onWindowOpened();
    calls().request("status", "setStatus", Json::array({statusText}), {"okPostConfirmed", "okPostDenied"}, [this] {
        // Emptied for the same reason: a slot left filled would take the confirmation of the next
        // ordinary post as its own.
        statusSetting_ = nullptr;
        socialManager().onStatusSet(false);
    });
}

void OkProxy::getStatus() {
    // A failed reading is reported as null, the same value as a status that isn't a string.
    calls().request("statusGet", "getStatus", Json::array(), {"okStatusGot"}, [this] { socialManager().onStatusGot(nullptr); });
}

void OkProxy::checkGroupMember(const std::string& groupId) {
    calls().request("groupMember", "checkGroupMember", Json::array({groupId}), {"okGroupMemberChecked"},
                    [this] { socialManager().onGroupMemberChecked(false); });
}

// --- launch parameters --------------------------------------------------------------

Json OkProxy::extractCustomParams(const Json& launch) const {
    Json out = Json::object();
    const auto args = launchText(launch, "custom_args");
    if (!args) return out;
    // Keeps a pair only if its name is among the writable launch parameters and its value is at
    // most MAX_PAGE_VALUE long; others are dropped silently. When a name repeats, the last
    // accepted value stays.
    for (const auto& [name, value] : customPairs(*args))
        if (writableLaunchParameters().count(name) && value.size() <= MAX_PAGE_VALUE) out[name] = value;
    return out;
}

void OkProxy::parseNotificationParams(const Json& launch, std::function<void(const Json&)> callback) {
    // Values written for an earlier launch are cleared first, so they can't mix with this one's.
    // The custom arguments are then written whatever the refplace is; only the list below depends
    // on it.
    clearLaunchWrites();
    const Json custom = extractCustomParams(launch);
    for (const auto& [name, value] : custom.items()) writeLaunch(name, value.get<std::string>());
    // Holds one record for a launch from a friend suggestion and none otherwise. The callback runs
    // in both cases, so the caller needn't handle a missing answer.
    Json list = Json::array();
    const auto refplace = launchText(launch, "refplace");
    if (refplace && (*refplace == "friend_suggest" || *refplace == "passive_friend_suggest")) {
        Json record = custom;
        if (auto id = referer(launch)) record["friendId"] = *id;
        list.push_back(std::move(record));
    }
    if (callback) callback(list);
}

// Returns null unless the launch came from "app_block", so null means "not from a post", while an
// empty object means a post without usable parameters or a known friend. Nothing is written to the
// launch values here.
Json OkProxy::getPostingParams(const Json& launch) const {
    const auto refplace = launchText(launch, "refplace");
    if (!refplace || *refplace != "app_block") return nullptr;
    Json record = extractCustomParams(launch);
    if (auto id = referer(launch)) record["friendId"] = *id;
    return record;
}

// An invitation record carries the friend's id alone: custom arguments are not read, and an
// unusable referer leaves the object empty.
Json OkProxy::getInvitationParams(const Json& launch) const {
    const auto refplace = launchText(launch, "refplace");
    if (!refplace || *refplace != "friend_invitation") return nullptr;
    Json record = Json::object();
    if (auto id = referer(launch)) record["friendId"] = *id;
    return record;
}

std::string OkProxy::getProfileLink(const std::string& userId) const {
    return std::string("https://") + HOST + "/profile/" + percentEncode(userId);
}

}  // namespace game
