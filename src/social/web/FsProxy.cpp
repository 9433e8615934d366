#include "social/web/FsProxy.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/utils/Random.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"
#include "social/web/FsSignedUpload.h"

namespace game {

namespace {

using runtime::Json;
using pagevalues::arg;
using pagevalues::requestData;
using pagevalues::split;
using pagevalues::text;

constexpr std::size_t MAX_LIST = 10'000;

// The ids of a comma-separated text, only those that are ids at all.
void appendIds(SocialIds& ids, const Json& value) {
    const std::string all = text(value);
    if (all.empty()) return;
    for (const std::string& piece : split(all, ",", 1000))
        if (auto id = PageProxy::claimedId(Json(piece))) ids.push_back(*id);
}

constexpr pagevalues::UserFields USER_RECORD{.uid = "user_id",
                                             .firstName = "user_name",
                                             .lastName = "user_lastname",
                                             .picture = "photo_97",
                                             .placeholder = FsProxy::PLACEHOLDER,
                                             .city = "city_name"};

struct Setting {
    const char* name;
    int64_t bit;
};
constexpr Setting SETTINGS[] = {{"notify", 32},          {"silent_billing", 64}, {"userwall", 2},
                                {"usercommunities", 4}, {"userphoto", 128},     {"useremail", 512}};

}  // namespace

// --- the signed upload ----------------------------------------------------------

FSPhotoUploader::FSPhotoUploader(std::string userId, std::string appId, std::string privateKey, std::string endpoint,
                                 runtime::HttpClient* http)
    : userId_(std::move(userId)), appId_(std::move(appId)), key_(std::move(privateKey)), endpoint_(std::move(endpoint)),
      http_(http) {}

void FSPhotoUploader::upload(const std::string& albumId, runtime::Bytes photo, Success callback, Failure callbackError) {
    if (uploader_ && uploader_->running()) {
        if (callbackError) callbackError();
        return;
    }
    const FsSignedUpload::Query query{appId_, albumId, runtime::Clock::instance().epochMs(), Random::nextInt(100000)};
    uploader_ = std::make_unique<PhotoUploader>(std::move(photo), "photo.jpg", "Filedata", http_);
    uploader_->successCallback([callback, callbackError](const std::string& answer) {
        const Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            if (callbackError) callbackError();
            return;
        }
        if (callback) callback(parsed);
    });
    uploader_->errorCallback([callbackError] {
        if (callbackError) callbackError();
    });
    uploader_->upload(FsSignedUpload::address(endpoint_, userId_, query, key_));
}

// --- records ---------------------------------------------------------------

FsProxy::FsProxy(BaseSocialManager& manager, const PageEnv& env, std::string key, std::string apiEndpoint)
    : PageProxy(manager, env), key_(key), privateKey_(std::move(key)), endpoint_(std::move(apiEndpoint)) {}

bool FsProxy::granted(const std::string& name, int64_t mask) {
    for (const Setting& s : SETTINGS)
        if (name == s.name) return (mask & s.bit) != 0;
    return false;
}

Json FsProxy::userRecord(const Json& user, int y, int m, int d) {
    Json r = Json::object();
    if (!user.is_object()) return r;
    pagevalues::putUserFields(user, USER_RECORD, r);
    if (user.contains("birthday"))
        if (auto age = pagevalues::ageFromBirthday(text(user["birthday"]), BIRTHDAY, y, m, d)) r[UIF::age] = *age;
    if (user.contains("sex")) r[UIF::gender] = user["sex"] == Json("m") ? UIF::male : UIF::female;
    return r;
}

std::optional<Json> FsProxy::friendRecord(const Json& user) {
    if (!user.is_object()) return std::nullopt;
    const auto id = claimedId(user.value("user_id", Json()));
    if (!id) return std::nullopt;
    Json r{{UIF::uid, *id},
           {UIF::name, text(user.value("user_name", Json())) + " " + text(user.value("user_lastname", Json()))}};
    if (user.contains("sex")) r[UIF::gender] = user["sex"] == Json("m") ? UIF::male : UIF::female;
    if (auto photo = pagevalues::keptPicture(user, USER_RECORD.picture, PLACEHOLDER)) r[UIF::photoURL] = *photo;
    return r;
}

// --- connection, user, friends, groups -------------------------------------------

void FsProxy::connect() {
    calls().listen("fsConnected", [this](const Json& args) {
        socialManager().onConnected();
        if (auto id = claimedId(arg(args, 0))) appId_ = *id;
        key_.reset();
        addExternalCallbacks();
    });
    calls().listen("fsConnectionError", [this](const Json&) { socialManager().onConnectionError(nullptr); });
    calls().request("connect", "connectToFS", Json::array({key_ ? *key_ : std::string()}), {"fsConnected", "fsConnectionError"},
                    [this] { socialManager().onConnectionError(Json{{"description", SocialProxyErrorType::TIMEOUT}}); });
}

void FsProxy::getUserData() {
    calls().listen("fsUserInfoGot", [this](const Json& args) {
        int y = 0, m = 0, d = 0;
        pagevalues::today(y, m, d);
        passOwnRecord(userRecord(arg(args, 0), y, m, d), &ownId_);
    });
    calls().listen("fsUserInfoError", [this](const Json&) { socialManager().onUserInfoReceivingError(nullptr); });
    calls().request("user", "getCurrentUserInfoFs", Json::array({USER_FIELDS}), {"fsUserInfoGot", "fsUserInfoError"},
                    [this] { socialManager().onUserInfoReceivingError(Json{{"description", "timeout"}}); });
}

void FsProxy::friendsAnswer(bool app, const Json& args) {
    Json list = Json::array();
    const Json users = arg(args, 0);
    if (users.is_object() || users.is_array())
        for (const Json& user : users) {
            if (list.size() >= MAX_LIST) break;
            if (auto r = friendRecord(user)) list.push_back(std::move(*r));
        }
    deliverFriends(app, list);
}

void FsProxy::requireAllFriends() {
    calls().listen("fsFriendsGot", [this](const Json& args) { friendsAnswer(false, args); });
    calls().listen("fsFriendsError", [this](const Json& args) { socialManager().onAllFriendsReceivingError(arg(args, 0)); });
    calls().request("friends", "getFriendsFs", Json::array({FRIEND_FIELDS}), {"fsFriendsGot", "fsFriendsError"},
                    [this] { socialManager().onAllFriendsReceivingError(Json{{"message", "timeout"}}); });
}

void FsProxy::requireAppFriends() {
    calls().listen("fsAppFriendsGot", [this](const Json& args) { friendsAnswer(true, args); });
    calls().listen("fsAppFriendsError", [this](const Json& args) { socialManager().onAppFriendsReceivingError(arg(args, 0)); });
    calls().request("appFriends", "getAppFriendsFs", Json::array({APP_FRIEND_FIELDS}), {"fsAppFriendsGot", "fsAppFriendsError"},
                    [this] { socialManager().onAppFriendsReceivingError(Json{{"message", "timeout"}}); });
}

void FsProxy::requireGroups() {
    calls().listen("fsGroupsGot", [this](const Json& args) {
        Json list = Json::array();
        const Json groups = arg(args, 0);
        if (groups.is_object())
            for (const auto& [id, group] : groups.items()) {
                if (list.size() >= MAX_LIST) break;
                if (id.size() > MAX_PAGE_VALUE) continue;
                list.push_back(Json{{"uid", id}, {"name", group.is_object() ? text(group.value("name", Json())) : std::string()}});
            }
        socialManager().onGroupsReceived(list);
    });
    calls().listen("fsGroupsGettingError", [this](const Json& args) { socialManager().onGroupsReceivingError(arg(args, 0)); });
    calls().request("groups", "getGroupsFs", Json::array(), {"fsGroupsGot", "fsGroupsGettingError"},
                    [this] { socialManager().onGroupsReceivingError(Json{{"message", "timeout"}}); });
}

void FsProxy::addExternalCallbacks() {
    PageCalls& c = calls();
    c.listen("fsPaymentConfirmed", [this](const Json&) { socialManager().onPaymentSucceded(nullptr); });
    c.listen("fsPaymentError", [this](const Json&) { socialManager().onPaymentDenied(); });
    c.listen("fsFriendsNotified", [this](const Json& args) {
        SocialIds ids;
        appendIds(ids, arg(args, 0));
        appendIds(ids, arg(args, 1));
        socialManager().onFriendsNotified(ids);
    });
    c.listen("fsFriendsInvitedHandler", [this](const Json& args) {
        SocialIds ids;
        const Json invited = arg(args, 0);
        if (invited.is_array()) {
            for (const Json& v : invited)
                if (auto id = claimedId(v); id && ids.size() < 1000) ids.push_back(*id);
        } else if (invited.is_object()) {
            for (const auto& [key, v] : invited.items())
                if (auto id = claimedId(Json(key)); id && ids.size() < 1000) ids.push_back(*id);
        }
        socialManager().onFriendsInvited(ids);
    });
    c.listen("fsPostConfirmed", [this](const Json&) { socialManager().onPostConfirmed(); });
    c.listen("fsPostDenied", [this](const Json&) { socialManager().onPostDenied(); });
    c.listen("fsIsMemberOfGroup", [this](const Json& args) {
        const Json v = arg(args, 0);
        socialManager().onGroupMemberChecked(v.is_number() && v.get<double>() != 0);
    });
    // A refused status is told at once, not left to the time-out.
    c.listen("fsSetStatusCompleted", [this](const Json& args) { socialManager().onStatusSet(arg(args, 0) == Json(true)); });
    c.listen("fsAppPermissionsGot", [this](const Json& args) {
        if (!permission_) return;
        const Json mask = arg(args, 0);
        const int64_t bits = mask.is_number_integer() ? mask.get<int64_t>() : 0;
        auto callback = permission_;
        if (!permissionName_.empty()) callback(Json(granted(permissionName_, bits)));
        else callback(Json(bits));
    });
    // A refused question ends a waiting photo post as not granted (no answer
    // at all would leave it waiting); nothing is remembered.
    c.listen("fsAppPermissionsDenied", [this](const Json&) {
        if (!photo_) return;
        photo_.reset();
        socialManager().onGetUploadUrlDenied();
    });
    listenAlbums(ALBUM_CHAIN, [this](const Json& albumId) { onAlbum(albumId); });
    c.listen("fsGetImageUrl", [this](const Json& args) {
        const Json address = arg(args, 0);
        if (!address.is_string() || address.get<std::string>().empty() || address.get<std::string>().size() > 4 * MAX_PAGE_VALUE) {
            socialManager().onPostDenied();
            return;
        }
        makePost(postingData_, address.get<std::string>(), nullptr);
    });
}

// --- requests, posts, payment, status ----------------------------------------------

void FsProxy::notifyFriends(const SocialIds& friendIds, const Json& notification, const std::optional<std::string>& customParams) {
    if (friendIds.empty()) {
        socialManager().onFriendsNotifyDenied();
        return;
    }
    std::string data = "arg1=val1";
    if (customParams) {
        data = requestData(*customParams) + ",friendId=" + ownId_;
    }
    // Data too long to come back as a launch value is refused before any window opens.
    if (data.size() > MAX_CUSTOM_DATA) {
        Log::w("FsProxy", "the request's data is longer than " + std::to_string(MAX_CUSTOM_DATA) + " characters");
        socialManager().onFriendsNotifyDenied();
        return;
    }
    std::string note = notification.is_string() ? notification.get<std::string>() : notification.dump();
    if (notification.is_string()) note.erase(std::remove(note.begin(), note.end(), '"'), note.end());
    onWindowOpened();
    calls().request("notify", "notifyFriendsFs", Json::array({friendIds, note, data}), {"fsFriendsNotified"},
                    [this] { socialManager().onFriendsNotifyDenied(); });
}

void FsProxy::inviteFriends(const SocialIds& friendIds, const std::string& invitation) {
    onWindowOpened();
    calls().request("invite", "inviteFriendsFs", Json::array({invitation, friendIds}), {"fsFriendsInvitedHandler"},
                    [this] { socialManager().onFriendsInviteDenied(); });
}

void FsProxy::makePost(const Json& texts, const std::string& picUrl, const Json&) {
    onWindowOpened();
    calls().request("post", "makePostFs", Json::array({texts.is_string() ? texts.get<std::string>() : texts.dump(), picUrl}),
                    {"fsPostConfirmed", "fsPostDenied"}, [this] { socialManager().onPostDenied(); });
}

void FsProxy::showPayment(const Json& paymentData) {
    auto field = [&](const char* key) { return paymentData.is_object() ? paymentData.value(key, Json()) : Json(); };
    onWindowOpened();
    calls().request("payment", "showPaymentFs", Json::array({field("code"), field("photo_url"), field("name"), field("price")}),
                    {"fsPaymentConfirmed", "fsPaymentError"}, [this] { socialManager().onPaymentError(Json{{"description", "timeout"}}); });
}

void FsProxy::checkGroupMember(const std::string& groupId) {
    calls().request("groupMember", "isMemberOfGroupFs", Json::array({groupId}), {"fsIsMemberOfGroup"},
                    [this] { socialManager().onGroupMemberChecked(false); });
}

void FsProxy::setStatus(const Json& status) {
    auto part = [&](const char* key) { return status.is_object() ? text(status.value(key, Json())) : std::string(); };
    onWindowOpened();
    calls().request("status", "setStatusFs", Json::array({part("title"), part("text"), part("picUrl")}), {"fsSetStatusCompleted"},
                    [this] { socialManager().onStatusSet(false); });
}

// --- permission and photo post ------------------------------------------------------

void FsProxy::getAppPermissions(const std::string& name, std::function<void(const Json&)> callback) {
    permissionName_ = name;
    permission_ = std::move(callback);
    calls().request("permission", "getAppPermissionsFs", Json::array(), {"fsAppPermissionsGot", "fsAppPermissionsDenied"},
                    [this] {
                        photo_.reset();
                        socialManager().onGetUploadUrlDenied();
                    });
}

void FsProxy::uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                  const Json& postingData) {
    uploader_ = std::make_unique<FSPhotoUploader>(ownId_, appId_, privateKey_, endpoint_, http());
    // A refusal is remembered for the run: later photo posts do not ask again.
    if (canPhoto_ && !*canPhoto_) {
        socialManager().onGetUploadUrlDenied();
        return;
    }
    photo_ = photo;
    postingData_ = postingData;
    getAppPermissions(PHOTO_PERMISSION, [this, albumName](const Json& answer) {
        canPhoto_.reset();
        if (answer != Json(true)) {
            canPhoto_ = false;
            photo_.reset();
            socialManager().onGetUploadUrlDenied();
            return;
        }
        startAlbumChain(ALBUM_CHAIN, albumName);
        canPhoto_ = true;
    });
}

void FsProxy::onAlbum(const Json& albumId) {
    if (!photo_ || !uploader_) return;
    runtime::Bytes photo = std::move(*photo_);
    photo_.reset();
    std::weak_ptr<bool> alive = alive_;
    uploader_->upload(
        text(albumId), std::move(photo),
        [this, alive](const Json& answer) {
            if (alive.expired()) return;
            socialManager().onCommitImageConfirmed();
            // Of the answer's `response`, only the first member counts.
            const Json response = answer.value("response", Json());
            Json first;
            if ((response.is_object() || response.is_array()) && !response.empty()) first = *response.begin();
            const Json image = first.is_array() && !first.empty() ? first[0] : Json();
            calls().request("imageUrl", "getImageUrl", Json::array({image}), {"fsGetImageUrl"},
                            [this] { socialManager().onPostDenied(); });
        },
        [this, alive] {
            if (!alive.expired()) socialManager().onCommitImageDenied();
        });
}

// --- launch parameters, profile -------------------------------------------------------

void FsProxy::parseNotificationParams(const Json& launch, std::function<void(const Json&)> callback) {
    clearLaunchWrites();
    Json list = Json::array();
    if (auto opt = launchText(launch, "optParams")) {
        Json record = Json::object();
        for (const std::string& piece : split(*opt, "%2C", 64)) {
            const auto parts = split(piece, "%3D", 3);
            if (parts.size() < 2) continue;
            // The sender is a claim: only an id is taken; other names only
            // when they are the game's own.
            if (parts[0] == "friendId") {
                if (auto id = claimedId(Json(parts[1]))) record["friendId"] = *id;
                else record.erase("friendId");
            } else if (writeLaunch(parts[0], parts[1])) {
                record[parts[0]] = parts[1];
            }
        }
        list.push_back(std::move(record));
    }
    if (callback) callback(list);
}

std::string FsProxy::getProfileLink(const std::string& userId) const {
    return std::string("https://") + SITE + "/user/" + percentEncode(userId) + "/";
}

}  // namespace game
